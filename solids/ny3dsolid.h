// The solid entity linked to a generic fitting: its record, filing, editor answers and the
// construction operations that the design application calls through its own virtual slots.
#pragma once
#include "brep/dbsol3d.h"
#include "db/dbid.h"
#include "ge/gemat3d.h"
#include "ge/gepnt2d.h"
#include "module/rxmembers.h"

class Ny3DSolid : public AcDb3dSolid {
    NY_DECLARE_MEMBERS(Ny3DSolid)

public:
    Ny3DSolid();
    ~Ny3DSolid() override;

    AcRxObject* clone() const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clonedObject, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = true) const override;
    void highlight(Adesk::GsMarker subId = 0, Adesk::Boolean highlightAll = false) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                     const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                     AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
    using AcDbEntity::getOsnapPoints;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    using AcDbEntity::moveGripPointsAt;
    Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const override;
    AcDbEntity* cloneMeForDragging() override;

    // Own operations: their order is the call layout other modules are compiled against.
    virtual Acad::ErrorStatus ReservedHook1(Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                                            Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                                            Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32,
                                            Adesk::Int32, Adesk::Int32, Adesk::Int32);
    virtual Acad::ErrorStatus ReservedHook2(Adesk::Int32, Adesk::Int32, Adesk::Int32, Adesk::Int32);
    // Sweeps a circle of `dDiameter` (in the x-z plane at the origin) along the open path
    // through the points, then places this solid with `xform`.
    virtual Acad::ErrorStatus SweepRoundProfile(double dDiameter, Adesk::Int32 iUnused, const AcGeMatrix3d& xform,
                                                const AcGePoint2d* pPoints, Adesk::Int32 iCount);
    // Adds two fixed sample splines to model space; the arguments are only checked.
    virtual Acad::ErrorStatus DrawSubdividedSplines(double dDiameter, Adesk::Int32 iUnused, const AcGeMatrix3d& xform,
                                                    const AcGePoint2d* pPoints, Adesk::Int32 iCount);
    // Adds a ribbed tube along the smoothed path through the points to model space.
    virtual Acad::ErrorStatus BuildCorrugatedSolid(const AcGePoint2d* pPoints, Adesk::Int32 iCount);
    // Adds a fixed sample of ribbed tube to model space; the arguments are only checked.
    virtual Acad::ErrorStatus BuildRingSample(double dDiameter, Adesk::Int32 iUnused, const AcGeMatrix3d& xform,
                                              const AcGePoint2d* pPoints, Adesk::Int32 iCount);
    // This record's own transformBy (a grip move's fitting logic included).
    virtual Acad::ErrorStatus ApplyTransform(const AcGeMatrix3d& xform);
    // The base entity's transform alone: the fitting is never touched.
    virtual Acad::ErrorStatus ApplyBaseTransform(const AcGeMatrix3d& xform);

    // Revolves the closed polyline `idProfile` (in model space) about the axis into a new solid
    // that is not in the database (the caller owns it), and deletes the profile from the
    // drawing. Failures leave the solid empty.
    static AcDb3dSolid* RevolveProfile(AcGeVector3d vecAxisDir, AcGePoint3d ptAxis, AcDbObjectId idProfile,
                                       double dAngle);

    // The generic fitting this solid shows; set by the design application and by reading.
    AcDbObjectId fittingId;
    // Set by a grip move outside dragging; consumed by the transform that follows it.
    Adesk::Int32 gripMoved;
    // Non-zero: a grip move moves the solid without its fitting.
    Adesk::Int32 holdFitting;
    // Kept for the design application; this module neither fills nor files it.
    AcGePoint3dArray pointList;
    Adesk::Int32 spareWord;
};
