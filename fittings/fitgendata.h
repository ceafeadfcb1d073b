// SAFitGenData: the database object that carries a fitting's generation input (texts, sizes,
// one connection face and two links) for the design application.
#pragma once
#include "core/cvector.h"
#include "core/fitconnector.h"
#include "core/nylist.h"
#include "core/nystring.h"
#include "db/dbobject.h"
#include "module/rxmembers.h"

class SAFitGenData : public AcDbObject {
    NY_DECLARE_MEMBERS(SAFitGenData)

public:
    SAFitGenData();
    ~SAFitGenData() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    NyString m_strA;
    NyString m_strB;
    NyString m_strC;
    NyString m_strD;
    double m_dA;
    double m_dB;
    double m_dC;
    NyFitConnector m_conn;
    Adesk::Int32 m_iCount;
    NyTPtrDList<void> m_list; // not filed; elements belong to the design application
    NyString m_strShape;
    Adesk::Int32 m_iFlag;
    CVector m_vec[3];
    AcDbObjectId m_idA;
    AcDbObjectId m_idSpare;
    AcDbObjectId m_idB;
    Adesk::Int32 m_iCode;
    Adesk::Int32 m_iSpare[2];
};
