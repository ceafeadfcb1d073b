// The elevation zone: a lightweight polyline outlining an area of the plan at its elevation,
// drawn with walls rising from every segment by the zone height.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class NyElevZone : public AcDbPolyline {
    NY_DECLARE_MEMBERS(NyElevZone)

public:
    NyElevZone();
    ~NyElevZone() override;

    // In the order of the host's slots (elevzone_draw.cpp for display and editor answers).
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    void viewportDraw(AcGiViewportDraw* mode) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Adesk::Boolean isPlanar() const override;
    // Wall corners for the end, node and near modes; nothing for any other mode. Both marker
    // forms answer alike, so the polyline's own snaps never show through.
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                     const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                     AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    using AcDbPolyline::getOsnapPoints;
    Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                    const AcGeVector3d& curViewDir, const int bitflags) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                       const int bitflags) override;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // The general entity data and the height (not the polyline's vertex list).
    void list() const override;
    // The walls alone in colour 252, kept for viewers without this module.
    void saveAs(AcGiWorldDraw* mode, AcDb::SaveType st) override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getSpline(AcDbSpline*& spline) const override;

    double height = 0.0; // zone height, added along world z to the outline
    AcGePoint3d point;   // carried for the design application, not filed
    bool flag = false;   // a transient mark of the design application, not filed

private:
    // One wall per line or arc segment (zone walls of worldDraw and saveAs).
    void DrawWalls(AcGiWorldDraw* mode) const;
    void AppendWallCorners(AcGePoint3dArray& snapPoints) const;
};
