// The liner fitting entity: the shells that show a duct fitting's liner, drawn in the fitting's
// place. It follows transformations but offers no snap or grip points.
#pragma once
#include "core/nylist.h"
#include "core/nystring.h"
#include "db/dbentity.h"
#include "fittings/fitmesh.h"
#include "module/rxmembers.h"

class SALinerFitting : public AcDbEntity {
    NY_DECLARE_MEMBERS(SALinerFitting)

public:
    SALinerFitting();
    ~SALinerFitting() override;
    // Not copyable, because the destructor destroys the meshes and each must have one owner.
    SALinerFitting(const SALinerFitting&) = delete;
    SALinerFitting& operator=(const SALinerFitting&) = delete;

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    // Must read in the order dwgOutFields writes: version, mesh count, meshes, info, fittingId. A
    // base-class failure does not stop the reading, so an error can come back with the new
    // contents already in place.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                     const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                     AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                     const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                     AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds,
                                     const AcGeMatrix3d& insertionMat) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                     AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                     const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                     const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds,
                                     const AcGeMatrix3d& insertionMat) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

    // Deletes every mesh and empties the list.
    void ClearMeshes();

    NyTPtrDList<FitMesh> meshes; // elements owned
    NyString info;               // carried for the design application
    AcDbObjectId fittingId;      // the generic fitting this liner belongs to
};
