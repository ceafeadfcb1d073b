// The base of every entity: common properties, drawing, extents, grips, snaps, transforms, list.
#pragma once
#include <string>
#include <vector>
#include "db/dbcolor.h"
#include "db/dbobject.h"
#include "ge/ge.h"

namespace AcDb {
// End point 1, node 4 and apparent intersection 10 are relied on by callers.
enum OsnapMode {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIns = 6,
    kOsModePerp = 7,
    kOsModeTan = 8,
    kOsModeNear = 9,
    kOsModeApint = 10,
    kOsModeIntersec = 11,
    kOsModePar = 12,
    kOsModeCentroid = 13,
};
enum Visibility { kVisible = 0, kInvisible = 1 };
enum LineWeight : int {
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
};
} // namespace AcDb

namespace Adesk {
using GsMarker = Adesk::Int64;
}

// Axis-aligned bounds.
class AcDbExtents {
public:
    AcDbExtents();
    AcDbExtents(const AcGePoint3d& minPt, const AcGePoint3d& maxPt) : m_min(minPt), m_max(maxPt) {}
    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    bool isEmpty() const { return m_min.x > m_max.x; }
    void addPoint(const AcGePoint3d& pt);
    void addExt(const AcDbExtents& ext);
    Acad::ErrorStatus set(const AcGePoint3d& minPt, const AcGePoint3d& maxPt);
    void transformBy(const AcGeMatrix3d& m);

private:
    AcGePoint3d m_min;
    AcGePoint3d m_max;
};

// Opaque grip data of the grip-data forms.
class AcDbGripData;
using AcDbGripDataPtrArray = AcArray<AcDbGripData*>;

class AcDbEntity : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntity);
    AcDbEntity();
    ~AcDbEntity() override;

    AcDbObjectId blockId() const;
    const ACHAR* layer() const;
    Acad::ErrorStatus setLayer(const ACHAR* newVal, Adesk::Boolean doSubents = true);
    Adesk::UInt16 colorIndex() const; // 256 = by layer, 0 = by block
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, Adesk::Boolean doSubents = true);
    const ACHAR* linetype() const;
    Acad::ErrorStatus setLinetype(const ACHAR* newVal, Adesk::Boolean doSubents = true);
    double linetypeScale() const;
    Acad::ErrorStatus setLinetypeScale(double newVal, Adesk::Boolean doSubents = true);
    AcDb::LineWeight lineWeight() const;
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, Adesk::Boolean doSubents = true);
    AcDb::Visibility visibility() const;
    Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, Adesk::Boolean doSubents = true);
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, Adesk::Boolean doSubents = true);
    // The database's current entity properties. This host keeps no current layer, colour or
    // linetype, so they are its defaults: layer "0", by layer, "ByLayer", scale 1, visible.
    void setDatabaseDefaults(AcDbDatabase* pDb = nullptr);

    // Common entity fields, then the geometry the host keeps for the entity (a solid's body).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    // Draws what is kept as proxy graphics when the drawing is saved (default: worldDraw).
    virtual void saveAs(AcGiWorldDraw* mode, AcDb::SaveType st);
    virtual void list() const;
    // From what worldDraw records (for a solid: from its body).
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;

    // Default: the centre of the geometric extents.
    virtual Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                            const int gripSize, const AcGeVector3d& curViewDir,
                                            const int bitflags) const;
    // Default: translate through transformBy.
    virtual Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                               const int bitflags);
    virtual Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const;
    virtual Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);

    // Default: no snap points. Four forms: two marker types, with and without an insertion matrix.
    virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds, const AcGeMatrix3d& insertionMat) const;
    virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) const;
    virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds, const AcGeMatrix3d& insertionMat) const;

    // Default: transforms the geometry the host keeps for the entity and answers eOk.
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const;
    virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    virtual void highlight(Adesk::GsMarker subId = 0, Adesk::Boolean highlightAll = false) const;
    virtual void unhighlight(Adesk::GsMarker subId = 0, Adesk::Boolean highlightAll = false) const;
    virtual AcDbEntity* cloneMeForDragging();

private:
    friend const std::u16string& hostEntityLayer(const AcDbEntity* ent);
    std::u16string m_layer = u"0";
    std::u16string m_linetype = u"ByLayer";
    Adesk::UInt16 m_color = AcDb::kColorByLayer;
    double m_dLinetypeScale = 1.0;
    AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLayer;
    AcDb::Visibility m_visibility = AcDb::kVisible;
};

// The entity's layer name whole, as filed: layer() gives it as a C string, which ends at a NUL the
// name may hold (a drawing from outside), so that layers alike up to it would seem one. The host's
// own recordings and writers keep such layers apart by it.
const std::u16string& hostEntityLayer(const AcDbEntity* ent);
