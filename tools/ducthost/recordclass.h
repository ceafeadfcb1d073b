// The class a record belongs to as the drawing knows it: for a proxy, the class it stands in
// for and the application that would enable it.
#pragma once
#include <string>

class AcDbObject;
class AcRxClass;

struct RecordClass {
    std::string name; // "AcDbLine", or the original class of a proxy
    std::string dxfName;
    std::string appName; // the application that registers (or would enable) the class
    bool proxy = false;
};

RecordClass recordClassOf(const AcDbObject* obj);
RecordClass recordClassOf(const AcRxClass* cls);
// A class an application registers (or a proxy of one), not one of the host's own.
bool isCustomClass(const RecordClass& rc);
