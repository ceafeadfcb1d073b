// SAGenFitting: the generic duct fitting. Holds the geometry the design application computed
// (shells, vanes, outline, connection faces), named attributes, tag labels, links and carried
// values, and keeps them in its drawing record.
#pragma once
#include "core/cvector.h"
#include "core/fitconnector.h"
#include "core/nylist.h"
#include "core/nystring.h"
#include "fittings/fitattribute.h"
#include "fittings/fitting.h"
#include "fittings/genfitdata.h"
#include "module/rxmembers.h"
#include "organise/taglabel.h"

class CCad3DBase;

class SAGenFitting : public SAFitting {
    NY_DECLARE_MEMBERS(SAGenFitting)

public:
    static constexpr int kMaxTags = 20;

    SAGenFitting();
    ~SAGenFitting() override;

    // The record: the base entity's fields, then the fitting's own (see genfitting_filing.cpp).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // Display (genfitting_draw.cpp): shells unless a linked solid shows them, then vanes.
    // True when the fitting has a connector, so the vane step ran.
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

    // Editor answers (genfitting_edit.cpp), all from the connection faces.
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                    AcDbIntArray& geomIds) const override;
    using AcDbEntity::getGripPoints;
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
    void list() const override;
    // Moves everything the display and the editor answers use; carried values stay.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

    // getGripPoints with the catalogue and shape questions put to `cadModule`.
    Acad::ErrorStatus GetGripPointsOf(CCad3DBase& cadModule, AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                      AcDbIntArray& geomIds) const;

    // Own virtual operations after SAFitting::TypeCode; their order is an interface other
    // modules are compiled against.
    // The value of the first attribute, from the front, whose name is `pszName`.
    virtual bool GetAttribute(const char* pszName, NyString& strValue);
    // As above, and the attribute's flagA.
    virtual bool GetAttribute(const char* pszName, NyString& strValue, bool& bFlag);
    // Connectors of the geometry (owned by the fitting), or null when there are too few.
    virtual NyFitConnector* GetConnector2();
    virtual NyFitConnector* GetConnector1();

    // Deletes the attribute records and empties the list.
    void ClearAttributes();

    GenFitData m_data;
    double m_dSize;
    double m_dSize2;
    bool m_bNoSnap;
    Adesk::Int32 m_iData[4];
    NyString m_strNote;
    SATagLabel* m_pTagB;
    SATagLabel* m_pTagA;
    SATagLabel m_aTags[kMaxTags]; // embedded, not database-resident
    Adesk::Int32 m_iTagCount;     // used entries of m_aTags, 0 to 20
    Adesk::Int32 m_iSeq;
    bool m_bTemp;
    AcDbObjectId m_idLink1;
    AcDbObjectId m_idGroup;
    AcDbObjectId m_idLink2;
    AcDbObjectIdArray m_aidLinks;
    AcDbObjectId m_idLink3;
    CVector m_ptBase;
    CVector m_vecAxisX;
    CVector m_vecAxisY;
    CVector m_vecAxisZ;
    NyTPtrDList<FitAttribute> m_attribs;
    NyString m_strFitName;
    NyString m_strText[6]; // numbered 1 to 5; entry 0 is not used
    bool m_bOpt[3];
    Adesk::Int32 m_iOpt;
    bool m_bOpt2;
    AcDbObjectId m_aidSpare[50];
    AcGeMatrix3d m_xform;
    AcGePoint3d m_aptSpare[2];
    CVector m_vecP[4];
    bool m_bSpare;

private:
    // The snap points of every form of getOsnapPoints.
    void AppendSnapPoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& snapPoints) const;
    const FitAttribute* FindAttribute(const char* pszName) const;
};
