// AcDbText: a single line of text with its placement, size, style and alignment.
#include "db/dbents.h"
#include "db/dbents_util.h"

#include <cmath>
#include <string>
#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "rx/heap.h"

// Holds one line of text and works out where to draw it from two points, a rotation, a normal and
// two alignment modes. The modes decide which point anchors the text, and isLeftBase is the test
// that drawing, grips, snaps and listing share for it. The rotation is measured from the x axis
// that dbents::ocsAxes gives for the normal, so its meaning depends on the normal. worldDraw
// derives direction, size and start on each call without storing them, while transformBy rewrites
// the stored values. Setters that can refuse a value do so before asserting write access.
ACRX_DEFINE_MEMBERS_HOST(AcDbText)

AcDbText::AcDbText() = default;

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : m_ptPosition(position), m_text(text != nullptr ? text : u""), m_dHeight(height),
      m_dRotation(dbents::normalizeAngle(rotation)), m_idStyle(style)
{
}

AcDbText::~AcDbText() = default;

AcGePoint3d AcDbText::position() const
{
    assertReadEnabled();
    return m_ptPosition;
}

// Moves this point alone. Text drawn against its alignment point does not move with it, and the
// alignment point is not recomputed.
Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptPosition = pt;
    return Acad::eOk;
}

AcGePoint3d AcDbText::alignmentPoint() const
{
    assertReadEnabled();
    return m_ptAlignment;
}

// Has no effect on drawing while the text is left-base; the value is still kept and filed.
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    m_ptAlignment = pt;
    return Acad::eOk;
}

// The pointer leads into the member string, so it must not be used after the text changes or the
// object is gone.
const ACHAR* AcDbText::textStringConst() const
{
    assertReadEnabled();
    return m_text.c_str();
}

// The copy is host raw memory, which acdbFree releases; null when memory is exhausted.
ACHAR* AcDbText::textString() const
{
    assertReadEnabled();
    // The extra character is the terminator, which the copy below takes along.
    auto* copy = static_cast<ACHAR*>(AcHeapOperators::allocRawMem((m_text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr)
        std::char_traits<ACHAR>::copy(copy, m_text.c_str(), m_text.size() + 1);
    return copy;
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text)
{
    // Null is refused but an empty string is accepted; worldDraw then draws nothing.
    if (text == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_text = text;
    return Acad::eOk;
}

double AcDbText::height() const
{
    assertReadEnabled();
    return m_dHeight;
}

Acad::ErrorStatus AcDbText::setHeight(double h)
{
    // Zero is allowed. The finite test is needed because NaN would pass the comparison with zero.
    if (!std::isfinite(h) || h < 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dHeight = h;
    return Acad::eOk;
}

double AcDbText::rotation() const
{
    assertReadEnabled();
    return m_dRotation;
}

Acad::ErrorStatus AcDbText::setRotation(double r)
{
    if (!std::isfinite(r))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // A rotation of -pi/2 is stored and later returned as 3 pi/2.
    m_dRotation = dbents::normalizeAngle(r);
    return Acad::eOk;
}

double AcDbText::widthFactor() const
{
    assertReadEnabled();
    return m_dWidthFactor;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double w)
{
    // Zero is refused here, though setHeight accepts it.
    if (!std::isfinite(w) || !(w > 0.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_dWidthFactor = w;
    return Acad::eOk;
}

double AcDbText::oblique() const
{
    assertReadEnabled();
    return m_dOblique;
}

Acad::ErrorStatus AcDbText::setOblique(double o)
{
    if (!std::isfinite(o))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Stored as given, without the reduction setRotation makes, so a negative slant stays
    // negative.
    m_dOblique = o;
    return Acad::eOk;
}

AcGeVector3d AcDbText::normal() const
{
    assertReadEnabled();
    return m_vecNormal;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& v)
{
    AcGeVector3d n;
    // The normal is kept at unit length because worldDraw and transformBy cross it with the text
    // direction to get the up direction, and worldDraw projects along it.
    if (!dbents::unitNormal(v, n))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vecNormal = n;
    return Acad::eOk;
}

AcDbObjectId AcDbText::textStyle() const
{
    assertReadEnabled();
    return m_idStyle;
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId id)
{
    assertWriteEnabled();
    m_idStyle = id;
    return Acad::eOk;
}

AcDb::TextHorzMode AcDbText::horizontalMode() const
{
    assertReadEnabled();
    return m_horz;
}

Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode)
{
    // The range matters beyond this setter: list() uses the mode as an index into its table of
    // names.
    if (mode < AcDb::kTextLeft || mode > AcDb::kTextFit)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_horz = mode;
    return Acad::eOk;
}

AcDb::TextVertMode AcDbText::verticalMode() const
{
    assertReadEnabled();
    return m_vert;
}

Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode)
{
    // Bounds the index list() uses for the vertical names.
    if (mode < AcDb::kTextBase || mode > AcDb::kTextTop)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_vert = mode;
    return Acad::eOk;
}

// Record after the entity's common fields: position (point3d), alignment point (point3d), text
// (string), height, rotation, width factor, oblique angle (double x 4), normal (vector3d), style
// (hard pointer id), horizontal mode (int16), vertical mode (int16).
Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    // dwgInFields reads these values in the same order and widths, so a change here needs the same
    // change there.
    filer->writePoint3d(m_ptPosition);
    filer->writePoint3d(m_ptAlignment);
    filer->writeString(m_text.c_str());
    filer->writeDouble(m_dHeight);
    filer->writeDouble(m_dRotation);
    filer->writeDouble(m_dWidthFactor);
    filer->writeDouble(m_dOblique);
    filer->writeVector3d(m_vecNormal);
    filer->writeHardPointerId(m_idStyle);
    filer->writeInt16(static_cast<Adesk::Int16>(m_horz));
    filer->writeInt16(static_cast<Adesk::Int16>(m_vert));
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Locals hold the record until it has passed the checks, so a failed read leaves the text's
    // own fields as they were.
    AcGePoint3d position, alignment;
    ACHAR* text = nullptr;
    double height = 0.0, rotation = 0.0, widthFactor = 1.0, oblique = 0.0;
    AcGeVector3d normal;
    AcDbObjectId style;
    Adesk::Int16 horz = 0, vert = 0;
    filer->readPoint3d(&position);
    filer->readPoint3d(&alignment);
    filer->readString(&text);
    // Copied and released before the filer's status is looked at, so the early return below does
    // not leak the string. Null is taken as empty text.
    std::u16string str = text != nullptr ? text : u"";
    acdbFree(text);
    filer->readDouble(&height);
    filer->readDouble(&rotation);
    filer->readDouble(&widthFactor);
    filer->readDouble(&oblique);
    filer->readVector3d(&normal);
    filer->readHardPointerId(&style);
    filer->readInt16(&horz);
    filer->readInt16(&vert);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    AcGeVector3d unit;
    // The modes are compared as plain integers before they are cast, so a value outside the
    // enumerations does not reach the members.
    if (!dbents::filedNormal(normal, unit) || horz < AcDb::kTextLeft || horz > AcDb::kTextFit ||
        vert < AcDb::kTextBase || vert > AcDb::kTextTop || !std::isfinite(height) || !std::isfinite(rotation) ||
        !std::isfinite(widthFactor) || !std::isfinite(oblique))
        return hostMarkDamaged(filer);
    m_ptPosition = position;
    m_ptAlignment = alignment;
    m_text = std::move(str);
    m_dHeight = height;
    m_dRotation = rotation;
    m_dWidthFactor = widthFactor;
    m_dOblique = oblique;
    m_vecNormal = unit;
    m_idStyle = style;
    m_horz = static_cast<AcDb::TextHorzMode>(horz);
    m_vert = static_cast<AcDb::TextVertMode>(vert);
    return Acad::eOk;
}

namespace {

// The one pair of modes for which the alignment point has no say. Left text with another vertical
// mode is already placed against that point.
bool isLeftBase(AcDb::TextHorzMode horz, AcDb::TextVertMode vert)
{
    return horz == AcDb::kTextLeft && vert == AcDb::kTextBase;
}

} // namespace

// Left-base text starts at its position. Aligned and fitted text run from the position to the
// alignment point (aligned text adapts its height, fitted text its width); other alignments
// place the text's box against the alignment point.
Adesk::Boolean AcDbText::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr || m_text.empty())
        return Adesk::kTrue;
    AcGeVector3d x, y;
    dbents::ocsAxes(m_vecNormal, x, y);
    // Rotation 0 points along the x axis of the text's plane and pi/2 along its y axis; the result
    // has unit length.
    AcGeVector3d dir = x * std::cos(m_dRotation) + y * std::sin(m_dRotation);
    double height = m_dHeight;
    double widthFactor = m_dWidthFactor;
    AcGePoint3d start = m_ptPosition;

    AcGiTextStyle style;
    style.setTextSize(height);
    style.setXScale(widthFactor);
    // Measured at the stored height and width factor, so both are already part of this width and
    // the ratios below act as corrections to them.
    const double width = style.extents(m_text.c_str()).x;

    if (m_horz == AcDb::kTextAlign || m_horz == AcDb::kTextFit) {
        AcGeVector3d span = m_ptAlignment - m_ptPosition;
        // Takes out the part of the span along the normal, so the text stays in its own plane even
        // if the two points lie at different elevations.
        span -= m_vecNormal * span.dotProduct(m_vecNormal);
        const double length = span.length();
        // With coinciding points or text without width there is no ratio to take, and the stored
        // rotation and size are used. Otherwise, for width 8 and span 12 the ratio is 1.5: aligned
        // text of height 2 is drawn at 3, fitted text of factor 1 at 1.5.
        if (length > 1.0e-12 && width > 1.0e-12) {
            dir = span / length;
            if (m_horz == AcDb::kTextAlign)
                height *= length / width;
            else
                widthFactor *= length / width;
        }
    } else if (!isLeftBase(m_horz, m_vert)) {
        // The share of the width that lies before the alignment point.
        double across = 0.0;
        if (m_horz == AcDb::kTextCenter || m_horz == AcDb::kTextMid)
            across = 0.5;
        else if (m_horz == AcDb::kTextRight)
            across = 1.0;
        // The share of the height that lies below the alignment point. The middle horizontal mode
        // gives one half whatever the vertical mode is, because it is tested first.
        double up = 0.0;
        if (m_horz == AcDb::kTextMid || m_vert == AcDb::kTextVertMid)
            up = 0.5;
        else if (m_vert == AcDb::kTextTop)
            up = 1.0;
        // The normal crossed with the direction, in this order, points up: z cross x is y.
        // Swapped, it would point down.
        const AcGeVector3d upDir = m_vecNormal.crossProduct(dir);
        // Right and top text of width 8 and height 2, unrotated and aligned at (10, 5), starts at
        // (10 - 8, 5 - 2) = (2, 3).
        start = m_ptAlignment - dir * (width * across) - upDir * (height * up);
    }
    mode->geometry().text(start, m_vecNormal, dir, height, widthFactor, m_dOblique, m_text.c_str());
    return Adesk::kTrue;
}

// Grips: the position, and the alignment point when the alignment uses it.
Acad::ErrorStatus AcDbText::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                          AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    gripPoints.append(m_ptPosition);
    if (!isLeftBase(m_horz, m_vert))
        gripPoints.append(m_ptAlignment);
    return Acad::eOk;
}

// The insertion snap is the point the alignment is anchored at.
Acad::ErrorStatus AcDbText::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                           const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                           const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    if (osnapMode == AcDb::kOsModeIns) {
        const bool atPosition = isLeftBase(m_horz, m_vert) || m_horz == AcDb::kTextAlign || m_horz == AcDb::kTextFit;
        snapPoints.append(atPosition ? m_ptPosition : m_ptAlignment);
    }
    return Acad::eOk;
}

// The text's baseline and up directions are mapped as vectors; the normal follows them, so a
// reflection shows the text mirrored. Height follows the up direction, the width factor the
// ratio of the two.
Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    AcGeVector3d x, y;
    dbents::ocsAxes(m_vecNormal, x, y);
    const AcGeVector3d dir = x * std::cos(m_dRotation) + y * std::sin(m_dRotation);
    // Both directions have unit length, so their lengths after mapping are the scale factors along
    // and across the text.
    const AcGeVector3d up = m_vecNormal.crossProduct(dir);
    const AcGeVector3d newDir = xform * dir;
    const AcGeVector3d newUp = xform * up;
    AcGeVector3d n;
    const double dirLen = newDir.length();
    const double upLen = newUp.length();
    // A transform that flattens the text leaves no normal or no size to divide by. The test comes
    // before the first member is changed, so a refused transform leaves the text whole.
    if (!dbents::unitNormal(newDir.crossProduct(newUp), n) || !(dirLen > 1.0e-12) || !(upLen > 1.0e-12))
        return Acad::eNotApplicable;
    m_ptPosition.transformBy(xform);
    m_ptAlignment.transformBy(xform);
    // Mirroring x maps the direction to (-1, 0, 0) and keeps up at (0, 1, 0); their cross product
    // is (0, 0, -1), so the normal turns over.
    m_vecNormal = n;
    // Measured in the axes of the new normal, the ones worldDraw will use; the old axes would give
    // a wrong angle once the normal has changed.
    m_dRotation = dbents::ocsAngle(newDir, n);
    // A uniform scale of 3 triples the height and leaves the factor alone. Stretching by 2 along
    // the text keeps the height and doubles the factor.
    m_dHeight *= upLen;
    m_dWidthFactor *= dirLen / upLen;
    return Acad::eOk;
}

void AcDbText::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    AcDbObject* obj = nullptr;
    if (!m_idStyle.isNull() && acdbOpenAcDbObject(obj, m_idStyle, AcDb::kForRead) == Acad::eOk) {
        // The style's name is printed while the record is still open. An object that is not a
        // symbol table record prints nothing but still has to be closed.
        if (auto* style = AcDbSymbolTableRecord::cast(obj))
            dbents::listValue(u"Style =", style->name());
        obj->close();
    }
    dbents::listPoint(u"start point", m_ptPosition);
    if (!isLeftBase(m_horz, m_vert)) {
        // Indexed by the mode's value, so the names must stay in the order of the enumerations.
        static const ACHAR* const kHorz[] = {u"left", u"center", u"right", u"aligned", u"middle", u"fit"};
        static const ACHAR* const kVert[] = {u"baseline", u"bottom", u"middle", u"top"};
        dbents::listPoint(u"alignment point", m_ptAlignment);
        dbents::listValue(u"horizontal", kHorz[m_horz]);
        dbents::listValue(u"vertical", kVert[m_vert]);
    }
    dbents::listDistance(u"height", m_dHeight);
    dbents::listValue(u"text", m_text.c_str());
    dbents::listAngle(u"rotation angle", m_dRotation);
    dbents::listNumber(u"width scale factor", m_dWidthFactor);
    dbents::listAngle(u"obliquing angle", m_dOblique);
    if (!m_vecNormal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0)))
        dbents::listVector(u"Extrusion direction", m_vecNormal);
}
