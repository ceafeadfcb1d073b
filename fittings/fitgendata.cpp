// SAFitGenData: defaults and record.
#include "fittings/fitgendata.h"

#include "core/filing.h"
#include "core/fileversion.h"

NY_DEFINE_MEMBERS(SAFitGenData, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAFitGenData::SAFitGenData()
    : m_strA(""), m_strC(""), m_dA(12.0), m_dB(12.0), m_dC(0.0), m_iCount(1), m_strShape("S"), m_iFlag(0),
      m_iCode(999), m_iSpare{0, 0}
{
}

SAFitGenData::~SAFitGenData() = default;

// The base class's status is not checked: a failure stays in the filer and is what the record
// answers at the end.
Acad::ErrorStatus SAFitGenData::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    // dwgInFields reads these items in exactly this order, so a change must be made in both.
    // Members not written here, such as m_strShape, m_iCode and m_vec, keep what the object held
    // when a record is read.
    filer->writeInt32(FileVersion());
    DwgWriteString(filer, m_strA);
    DwgWriteString(filer, m_strB);
    DwgWriteString(filer, m_strC);
    filer->writeDouble(m_dA);
    filer->writeDouble(m_dB);
    filer->writeDouble(m_dC);
    DwgWriteRaw(filer, m_conn);
    filer->writeSoftPointerId(m_idA);
    filer->writeInt32(m_iCount);
    // The second link follows the count and does not stand beside the first.
    filer->writeSoftPointerId(m_idB);
    DwgWriteString(filer, m_strD);
    return filer->filerStatus();
}

Acad::ErrorStatus SAFitGenData::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    // The texts are emptied first, so a read that stops early does not leave the previous record's
    // texts behind. The numbers and links are not reset.
    m_strA = "";
    m_strB = "";
    m_strC = "";
    m_strD = "";
    DwgReadString(filer, m_strA);
    DwgReadString(filer, m_strB);
    DwgReadString(filer, m_strC);
    filer->readDouble(&m_dA);
    filer->readDouble(&m_dB);
    filer->readDouble(&m_dC);
    DwgReadRaw(filer, m_conn);
    filer->readSoftPointerId(&m_idA);
    filer->readInt32(&m_iCount);
    filer->readSoftPointerId(&m_idB);
    DwgReadString(filer, m_strD);
    // Fields are read straight into the members without checks between them, so after a failure
    // the object may hold a mixture of new and earlier values.
    return filer->filerStatus();
}
