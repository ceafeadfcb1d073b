// The base entity: common properties and their filing, and the host's default entity behaviour.
#include "db/dbentity.h"

#include <limits>

#include "db/dbdatabase.h"
#include "db/dbimpl.h"
#include "db/dbproxy.h"
#include "db/dbkeptgeometry.h"
#include "ed/ed.h"
#include "gi/girecord.h"

// Supplies the behaviour an entity has unless its class overrides it, along with the bounding box
// type it reports. Property setters first check their input, where they have a check, then ask
// whether a proxy permits the change, and only then assert write access and store. Moving grips or
// stretch points ends in the virtual transformBy, while grip and stretch points are derived from
// the extents. Filing, transforms and extents each pass through a protected hook for geometry the
// host keeps, and the base hooks do nothing. A class can therefore change several operations by
// overriding one method.
ACRX_DEFINE_MEMBERS_HOST(AcDbEntity)

AcDbExtents::AcDbExtents()
    : m_min(std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
      m_max(-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max())
{
}

// The two tests are independent because the first point added to an empty box must set both
// corners. Such a box starts with its minimum at the largest double and its maximum at the lowest,
// so adding (1,2,3) makes both corners (1,2,3).
void AcDbExtents::addPoint(const AcGePoint3d& pt)
{
    for (unsigned int i = 0; i < 3; ++i) {
        if (pt[i] < m_min[i])
            m_min[i] = pt[i];
        if (pt[i] > m_max[i])
            m_max[i] = pt[i];
    }
}

void AcDbExtents::addExt(const AcDbExtents& ext)
{
    // An empty box holds extreme inverted corners; adding them as points would stretch this box
    // over the whole double range.
    if (ext.isEmpty())
        return;
    addPoint(ext.m_min);
    addPoint(ext.m_max);
}

// Equal coordinates are accepted, so flat or single-point bounds are valid. On refusal the old
// bounds stay.
Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minPt, const AcGePoint3d& maxPt)
{
    if (minPt.x > maxPt.x || minPt.y > maxPt.y || minPt.z > maxPt.z)
        return Acad::eInvalidExtents;
    m_min = minPt;
    m_max = maxPt;
    return Acad::eOk;
}

// Boxes the images of all eight corners, since two do not suffice under rotation. Turn the square
// (0,0)-(1,1) by 45 degrees about z: its min and max corners both land on x = 0, while the other
// two reach about -0.707 and 0.707. The result encloses the turned box, so it can be larger than
// the tight bounds of the geometry inside.
void AcDbExtents::transformBy(const AcGeMatrix3d& m)
{
    if (isEmpty())
        return;
    // Both corners are saved before the box is reset to empty, as the loop still needs them.
    const AcGePoint3d lo = m_min;
    const AcGePoint3d hi = m_max;
    *this = AcDbExtents();
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter choose high or low for x, y and z. Corner 5 (binary 101)
        // is hi.x, lo.y, hi.z.
        AcGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        addPoint(m * p);
    }
}

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

AcDbObjectId AcDbEntity::blockId() const { return ownerId(); }

// The pointer leads into the member string and does not outlast a change of layer.
const ACHAR* AcDbEntity::layer() const
{
    assertReadEnabled();
    return m_layer.c_str();
}

const std::u16string& hostEntityLayer(const AcDbEntity* ent)
{
    ent->assertReadEnabled();
    return ent->m_layer;
}

// The name is stored as given, with no lookup in the database. The doSubents argument has no
// effect in this or the other setters.
Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* newVal, Adesk::Boolean)
{
    if (newVal == nullptr || newVal[0] == 0)
        return Acad::eInvalidInput;
    if (!hostProxyAllows(this, AcDbProxy::kLayerChangeAllowed))
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    m_layer = newVal;
    return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const
{
    assertReadEnabled();
    return m_color;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, Adesk::Boolean)
{
    // Accepts 0 to 256, so both by block (0) and by layer (256) pass and 257 is refused.
    if (color > AcDb::kColorByLayer)
        return Acad::eInvalidInput;
    if (!hostProxyAllows(this, AcDbProxy::kColorChangeAllowed))
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    m_color = color;
    return Acad::eOk;
}

const ACHAR* AcDbEntity::linetype() const
{
    assertReadEnabled();
    return m_linetype.c_str();
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* newVal, Adesk::Boolean)
{
    if (newVal == nullptr || newVal[0] == 0)
        return Acad::eInvalidInput;
    if (!hostProxyAllows(this, AcDbProxy::kLinetypeChangeAllowed))
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    m_linetype = newVal;
    return Acad::eOk;
}

double AcDbEntity::linetypeScale() const
{
    assertReadEnabled();
    return m_dLinetypeScale;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newVal, Adesk::Boolean)
{
    // Written as a negation so that NaN is refused as well; newVal <= 0.0 would let it through.
    if (!(newVal > 0.0))
        return Acad::eInvalidInput;
    if (!hostProxyAllows(this, AcDbProxy::kLinetypeScaleChangeAllowed))
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    m_dLinetypeScale = newVal;
    return Acad::eOk;
}

AcDb::LineWeight AcDbEntity::lineWeight() const
{
    assertReadEnabled();
    return m_lineWeight;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newVal, Adesk::Boolean)
{
    // The proxy check is the only ground for refusal here; the value itself is not tested.
    if (!hostProxyAllows(this, AcDbProxy::kLineWeightChangeAllowed))
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    m_lineWeight = newVal;
    return Acad::eOk;
}

AcDb::Visibility AcDbEntity::visibility() const
{
    assertReadEnabled();
    return m_visibility;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility newVal, Adesk::Boolean)
{
    if (newVal != AcDb::kVisible && newVal != AcDb::kInvisible)
        return Acad::eInvalidInput;
    if (!hostProxyAllows(this, AcDbProxy::kVisibilityChangeAllowed))
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    m_visibility = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, Adesk::Boolean doSubents)
{
    if (other == nullptr)
        return Acad::eNullEntityPointer;
    other->assertReadEnabled();
    const Acad::ErrorStatus results[] = {
        setLayer(other->m_layer.c_str(), doSubents),       setColorIndex(other->m_color, doSubents),
        setLinetype(other->m_linetype.c_str(), doSubents), setLinetypeScale(other->m_dLinetypeScale, doSubents),
        setLineWeight(other->m_lineWeight, doSubents),     setVisibility(other->m_visibility, doSubents)};
    for (Acad::ErrorStatus es : results)
        if (es != Acad::eOk)
            return es;
    return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* /*pDb*/)
{
    assertWriteEnabled();
    // Members are assigned directly, so the proxy checks of the setters do not apply.
    m_layer = u"0";
    m_linetype = u"ByLayer";
    m_color = AcDb::kColorByLayer;
    m_dLinetypeScale = 1.0;
    m_lineWeight = AcDb::kLnWtByLayer;
    m_visibility = AcDb::kVisible;
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
        return es;
    std::u16string layer;
    std::u16string linetype;
    Adesk::UInt16 color = AcDb::kColorByLayer;
    double ltscale = 1.0;
    Adesk::Int32 lineweight = AcDb::kLnWtByLayer;
    Adesk::UInt8 visibility = AcDb::kVisible;
    hostReadWholeText(filer, layer);
    filer->readUInt16(&color);
    hostReadText(filer, linetype);
    filer->readDouble(&ltscale);
    filer->readInt32(&lineweight);
    filer->readUInt8(&visibility);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (color > AcDb::kColorByLayer || visibility > AcDb::kInvisible)
        return hostMarkDamaged(filer);
    m_layer = layer;
    m_color = color;
    m_linetype = linetype;
    m_dLinetypeScale = ltscale;
    m_lineWeight = static_cast<AcDb::LineWeight>(lineweight);
    m_visibility = static_cast<AcDb::Visibility>(visibility);
    if (Acad::ErrorStatus es = HostKeptGeometry::read(this, filer); es != Acad::eOk)
        return es;
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
        return es;
    hostWriteWholeText(filer, m_layer);
    filer->writeUInt16(m_color);
    filer->writeString(m_linetype.c_str());
    filer->writeDouble(m_dLinetypeScale);
    filer->writeInt32(static_cast<Adesk::Int32>(m_lineWeight));
    filer->writeUInt8(static_cast<Adesk::UInt8>(m_visibility));
    if (Acad::ErrorStatus es = HostKeptGeometry::write(this, filer); es != Acad::eOk)
        return es;
    return filer->filerStatus();
}

Adesk::Boolean AcDbEntity::worldDraw(AcGiWorldDraw*) { return Adesk::kTrue; }
void AcDbEntity::viewportDraw(AcGiViewportDraw*) {}

// The call is virtual, so a class that overrides worldDraw has the same graphics saved without
// overriding this too. The save type is ignored.
void AcDbEntity::saveAs(AcGiWorldDraw* mode, AcDb::SaveType) { worldDraw(mode); }

void AcDbEntity::list() const
{
    assertReadEnabled();
    const AcRxClass* cls = isA();
    const ACHAR* name = ACRX_T("?");
    // Prefers the DXF name and falls back to the class name when that is null or empty; "?"
    // remains only when there is no class descriptor.
    if (cls != nullptr)
        name = (cls->dxfName() != nullptr && cls->dxfName()[0] != 0) ? cls->dxfName() : cls->name();
    acutPrintf(ACRX_T("                  %s    Layer: \"%s\"\n"), name, m_layer.c_str());
    const AcDbDatabase* db = database();
    // Only direct ownership by model space counts. The null test keeps an entity without an owner
    // from matching a null model space id.
    const bool inModelSpace = db != nullptr && !ownerId().isNull() && ownerId() == db->modelSpaceId();
    acutPrintf(ACRX_T("                            Space: %s\n"),
               inModelSpace ? ACRX_T("Model space") : ACRX_T("(not in a drawing)"));
    const std::string hex = handle().asHex();
    // Hex digits are plain ASCII, so widening each char gives the UTF-16 text that acutPrintf
    // needs here.
    const std::u16string wideHex(hex.begin(), hex.end());
    acutPrintf(ACRX_T("                   Handle = %s\n"), wideHex.c_str());
    if (m_color == AcDb::kColorByLayer)
        acutPrintf(ACRX_T("                   Color: BYLAYER\n"));
    else if (m_color == 0)
        acutPrintf(ACRX_T("                   Color: BYBLOCK\n"));
    else
        acutPrintf(ACRX_T("                   Color: %d\n"), static_cast<int>(m_color));
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    extents = AcDbExtents();
    if (HostKeptGeometry::extents(this, extents))
        return Acad::eOk;
    HostRecordingDraw draw(database());
    draw.recordEntity(*const_cast<AcDbEntity*>(this));
    AcGePoint3d lo;
    AcGePoint3d hi;
    if (!hostRecordingExtents(draw.primitives(), lo, hi))
        return Acad::eInvalidExtents;
    return extents.set(lo, hi);
}

Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const
{
    AcDbExtents ext;
    const Acad::ErrorStatus es = getGeomExtents(ext);
    if (es != Acad::eOk)
        return es;
    const AcGePoint3d lo = ext.minPoint();
    const AcGePoint3d hi = ext.maxPoint();
    // Appends to whatever the array already holds. Bounds (0,0,0) to (4,2,0) give the grip
    // (2,1,0); the snap mode and id arrays stay untouched.
    gripPoints.append(AcGePoint3d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getGripPoints(AcDbGripDataPtrArray&, const double, const int, const AcGeVector3d&,
                                            const int) const
{
    // The grip-data form is not offered; callers fall back to the point form.
    return Acad::eNotImplementedYet;
}

// The indices are ignored: the default offers a single grip, so moving it moves the whole entity,
// even when the list is empty. A class that offers several grips must override this to move them
// separately.
Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray&, const AcGeVector3d& offset)
{
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbVoidPtrArray&, const AcGeVector3d& offset, const int)
{
    return transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus AcDbEntity::getStretchPoints(AcGePoint3dArray& stretchPoints) const
{
    AcDbIntArray osnapModes;
    AcDbIntArray geomIds;
    // A virtual call, so a class that overrides the point form of getGripPoints gets matching
    // stretch points. The other two arrays are discarded.
    return getGripPoints(stretchPoints, osnapModes, geomIds);
}

Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d& offset)
{
    return transformBy(AcGeMatrix3d::translation(offset));
}

// The four snap forms lead to the marker form without an insertion matrix, so a class that
// overrides that one answers for all.
Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) const
{
    return getOsnapPoints(osnapMode, static_cast<Adesk::GsMarker>(gsSelectionMark), pickPoint, lastPoint, viewXform,
                          snapPoints, geomIds);
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds, const AcGeMatrix3d& insertionMat) const
{
    return getOsnapPoints(osnapMode, static_cast<Adesk::GsMarker>(gsSelectionMark), pickPoint, lastPoint, viewXform,
                          snapPoints, geomIds, insertionMat);
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&, const AcGePoint3d&,
                                             const AcGeMatrix3d&, AcGePoint3dArray&, AcDbIntArray&) const
{
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds, const AcGeMatrix3d&) const
{
    // The insertion matrix is dropped here; a class that needs it must override this form as well.
    return getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    // eOk unless the kept geometry (a solid's body) refuses the transform.
    return HostKeptGeometry::transform(this, xform);
}

// Works on a clone, leaving this entity unchanged. On success the caller receives the copy; on
// failure ent is null.
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const
{
    ent = nullptr;
    AcDbEntity* copy = AcDbEntity::cast(clone());
    if (copy == nullptr)
        return Acad::eNotApplicable;
    const Acad::ErrorStatus es = copy->transformBy(xform);
    if (es != Acad::eOk) {
        // No one else has received the clone yet, so it must be freed here when the transform is
        // refused.
        delete copy;
        return es;
    }
    ent = copy;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }
void AcDbEntity::highlight(Adesk::GsMarker, Adesk::Boolean) const {}
void AcDbEntity::unhighlight(Adesk::GsMarker, Adesk::Boolean) const {}
AcDbEntity* AcDbEntity::cloneMeForDragging() { return AcDbEntity::cast(clone()); }
