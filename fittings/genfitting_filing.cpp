// SAGenFitting: the drawing record, current and older versions.
//
// The reader stops at the first failure and reports it through the filer. The geometry and
// the attributes are read aside and only replace the fitting's once they were read whole, so
// a damaged record leaves no half-built list and no stray element; the host then keeps the
// record's bytes as they were.
#include <memory>

#include "core/filing.h"
#include "core/fileversion.h"
#include "fittings/genfitting.h"
#include "fittings/ownedlist.h"

namespace {

constexpr Adesk::Int32 kNewestVersion = 8;
// The last versions before the fields that came later: the axes, texts 1 to 3 with the second
// option flag, and the sequence number.
constexpr Adesk::Int32 kLastVersionWithoutAxes = 3;
constexpr Adesk::Int32 kLastVersionWithoutMoreTexts = 5;
constexpr Adesk::Int32 kLastVersionWithoutSequence = 6;

bool Ok(const AcDbDwgFiler* filer) { return filer->filerStatus() == Acad::eOk; }

// Writes an optional tag label: a flag, then its record when present.
void WriteOptionalTag(AcDbDwgFiler* filer, const SATagLabel* pTag)
{
    filer->writeInt32(pTag ? 1 : 0);
    if (pTag)
        pTag->dwgOutFields(filer);
}

// Reads an optional tag label into `pTag` (null before). A label that fails to read is not kept.
Acad::ErrorStatus ReadOptionalTag(AcDbDwgFiler* filer, SATagLabel*& pTag)
{
    Adesk::Int32 iFlag = 0;
    filer->readInt32(&iFlag);
    if (!Ok(filer) || iFlag != 1)
        return filer->filerStatus();
    std::unique_ptr<SATagLabel> pRead(new SATagLabel);
    pRead->dwgInFields(filer);
    if (Ok(filer))
        pTag = pRead.release();
    return filer->filerStatus();
}

// Steps 3 to 8 of the record: side tables, vanes, outline points, meshes and connectors.
Acad::ErrorStatus ReadGeometry(AcDbDwgFiler* filer, GenFitData& data)
{
    DwgReadRaw(filer, data.aptSide1);
    DwgReadRaw(filer, data.aptSide2);
    Adesk::Int32 iCount = 0;
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        FitVane vane;
        if (DwgReadRaw(filer, vane) != Acad::eOk || !Ok(filer))
            return DwgMarkDamaged(filer);
        data.AddVane(vane);
    }
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        CVector pt;
        if (DwgReadRaw(filer, pt) != Acad::eOk || !Ok(filer))
            return DwgMarkDamaged(filer);
        data.AddPoint(pt.x, pt.y);
    }
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        std::unique_ptr<FitMesh> pMesh(new FitMesh);
        if (pMesh->DwgIn(filer) != Acad::eOk || !Ok(filer))
            return DwgMarkDamaged(filer);
        InsertOwned(data.meshes, pMesh.release());
    }
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    // Read in place rather than copied: a copy would drop the filed status word, and the
    // record would not be written back as it was read.
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        std::unique_ptr<NyFitConnector> pConnector(new NyFitConnector);
        if (DwgReadRaw(filer, *pConnector) != Acad::eOk || !Ok(filer))
            return DwgMarkDamaged(filer);
        InsertOwned(data.connectors.list, pConnector.release());
    }
    return filer->filerStatus();
}

} // namespace

Acad::ErrorStatus SAGenFitting::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;

    const Adesk::Int32 iVersion = FileVersion();
    filer->writeInt32(iVersion);
    filer->writeDouble(m_dSize);
    DwgWriteRaw(filer, m_data.aptSide1);
    DwgWriteRaw(filer, m_data.aptSide2);

    filer->writeInt32(m_data.vanes.Entries());
    NyTPtrDListIterator<FitVane> itVane(m_data.vanes);
    while (const FitVane* pVane = itVane.Advance())
        DwgWriteRaw(filer, *pVane);

    filer->writeInt32(m_data.outlinePoints.Entries());
    NyTPtrDListIterator<CVector> itPoint(m_data.outlinePoints);
    while (const CVector* pPoint = itPoint.Advance())
        DwgWriteRaw(filer, *pPoint);

    filer->writeInt32(m_data.meshes.Entries());
    NyTPtrDListIterator<FitMesh> itMesh(m_data.meshes);
    while (const FitMesh* pMesh = itMesh.Advance())
        pMesh->DwgOut(filer);

    filer->writeInt32(m_data.connectors.Entries());
    NyTPtrDListIterator<NyFitConnector> itConnector(m_data.connectors.list);
    while (const NyFitConnector* pConnector = itConnector.Advance())
        DwgWriteRaw(filer, *pConnector);

    filer->writeDouble(m_dSize2);

    filer->writeInt32(m_attribs.Entries());
    NyTPtrDListIterator<FitAttribute> itAttrib(m_attribs);
    while (const FitAttribute* pAttrib = itAttrib.Advance())
        pAttrib->DwgOut(filer);

    // The table holds twenty labels; a count outside 0..20 set in memory is written as the
    // number of labels there can be.
    const Adesk::Int32 iTags = m_iTagCount < 0 ? 0 : (m_iTagCount > kMaxTags ? kMaxTags : m_iTagCount);
    filer->writeInt32(iTags);
    for (Adesk::Int32 i = 0; i < iTags; ++i)
        m_aTags[i].dwgOutFields(filer);

    DwgWriteRaw(filer, m_frame.FiledImage());
    WriteOptionalTag(filer, m_pTagA);
    WriteOptionalTag(filer, m_pTagB);
    DwgWriteString(filer, m_strFitName);
    DwgWriteString(filer, m_strText[4]);
    filer->writeSoftPointerId(m_idLink1);
    filer->writeSoftPointerId(m_idGroup);
    for (int i = 3; i >= 0; --i)
        DwgWriteRaw(filer, m_vecP[i]);
    filer->writeBool(m_bOpt[2]);
    filer->writeInt32(m_iOpt);
    DwgWriteString(filer, m_strText[5]);
    filer->writeSoftPointerId(m_idLink2);
    filer->writeSoftPointerId(m_idLink3);
    filer->writeInt32(m_aidLinks.length());
    for (int i = 0; i < m_aidLinks.length(); ++i)
        filer->writeSoftPointerId(m_aidLinks[i]);
    DwgWriteRaw(filer, m_ptBase);
    for (Adesk::Int32 iData : m_iData)
        filer->writeInt32(iData);
    DwgWriteString(filer, m_strNote);
    if (iVersion > kLastVersionWithoutAxes) {
        DwgWriteRaw(filer, m_vecAxisX);
        DwgWriteRaw(filer, m_vecAxisY);
        DwgWriteRaw(filer, m_vecAxisZ);
    }
    if (iVersion > kLastVersionWithoutMoreTexts) {
        DwgWriteString(filer, m_strText[1]);
        DwgWriteString(filer, m_strText[2]);
        DwgWriteString(filer, m_strText[3]);
        filer->writeBool(m_bOpt2);
    }
    if (iVersion > kLastVersionWithoutSequence)
        filer->writeInt32(m_iSeq);
    return filer->filerStatus();
}

Acad::ErrorStatus SAGenFitting::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;

    Adesk::Int32 iVersion = 0;
    const Acad::ErrorStatus esVersion = DwgReadVersion(filer, iVersion, kNewestVersion);
    if (esVersion != Acad::eOk)
        return esVersion;

    filer->readDouble(&m_dSize);
    GenFitData fresh;
    if (ReadGeometry(filer, fresh) != Acad::eOk)
        return filer->filerStatus();
    filer->readDouble(&m_dSize2);

    OwnedListGuard<FitAttribute> attribs;
    if (!Ok(filer) || DwgInAttributeList(filer, attribs.list) != Acad::eOk)
        return filer->filerStatus();
    ClearAttributes();
    m_attribs.TakeAll(attribs.list);

    // The table has room for twenty labels and this module never writes more; a larger
    // count is a damaged record.
    m_iTagCount = 0;
    Adesk::Int32 iTags = 0;
    if (DwgReadCount(filer, iTags, kMaxTags) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iTags; ++i) {
        m_aTags[i].dwgInFields(filer);
        if (!Ok(filer))
            return filer->filerStatus();
        ++m_iTagCount;
    }

    FitFrame frame;
    DwgReadRaw(filer, frame);
    if (!Ok(filer))
        return filer->filerStatus();

    delete m_pTagA;
    m_pTagA = nullptr;
    delete m_pTagB;
    m_pTagB = nullptr;
    if (ReadOptionalTag(filer, m_pTagA) != Acad::eOk || ReadOptionalTag(filer, m_pTagB) != Acad::eOk)
        return filer->filerStatus();

    m_strFitName = "";
    for (NyString& strText : m_strText)
        strText = "";
    m_strNote = "";
    DwgReadString(filer, m_strFitName);
    DwgReadString(filer, m_strText[4]);
    filer->readSoftPointerId(&m_idLink1);
    filer->readSoftPointerId(&m_idGroup);
    if (!Ok(filer))
        return filer->filerStatus();
    // Moved rather than assigned: an assignment's copies would drop the connectors' filed
    // status words, and `kind` is not part of the record.
    m_data.TakeGeometryFrom(fresh);
    m_frame.TakePlacement(frame);

    for (int i = 3; i >= 0; --i)
        DwgReadRaw(filer, m_vecP[i]);
    filer->readBool(&m_bOpt[2]);
    filer->readInt32(&m_iOpt);
    DwgReadString(filer, m_strText[5]);
    filer->readSoftPointerId(&m_idLink2);
    filer->readSoftPointerId(&m_idLink3);
    if (!Ok(filer))
        return filer->filerStatus();

    while (!m_aidLinks.isEmpty())
        m_aidLinks.removeLast();
    Adesk::Int32 iLinks = 0;
    if (DwgReadCount(filer, iLinks) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iLinks; ++i) {
        AcDbObjectId id;
        filer->readSoftPointerId(&id);
        if (!Ok(filer))
            return filer->filerStatus();
        m_aidLinks.append(id);
    }

    DwgReadRaw(filer, m_ptBase);
    for (Adesk::Int32& iData : m_iData)
        filer->readInt32(&iData);
    DwgReadString(filer, m_strNote);
    if (!Ok(filer))
        return filer->filerStatus();

    if (iVersion > kLastVersionWithoutAxes) {
        DwgReadRaw(filer, m_vecAxisX);
        DwgReadRaw(filer, m_vecAxisY);
        DwgReadRaw(filer, m_vecAxisZ);
    } else if (const NyFitConnector* pFirst = GetConnector1()) {
        // Older records kept no axes: they are the first connection's frame, turned round.
        NyFitConnector turned(*pFirst);
        turned.Reverse();
        m_vecAxisX = turned.widthDir;
        m_vecAxisY = turned.dir;
        m_vecAxisZ = turned.depthDir;
    }
    if (iVersion > kLastVersionWithoutMoreTexts) {
        DwgReadString(filer, m_strText[1]);
        DwgReadString(filer, m_strText[2]);
        DwgReadString(filer, m_strText[3]);
        filer->readBool(&m_bOpt2);
    }
    if (iVersion > kLastVersionWithoutSequence)
        filer->readInt32(&m_iSeq);
    return filer->filerStatus();
}
