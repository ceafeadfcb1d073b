// TorvaDuct: a run of rectangular duct drawn in plan as full-length sections, optionally ending
// in a partial section, with up to two elbows between straight legs. The record keeps the
// run's placement; a display lays the run out from it, or draws the last layout again while
// the run holds the values that layout left.
#pragma once
#include "db/dbentity.h"
#include "ductrun/ductlastlayout.h"
#include "ductrun/ductoutlines.h"
#include "module/rxmembers.h"

class AcGiWorldDraw;

// The duct-run code's own pi and right angle; turn angles are compared with them exactly.
constexpr double kDuctPi = 3.14159265359;
constexpr double kDuctRightAngle = 1.570796326795;

class TorvaDuct : public AcDbEntity {
    NY_DECLARE_MEMBERS(TorvaDuct)

public:
    static constexpr Adesk::UInt32 kRecordVersion = 2;
    static constexpr int kMaxSections = DuctSectionOutlines::kSections;

    TorvaDuct();
    ~TorvaDuct() override;

    // Host operations in the class's slot order; it adds no virtual operations of its own.
    // Lays the run out and draws it, or draws its last layout (torvaduct_draw.cpp); always kTrue.
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    // The record (torvaduct_filing.cpp).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // Editor answers (torvaduct_edit.cpp).
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                    const AcGeVector3d& curViewDir, const int bitflags) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                       const int bitflags) override;
    void list() const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

    // Straight legs (torvaduct_layout.cpp). Outlines of leg k: n full sections from P towards Q
    // and, with partial sections on, the rest up to Q; n of 0 or less is one piece from P to Q.
    void layoutSections(Adesk::Int32 n, AcGePoint3d P, AcGePoint3d Q, Adesk::Int32 k);
    // Sections and end point of a straight run aimed at Q.
    void fitStraightRun(AcGePoint3d P, AcGePoint3d Q);
    // Full sections of a leg of length dLeg in front of an elbow that takes dTaken of it, and
    // the leftover for the throat; a leftover below the minimum throat costs one section.
    Adesk::Int32 countBeforeElbow(double dLeg, double dTaken, double& dLeftover) const;

    // Turns (torvaduct_layout.cpp). The placing steps set the corner and the end point from the
    // picked point C; false, changing nothing, when C gives no corner (it lies off the plane of
    // the first leg, or d has no direction).
    bool placeOneTurn(AcGePoint3d P, AcGePoint3d C, AcGeVector3d d, double a);
    bool placeTwoTurns(AcGePoint3d P, AcGePoint3d C, AcGeVector3d d, double a);
    void layoutOneTurn(AcGePoint3d P, AcGePoint3d K, AcGePoint3d Q);
    void layoutTwoTurns(AcGePoint3d P, AcGePoint3d K, AcGePoint3d Q);
    // Centre-line radius of the run's elbow type (0 for a type without one).
    double elbowRadius() const;

    // Drawing (torvaduct_draw.cpp).
    void drawElbow(AcGiWorldDraw* mode, AcGePoint3d S, AcGePoint3d K, AcGePoint3d E, Adesk::Int32 iType,
                   Adesk::Int32 i) const;
    void drawLeg(AcGiWorldDraw* mode, Adesk::Int32 k) const;
    void drawPath(AcGiWorldDraw* mode) const;
    // The display's two ways: the run laid out step by step, each piece drawn as it is laid out
    // and kept in m_lastLayout; or the pieces m_lastLayout kept, drawn again.
    void layOutAndDraw(AcGiWorldDraw* mode);
    void drawLastLayout(AcGiWorldDraw* mode) const;

    // Whether the filed values define a layout: a positive finite section length, a finite
    // width, a known run type and, for turns, a known elbow type and a turn angle strictly
    // between 0 and pi. A run that does not is drawn without layout and keeps its record.
    bool hasDefinedLayout() const;

    double m_dTotalLength;
    double m_dDuctLength;
    double m_dDuctWidth;
    Adesk::Int32 m_iSections;
    AcGePoint3d m_ptStart;
    AcGePoint3d m_ptEnd;
    Adesk::Boolean m_bPartialSection;
    Adesk::Int32 m_iRunType;
    AcGePoint3d m_ptLeg2Start;
    AcGePoint3d m_ptLeg3Start;
    AcGePoint3d m_ptLeg2End;
    AcGePoint3d m_ptLeg3End;
    AcGePoint3d m_ptCorner;
    AcGePoint3d m_ptCursor;
    DuctElbowPoints m_ptElbow;
    Adesk::Int32 m_iActiveLeg;
    double m_dTurnAngle;
    double m_dTangentLen;
    double m_dThroatIn;
    double m_dThroatOut;
    double m_dMaxThroat;
    double m_dMinThroat;
    AcGeDoubleArray m_adThroatIn;
    AcGeDoubleArray m_adThroatOut;
    AcGeDoubleArray m_adSpare;
    double m_dCornerGap;
    double m_dRise;
    double m_dFixedLeg1;
    double m_dFixedLeg2;
    bool m_bFixLeg1;
    bool m_bFixLeg2;
    Adesk::Int32 m_iSections2;
    Adesk::Int32 m_iSections3;
    Adesk::Int32 m_iElbowType;
    Adesk::Int32 m_iLegCount;
    Adesk::Int32 m_iTurnCount;
    AcDbIntArray m_aiSections;
    AcDbIntArray m_aiElbowType;
    AcGePoint3dArray m_aptPath;
    Adesk::Boolean m_bSkipStartElbow;
    AcGeVector3d m_vecDirection;
    DuctSectionOutlines m_ptSection;
    // Not a member of the record: what the last layout drew and the values it left.
    DuctLastLayout m_lastLayout;
};
