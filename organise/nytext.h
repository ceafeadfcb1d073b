// NyText: a tag text placed next to ductwork, drawn in an outline bubble, with a leader arrow,
// or as a bold bracket as long as the number it reads, by its display kind.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class NyText : public AcDbText {
    NY_DECLARE_MEMBERS(NyText)

public:
    // The display kinds the design application gives a tag; any other value draws the text
    // alone, by layer.
    enum DisplayKind : Adesk::Int32 { kBubble = 1, kHidden = 2, kLeader = 5, kBracket = 6 };
    // The outlines of a bubble (theCadOptions.tagShape); any other value draws a circle.
    enum TagShape : int { kEllipse = 0, kSlot = 2 };

    NyText();
    ~NyText() override;

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbText::getGripPoints;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // The tag's frame: the alignment point, up = normal x (cos r, sin r, 0) for the rotation r,
    // and the normal. Outlines are laid out with x along up x normal and y along up.
    void GetTextFrame(AcGePoint3d& ptOrigin, AcGeVector3d& vecUp, AcGeVector3d& vecNormal) const;

    // Carried for the design application.
    Adesk::Int32 extra;
    Adesk::Int32 displayKind;
    AcDbObjectId linkId;

private:
    // Not empty, "0" or "TAG".
    bool IsShowable() const;
    // From frame coordinates to the world.
    AcGeMatrix3d TextFrameMatrix() const;
    void DrawTagBubble(AcGiWorldDraw* mode);
    void DrawTagLeader(AcGiWorldDraw* mode);
    void DrawTagBracket(AcGiWorldDraw* mode);
};
