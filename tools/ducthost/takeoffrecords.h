// What the takeoff reads from an entity's filed record (its dwgOutFields, laid out as
// docs/drawing-format.md gives it): a fitting's vanes, connection faces and shells, a liner's
// shells, a face's corners, a flexible duct's length and radius. None of these is listed.
#pragma once
#include <optional>

class AcDbEntity;

struct FittingRecordFacts {
    int vanes = 0;
    int connections = 0;
    double shellArea = 0.0;
};

// Each answers nothing when the record does not read as its class's layout.
std::optional<FittingRecordFacts> genFittingRecordFacts(const AcDbEntity* ent);
std::optional<double> linerShellArea(const AcDbEntity* ent);
std::optional<double> faceRecordArea(const AcDbEntity* ent);

struct FlexRecordFacts {
    double length = 0.0;
    double radius = 0.0;
};
std::optional<FlexRecordFacts> flexRecordFacts(const AcDbEntity* ent);
