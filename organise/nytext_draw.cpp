// NyText: the display of each kind, and the bubble, leader and bracket drawn around a tag.
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/nystring.h"
#include "hostapi/cadoptions.h"
#include "organise/drawingunits.h"
#include "organise/nytext.h"

namespace {

constexpr double kRadiansPerDegree = kAcGePi / 180.0;

// Room for the segments of a bubble's outline.
constexpr int kMaxOutlineSegments = 100;

// The decimal number a text starts with (blanks and a sign allowed before it), in any locale;
// 0 for a text that starts with no number. Hexadecimal is not read: "0x30" is the number 0
// followed by letters. Infinity, not-a-number and values out of range read as 0 too, since
// they would throw the strokes out of every drawing.
double LeadingDecimal(const char* pszText)
{
    const char* pszEnd = pszText + std::strlen(pszText);
    while (pszText < pszEnd && std::strchr(" \t\n\v\f\r", *pszText) != nullptr)
        ++pszText;
    bool bNegative = false;
    if (pszText < pszEnd && (*pszText == '+' || *pszText == '-'))
        bNegative = *pszText++ == '-';
    if (pszText == pszEnd || *pszText == '-' || *pszText == '+')
        return 0.0;
    double dValue = 0.0;
    const std::from_chars_result result = std::from_chars(pszText, pszEnd, dValue, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(dValue))
        return 0.0;
    return bNegative ? -dValue : dValue;
}

} // namespace

bool NyText::IsShowable() const
{
    const NyString strText(textStringConst());
    return strText != "" && strText != "0" && strText != "TAG";
}

Adesk::Boolean NyText::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    switch (displayKind) {
    case kBubble:
        if (IsShowable())
            DrawTagBubble(mode);
        return false;
    case kHidden:
        return false;
    case kLeader:
        DrawTagLeader(mode);
        if (IsShowable())
            AcDbText::worldDraw(mode);
        return true;
    case kBracket:
        DrawTagBracket(mode);
        return true;
    default:
        mode->subEntityTraits().setColor(AcDb::kColorByLayer);
        if (IsShowable())
            AcDbText::worldDraw(mode);
        return true;
    }
}

// The outline is sized by the text measured in the tag's own x-scale: size = h * 4/3 + w.
void NyText::DrawTagBubble(AcGiWorldDraw* mode)
{
    const AcGeMatrix3d frame = TextFrameMatrix();
    const double dHeight = height();
    AcGiTextStyle style;
    fromAcDbTextStyle(style, textStyle());
    style.setTextSize(dHeight);
    style.setXScale(theCadOptions.tagTextXScale);
    const double dWidth = style.extents(textStringConst(), false, -1, false, mode).x;
    const double dSize = dHeight * 4.0 / 3.0 + dWidth;

    if (theCadOptions.tagShape == kEllipse) {
        // The host's unit ellipse, scaled and placed, then flattened to the text height.
        const double dMajor = dSize * 7.0 / 8.0;
        AcDbEllipse ellipse;
        ellipse.transformBy(AcGeMatrix3d::scaling(dMajor));
        ellipse.transformBy(frame);
        ellipse.setRadiusRatio(dHeight / dMajor);
        mode->geometry().draw(&ellipse);
    } else if (theCadOptions.tagShape == kSlot) {
        // Straight top and bottom between two half-round ends, 1.75 text heights tall; the top
        // edge meets the right end at 75 degrees.
        const double dRadius = 1.75 * dHeight / 2.0;
        const AcGePoint3d ptRight(dSize / 2.0 - dRadius, 0.0, 0.0);
        const AcGePoint3d ptLeft(-dSize / 2.0 + dRadius, 0.0, 0.0);
        const auto arcPoint = [dRadius](const AcGePoint3d& ptCentre, double dDegrees) {
            const double dAngle = dDegrees * kRadiansPerDegree;
            return ptCentre + AcGeVector3d(std::cos(dAngle), std::sin(dAngle), 0.0) * dRadius;
        };
        AcGePoint3d aptOutline[kMaxOutlineSegments + 1];
        int nPoints = 0;
        aptOutline[nPoints++] = AcGePoint3d(-dSize / 2.0 + dRadius, dRadius, 0.0);
        aptOutline[nPoints++] = AcGePoint3d(0.0, dRadius, 0.0);
        for (double dDegrees : {75.0, 60.0, 45.0, 30.0, 15.0, 0.0, 345.0, 330.0, 315.0, 300.0, 285.0, 270.0})
            aptOutline[nPoints++] = arcPoint(ptRight, dDegrees);
        aptOutline[nPoints++] = AcGePoint3d(-dSize / 2.0 + dRadius, -dRadius, 0.0);
        for (double dDegrees = 255.0; dDegrees >= 90.0; dDegrees -= 15.0)
            aptOutline[nPoints++] = arcPoint(ptLeft, dDegrees);
        for (int i = 0; i + 1 < nPoints; ++i) {
            AcDbLine segment(aptOutline[i], aptOutline[i + 1]);
            segment.transformBy(frame);
            mode->geometry().draw(&segment);
        }
        for (int i = 0; i < nPoints; ++i)
            aptOutline[i].transformBy(frame);
        mode->geometry().polyline(static_cast<Adesk::UInt32>(nPoints), aptOutline);
    } else {
        AcGePoint3d ptOrigin;
        AcGeVector3d vecUp;
        AcGeVector3d vecNormal;
        GetTextFrame(ptOrigin, vecUp, vecNormal);
        AcDbCircle circle(ptOrigin, vecNormal, dSize / 2.0);
        mode->geometry().draw(&circle);
    }
    AcDbText::worldDraw(mode);
}

// An arrow pointing up at the text from 4.5 units above its alignment point.
void NyText::DrawTagLeader(AcGiWorldDraw* mode)
{
    const double dScale = GetUnitScale();
    AcDbLeader leader;
    leader.setDatabaseDefaults();
    leader.setDimasz(2.0 * dScale);
    leader.setDimscale(1.0);
    leader.enableArrowHead();
    leader.appendVertex(AcGePoint3d(0.0, 4.5 * dScale, 0.0));
    leader.appendVertex(AcGePoint3d::kOrigin);
    leader.transformBy(TextFrameMatrix());
    leader.setLayer(layer());
    mode->geometry().draw(&leader);
}

// Fourteen strokes 0.02 units apart make one bold bracket: a bar over the text as long as the
// number it reads plus 3 units each side, and a post down to the text's foot at its right end.
void NyText::DrawTagBracket(AcGiWorldDraw* mode)
{
    const AcGeMatrix3d frame = TextFrameMatrix();
    const NyString strText(textStringConst());
    const double dValue = LeadingDecimal(strText);
    const double dHeight = height();
    const double dScale = GetUnitScale();
    double dOffset = 0.02;
    for (int i = 0; i < 14; ++i, dOffset += 0.02) {
        const AcGePoint3d ptLeft(-dValue / 2.0 - 3.0 * dScale, dOffset * dScale, 0.0);
        const AcGePoint3d ptRight(dValue / 2.0 + (dOffset + 3.0) * dScale, dOffset * dScale, 0.0);
        AcDbLine bar(ptLeft, ptRight);
        AcDbLine post(ptRight, AcGePoint3d(ptRight.x, -dHeight, 0.0));
        for (AcDbLine* pStroke : {&bar, &post}) {
            pStroke->transformBy(frame);
            pStroke->setLayer(layer());
            mode->geometry().draw(pStroke);
        }
    }
}
