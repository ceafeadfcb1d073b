// Drawing text styles: loading from a text style record, and the box a text takes.
#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "gi/giprimgeom.h"

std::u16string hostDisplayText(const ACHAR* text, int length, bool raw)
{
    std::u16string in;
    if (text != nullptr) {
        if (length < 0)
            in = text;
        else
            for (int i = 0; i < length && text[i] != 0; ++i)
                in.push_back(text[i]);
    }
    if (raw)
        return in;
    std::u16string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'%' && i + 2 < in.size() && in[i + 1] == u'%') {
            const char16_t code = in[i + 2];
            switch (code) {
            case u'd':
            case u'D':
                out.push_back(u'\u00B0');
                i += 2;
                continue;
            case u'p':
            case u'P':
                out.push_back(u'\u00B1');
                i += 2;
                continue;
            case u'c':
            case u'C':
                out.push_back(u'\u2300');
                i += 2;
                continue;
            case u'%':
                out.push_back(u'%');
                i += 2;
                continue;
            case u'o':
            case u'O':
            case u'u':
            case u'U':
                i += 2;
                continue;
            default:
                break;
            }
        }
        out.push_back(in[i]);
    }
    return out;
}

void AcGiTextStyle::setFileName(const ACHAR* name) { m_fileName = name != nullptr ? name : u""; }

void AcGiTextStyle::setStyleName(const ACHAR* name) { m_styleName = name != nullptr ? name : u""; }

AcGePoint2d AcGiTextStyle::extents(const ACHAR* text, bool /*penups*/, int len, bool raw, AcGiWorldDraw* /*ctxt*/) const
{
    const std::u16string shown = hostDisplayText(text, len, raw);
    return AcGePoint2d(double(shown.size()) * 0.6 * m_dSize * m_dXScale, m_dSize);
}

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& giStyle, const AcDbObjectId& textStyleId)
{
    AcDbTextStyleTableRecord* record = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(record, textStyleId, AcDb::kForRead);
    // The style is still untouched when the open fails.
    if (es != Acad::eOk)
        return es;
    giStyle.setTextSize(record->textSize());
    giStyle.setXScale(record->xScale());
    giStyle.setObliquingAngle(record->obliquingAngle());
    giStyle.setFileName(record->fileName());
    giStyle.setStyleName(record->name());
    record->close();
    return Acad::eOk;
}

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& giStyle, const ACHAR* textStyleName)
{
    if (textStyleName == nullptr)
        return Acad::eInvalidInput;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr)
        return Acad::eNoDatabase;
    AcDbObjectId styleId;
    const Acad::ErrorStatus es = acdbGetTextStyleId(db, textStyleName, styleId);
    if (es != Acad::eOk)
        return es;
    return fromAcDbTextStyle(giStyle, styleId);
}
