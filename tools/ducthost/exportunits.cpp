// The drawing's length unit for exports: the units record of the design application, else INSUNITS.
#include "exportunits.h"

#include "db/dbdict.h"
#include "db/dbtaggedfiler.h"

namespace {

constexpr int kInsunitsInches = 1;
constexpr int kInsunitsMillimetres = 4;

// The record's `units` item (see docs/drawing-format.md, NyDrawingUnits): after the object's
// leading items (a reactor count and the reactors) and the record version. False when the drawing
// has no such record or it does not read as one.
bool unitsRecordValue(AcDbDatabase* db, Adesk::Int32& units)
{
    AcDbDictionary* root = nullptr;
    if (db->getNamedObjectsDictionary(root, AcDb::kForRead) != Acad::eOk || root == nullptr)
        return false;
    AcDbObjectId dictId;
    const bool hasDict = root->getAt(ACRX_T("KEL_DRAWUNIT_DICTIONARY"), dictId) == Acad::eOk;
    root->close();
    AcDbDictionary* dict = nullptr;
    if (!hasDict || acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk || dict == nullptr)
        return false;
    AcDbObject* record = nullptr;
    const Acad::ErrorStatus es = dict->getAt(ACRX_T("GLOBAL_DOC_DRAWUNITS"), record, AcDb::kForRead);
    dict->close();
    if (es != Acad::eOk || record == nullptr)
        return false;
    HostMemoryFiler filer(db);
    const Acad::ErrorStatus written = record->dwgOutFields(&filer);
    record->close();
    if (written != Acad::eOk)
        return false;
    filer.rewind();
    Adesk::UInt32 reactors = 0;
    filer.readUInt32(&reactors);
    for (Adesk::UInt32 i = 0; i < reactors && filer.filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId reactor;
        filer.readSoftPointerId(&reactor);
    }
    Adesk::Int32 version = 0;
    filer.readInt32(&version);
    filer.readInt32(&units);
    return filer.filerStatus() == Acad::eOk;
}

} // namespace

HostExportUnits drawingExportUnits(AcDbDatabase* db)
{
    Adesk::Int32 units = 0;
    if (unitsRecordValue(db, units))
        return units == 0 ? HostExportUnits::kInches : HostExportUnits::kMillimetres;
    return db->insunits() == kInsunitsMillimetres ? HostExportUnits::kMillimetres : HostExportUnits::kInches;
}

int insunitsOf(HostExportUnits units)
{
    return units == HostExportUnits::kMillimetres ? kInsunitsMillimetres : kInsunitsInches;
}

int measurementOf(HostExportUnits units) { return units == HostExportUnits::kMillimetres ? 1 : 0; }
