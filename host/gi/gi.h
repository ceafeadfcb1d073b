// Drawing interfaces that entities draw through: traits, world geometry, context.
#pragma once
#include "db/dbid.h"
#include "ge/ge.h"
#include "rx/rxobject.h"

class AcDbDatabase;
class AcDbTextStyleTableRecord;
class AcGiDrawable;
class AcGiWorldDraw;

namespace AcGi {
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2 };
enum ArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };
enum Visibility : Adesk::UInt8 { kAcGiInvisible = 0, kAcGiVisible = 1, kAcGiSilhouette = 2 };
} // namespace AcGi

// Visibility (and colours) of a mesh's or shell's edges and faces: for a mesh in the order of
// its edges (rows first, then columns) and faces (row by row); for a shell face by face in the
// order of its face list, each face's edges from each corner to the next (the last to the first).
// This host records the visibility; colours and normals are taken and not drawn.
class AcGiEdgeData {
public:
    void setVisibility(Adesk::UInt8* visibility) { m_pVisibility = visibility; }
    void setColors(short* colors) { m_pColors = colors; }
    Adesk::UInt8* visibility() const { return m_pVisibility; }
    short* colors() const { return m_pColors; }

private:
    Adesk::UInt8* m_pVisibility = nullptr;
    short* m_pColors = nullptr;
};

class AcGiFaceData {
public:
    void setVisibility(Adesk::UInt8* visibility) { m_pVisibility = visibility; }
    void setColors(short* colors) { m_pColors = colors; }
    void setNormals(AcGeVector3d* normals) { m_pNormals = normals; }
    Adesk::UInt8* visibility() const { return m_pVisibility; }
    short* colors() const { return m_pColors; }
    AcGeVector3d* normals() const { return m_pNormals; }

private:
    Adesk::UInt8* m_pVisibility = nullptr;
    short* m_pColors = nullptr;
    AcGeVector3d* m_pNormals = nullptr;
};

// A text style for drawing text: font, size, width factor, and the extents it gives a text.
class AcGiTextStyle {
public:
    AcGiTextStyle() = default;
    void setTextSize(double size) { m_dSize = size; }
    double textSize() const { return m_dSize; }
    void setXScale(double scale) { m_dXScale = scale; }
    double xScale() const { return m_dXScale; }
    void setObliquingAngle(double angle) { m_dOblique = angle; }
    double obliquingAngle() const { return m_dOblique; }
    void setFileName(const ACHAR* name);
    const ACHAR* fileName() const { return m_fileName.c_str(); }
    void setStyleName(const ACHAR* name);
    const ACHAR* styleName() const { return m_styleName.c_str(); }
    int loadStyleRec() const { return 0; }
    // Box of the text at the origin in text coordinates: width from the character count (each
    // character 0.6 of the size wide, times the x-scale), height the size. The draw context
    // does not change the measure here: every font of this host is the same.
    AcGePoint2d extents(const ACHAR* text, bool penups = false, int len = -1, bool raw = false,
                        AcGiWorldDraw* ctxt = nullptr) const;

private:
    double m_dSize = 1.0;
    double m_dXScale = 1.0;
    double m_dOblique = 0.0;
    std::u16string m_fileName = u"txt";
    std::u16string m_styleName = u"Standard";
};

// Loads the drawing values of a text style record into a drawing text style.
Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& giStyle, const AcDbObjectId& textStyleId);
Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& giStyle, const ACHAR* textStyleName);

class AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;
    virtual void setColor(Adesk::UInt16 color) = 0;
    virtual Adesk::UInt16 color() const = 0;
    virtual void setLayer(const AcDbObjectId& layerId) = 0;
    virtual AcDbObjectId layerId() const = 0;
    // This host names layers by text rather than by table record.
    virtual void setLayerName(const ACHAR* layerName) = 0;
    virtual const ACHAR* layerName() const = 0;
    virtual void setLineWeight(int lineWeight) = 0;
    virtual int lineWeight() const = 0;
    virtual void setSelectionMarker(Adesk::Int64 marker) = 0;
    virtual void setFillType(int fillType) = 0;
};

class AcGiGeometry {
public:
    virtual ~AcGiGeometry() = default;
    virtual Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const = 0;
    virtual Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const = 0;
    virtual Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                       const AcGeVector3d& startVector, double sweepAngle,
                                       AcGi::ArcType arcType = AcGi::kAcGiArcSimple) const = 0;
    virtual Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                                       AcGi::ArcType arcType = AcGi::kAcGiArcSimple) const = 0;
    virtual Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                    const AcGeVector3d* pNormal = nullptr,
                                    Adesk::Int64 lBaseSubEntMarker = -1) const = 0;
    virtual Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const = 0;
    // A rows x columns grid of vertices, row by row.
    virtual Adesk::Boolean mesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* pVertexList,
                                const AcGiEdgeData* pEdgeData = nullptr, const AcGiFaceData* pFaceData = nullptr,
                                const void* pVertexData = nullptr, bool bAutoGenerateNormals = true) const = 0;
    // Faces over shared vertices. The face list holds, face by face, a vertex count n and then n
    // indices into the vertex list (0-based). This host takes faces only: a list with a count
    // below 1 (a hole in other hosts), an index out of range or a count running past its end draws
    // nothing.
    virtual Adesk::Boolean shell(Adesk::UInt32 nbVertex, const AcGePoint3d* pVertexList, Adesk::UInt32 faceListSize,
                                 const Adesk::Int32* pFaceList, const AcGiEdgeData* pEdgeData = nullptr,
                                 const AcGiFaceData* pFaceData = nullptr, const void* pVertexData = nullptr,
                                 const void* pResBuf = nullptr, bool bAutoGenerateNormals = true) const = 0;
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                                double height, double width, double oblique, const ACHAR* pMsg) const = 0;
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                                const ACHAR* pMsg, Adesk::Int32 length, Adesk::Boolean raw,
                                const AcGiTextStyle& pTextStyle) const = 0;
    // Draws another drawable (an entity) into this recording.
    virtual Adesk::Boolean draw(AcGiDrawable* pDrawable) const = 0;
};

class AcGiWorldGeometry : public AcGiGeometry {};

namespace AcGiRegenType {
enum Type {
    kAcGiStandardDisplay = 2,
    kAcGiHideOrShadeCommand = 3,
    kAcGiShadedDisplay = 4,
    kAcGiSaveWorldDrawForProxy = 6
};
}

class AcGiContext {
public:
    virtual ~AcGiContext() = default;
    virtual AcDbDatabase* database() const = 0;
    virtual bool isDragging() const = 0;
    virtual bool isPlotGeneration() const { return false; }
};

class AcGiWorldDraw {
public:
    virtual ~AcGiWorldDraw() = default;
    virtual AcGiRegenType::Type regenType() const = 0;
    virtual Adesk::Boolean regenAbort() const { return false; }
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    virtual AcGiWorldGeometry& geometry() const = 0;
    virtual AcGiWorldGeometry* rawGeometry() const { return &geometry(); }
    virtual bool isDragging() const { return context()->isDragging(); }
    virtual AcGiContext* context() = 0;
    virtual const AcGiContext* context() const = 0;
    virtual double deviation() const { return 0.0; }
};

// The view a viewport draw is for: an orthographic camera looking from its location at its target.
class AcGiViewport {
public:
    virtual ~AcGiViewport() = default;
    virtual void getCameraLocation(AcGePoint3d& location) const = 0;
    virtual void getCameraTarget(AcGePoint3d& target) const = 0;
    virtual void getCameraUpVector(AcGeVector3d& upVector) const = 0;
    virtual bool isPerspective() const { return false; }
};

// The host calls an entity's viewportDraw, for each view it shows, when its worldDraw answered
// false: what depends on the direction of view (a round body's outline) is drawn there.
class AcGiViewportDraw : public AcGiWorldDraw {
public:
    virtual const AcGiViewport& viewport() const = 0;
};

// Anything that can draw itself; entities are drawables.
class AcGiDrawable : public AcRxObject {
public:
    virtual Adesk::Boolean worldDraw(AcGiWorldDraw* mode) = 0;
    virtual void viewportDraw(AcGiViewportDraw* /*mode*/) {}
};
