// The host's drawer: records every primitive with the traits in force. The recording serves the
// tests, the SVG and DXF writers, the program's draw output and proxy graphics alike.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "db/dbcolor.h"
#include "db/dbproblem.h"
#include "gi/gi.h"

class AcDbEntity;

struct HostPrimitive {
    enum Kind : Adesk::UInt8 { kPolyline = 1, kPolygon = 2, kMesh = 3, kCircle = 4, kArc = 5, kText = 6, kShell = 7 };
    Kind kind = kPolyline;
    Adesk::UInt16 color = AcDb::kColorByLayer; // colour index in force; 0 = by block
    std::u16string layer = u"0";
    int lineWeight = -1; // hundredths of a millimetre; negative = by layer/default
    // Polyline and polygon: the vertices. Mesh: rows x columns vertices, row by row. Shell: its
    // vertices. Circle and arc: the centre. Text: the position.
    std::vector<AcGePoint3d> points;
    // Mesh only.
    Adesk::UInt32 rows = 0;
    Adesk::UInt32 columns = 0;
    // Shell only: face by face, a corner count n (at least 1) and n indices into `points`, as it
    // was drawn; the recorder keeps only lists whose every count and index is in range. Its
    // faces are numbered in list order; its edges face by face, n per face, edge k of a face
    // running from its corner k to corner k + 1 (the last back to the first), so that an edge two
    // faces share has an entry in each. A shell shows its visible faces as the polygons of
    // their corners (filled where a writer fills) and its visible edges as lines; the walk over
    // them and the counts are in giprimgeom.h (hostForEachShellFace).
    std::vector<Adesk::Int32> faceList;
    // Mesh and shell: one byte per edge and per face (AcGi::Visibility); empty = all visible.
    std::vector<Adesk::UInt8> edgeVisibility;
    std::vector<Adesk::UInt8> faceVisibility;
    // Circle and arc: radius and normal. Arc: start vector (unit) and sweep (radians, about the
    // normal). Three-point forms are recorded in this centre form. A circle's start vector is
    // normal.perpVector(), made unit, and its sweep a full turn.
    double radius = 0.0;
    AcGeVector3d normal{0.0, 0.0, 1.0};
    AcGeVector3d startVector{1.0, 0.0, 0.0};
    double sweep = 0.0;
    // Text: direction is the baseline direction.
    std::u16string text;
    AcGeVector3d direction{1.0, 0.0, 0.0};
    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
};

// The kind's name as outputs give it ("polyline", "arc", ...); "unknown" for any other value.
const char* hostPrimitiveKindName(int kind);

// What one entity drew.
struct HostEntityRecording {
    AcDbHandle handle;
    std::u16string className;
    std::u16string layer = u"0"; // the entity's own layer (SVG groups by it)
    std::u16string name;         // what the entity is called, where it has a name (a fitting's)
    std::vector<HostPrimitive> primitives;
};

// Records world draws, and viewport draws for the view set (top until another is set). Whether
// it draws for a drag is the editor's (acedIsDragging), the one switch the host program sets.
class HostRecordingDraw : public AcGiViewportDraw {
public:
    explicit HostRecordingDraw(AcDbDatabase* db = nullptr,
                               AcGiRegenType::Type regen = AcGiRegenType::kAcGiStandardDisplay);
    ~HostRecordingDraw() override;

    AcGiRegenType::Type regenType() const override;
    AcGiSubEntityTraits& subEntityTraits() const override;
    AcGiWorldGeometry& geometry() const override;
    AcGiContext* context() override;
    const AcGiContext* context() const override;
    const AcGiViewport& viewport() const override;

    // The view viewport draws are for: the direction from the target towards the camera, and up.
    void setView(const AcGeVector3d& towardViewer, const AcGeVector3d& up);

    // Sets the traits to an entity's own (colour, layer, lineweight) before it draws.
    void beginEntity(Adesk::UInt16 color, const ACHAR* layer, int lineWeight);
    // Records what an open entity draws, in place of what was recorded before, from its own
    // traits: its saveAs when this drawer makes proxy graphics, else its worldDraw and, where
    // that answered false and a view was set, its viewportDraw for that view.
    void recordEntity(AcDbEntity& entity);
    const std::vector<HostPrimitive>& primitives() const;
    std::vector<HostPrimitive> takePrimitives();
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Proxy graphics: the binary form of a recording kept in the drawing file.
void hostWriteRecording(const std::vector<HostPrimitive>& prims, std::vector<Adesk::UInt8>& out);
// Graphics that do not decode answer kProblemDamagedGraphics and leave `prims` empty.
HostProblemResult hostReadRecording(const std::vector<Adesk::UInt8>& in, std::vector<HostPrimitive>& prims);
// Draws recorded graphics again; primitives recorded in `readColor` and `readLayer` (the
// entity's own when it was recorded) are drawn in `color` and `layer`, so they follow changes.
void hostDrawRecording(const std::vector<HostPrimitive>& prims, AcGiWorldDraw* mode, Adesk::UInt16 readColor,
                       Adesk::UInt16 color, const std::u16string& readLayer, const ACHAR* layer);
// Applies a transform to recorded graphics (a proxy moved without its class).
void hostTransformRecording(std::vector<HostPrimitive>& prims, const AcGeMatrix3d& xform);
// Bounds of recorded graphics; false when nothing was drawn.
bool hostRecordingExtents(const std::vector<HostPrimitive>& prims, AcGePoint3d& minPt, AcGePoint3d& maxPt);
// The same over several recordings in turn: `any` (false at first) tells that the bounds hold a point.
void hostGrowRecordingExtents(const std::vector<HostPrimitive>& prims, AcGePoint3d& minPt, AcGePoint3d& maxPt,
                              bool& any);
