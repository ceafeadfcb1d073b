// Shapes of duct pieces as the design application computes them: cross-sections along a piece,
// turned into the shells, connection faces and vanes of a generic fitting.
#pragma once
#include <vector>

#include "core/fitconnector.h"
#include "fittings/genfitting.h"
#include "ge/ge.h"

// One rectangular cross-section: its centre, the unit directions of width and depth, and sizes.
struct DuctSection {
    AcGePoint3d center;
    AcGeVector3d widthDir;
    AcGeVector3d depthDir;
    double width;
    double depth;
};

// The connection face at a section, facing `dir`.
NyFitConnector ConnectorAt(const DuctSection& s, const AcGeVector3d& dir);

// Shells of a rectangular piece through its sections: four strips (top, bottom and both
// cheeks), built through the fitting's mesh builder. Polygons close the two ends when asked.
void BuildRectangularShells(GenFitData& data, const std::vector<DuctSection>& sections, bool closeEnds);

// Shells of a round piece: `sides` strips round the circumference through the circles at the
// sections (width is the diameter).
void BuildRoundShells(GenFitData& data, const std::vector<DuctSection>& sections, int sides);

// Sections of a circular bend: `steps` + 1 sections turning from `start` about `axisPoint` and
// `axis` by `angle` radians.
std::vector<DuctSection> BendSections(const DuctSection& start, const AcGePoint3d& axisPoint, const AcGeVector3d& axis,
                                      double angle, int steps);

// Sections of a straight piece from `from` to `to`, in `steps` equal parts.
std::vector<DuctSection> StraightSections(const DuctSection& from, const DuctSection& to, int steps);

// Adds an attribute record (name, value) to the fitting's attributes.
void AddAttribute(SAGenFitting& fitting, const char* name, const char* value);

CVector ToCVector(const AcGePoint3d& p);
CVector ToCVector(const AcGeVector3d& v);
