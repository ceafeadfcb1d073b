// The utility item solid: a placed piece of equipment drawn as its solid body, carrying the
// equipment's item records, named attributes, placement and reference points.
#pragma once
#include "brep/dbsol3d.h"
#include "core/nylist.h"
#include "core/saitem.h"
#include "fittings/fitattribute.h"
#include "module/rxmembers.h"

class SAUtilityItem : public AcDb3dSolid {
    NY_DECLARE_MEMBERS(SAUtilityItem)

public:
    // Records of a newer writer are kept by the host as they are.
    static constexpr Adesk::Int32 kNewestVersion = 8;

    SAUtilityItem();
    ~SAUtilityItem() override;
    SAUtilityItem(const SAUtilityItem&) = delete;
    SAUtilityItem& operator=(const SAUtilityItem&) = delete;

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // The meaning of these fields belongs to the design application; the ids are never set here.
    Adesk::Int32 kind;
    SAItem item;
    AcDbObjectId groupId;
    AcDbObjectId linkId;
    Adesk::Int32 value1;
    NyTPtrDList<FitAttribute> attributes; // elements owned
    AcGeMatrix3d xform;
    AcGePoint3d point1;
    AcGePoint3d point2;
    AcGePoint3d point3;
    AcGePoint3d point4;
    AcGePoint3d point5;
    NyTPtrDList<SAItem> items; // elements owned
    Adesk::Int32 value2;
    Adesk::Int32 value3;
    double real1;
    double real2;
    double real3;
    double real4;
};
