// The design application's records of run settings and their dictionary.
#include "designapp/runsettings.h"

#include <string>

#include "db/dbdict.h"

NY_DEFINE_MEMBERS(DesignRunSettings, ACRX_T("AcDbObject"), ACRX_T("DESIGNRUNSETTINGS"), kNyProxyAllButCloning)

namespace {

// Records are written with this version first; a newer one is kept as a proxy.
constexpr Adesk::UInt32 kRunSettingsVersion = 1;

// The design application's dictionary, made when `bCreate` and absent; open for write, or null.
AcDbDictionary* OpenRunsDictionary(AcDbDatabase* db, bool bCreate)
{
    AcDbDictionary* pNamed = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(pNamed, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbObject* pEntry = nullptr;
    AcDbDictionary* pRuns = nullptr;
    if (pNamed->getAt(DESIGN_RUNS_DICTIONARY, pEntry, AcDb::kForWrite) == Acad::eOk) {
        pRuns = AcDbDictionary::cast(pEntry);
        if (pRuns == nullptr)
            pEntry->close();
    } else if (bCreate) {
        pRuns = new AcDbDictionary;
        AcDbObjectId id;
        if (pNamed->setAt(DESIGN_RUNS_DICTIONARY, pRuns, id) != Acad::eOk) {
            delete pRuns;
            pRuns = nullptr;
        }
    }
    pNamed->close();
    return pRuns;
}

} // namespace

DesignRunSettings::DesignRunSettings() = default;
DesignRunSettings::~DesignRunSettings() = default;

Acad::ErrorStatus DesignRunSettings::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
        return es;
    filer->writeUInt32(kRunSettingsVersion);
    filer->writeSoftPointerId(idRun);
    filer->writeInt32(iElbowType);
    filer->writeDouble(dRise);
    filer->writeBool(bFixLeg1);
    filer->writeDouble(dFixedLeg1);
    filer->writeBool(bFixLeg2);
    filer->writeDouble(dFixedLeg2);
    return filer->filerStatus();
}

Acad::ErrorStatus DesignRunSettings::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
        return es;
    Adesk::UInt32 uVersion = 0;
    if (Acad::ErrorStatus es = filer->readUInt32(&uVersion); es != Acad::eOk)
        return es;
    if (uVersion > kRunSettingsVersion)
        return Acad::eMakeMeProxy;
    filer->readSoftPointerId(&idRun);
    filer->readInt32(&iElbowType);
    filer->readDouble(&dRise);
    filer->readBool(&bFixLeg1);
    filer->readDouble(&dFixedLeg1);
    filer->readBool(&bFixLeg2);
    filer->readDouble(&dFixedLeg2);
    return filer->filerStatus();
}

void DesignRunSettings::TakeFrom(const TorvaDuct& run)
{
    assertWriteEnabled();
    idRun = run.objectId();
    iElbowType = run.m_iElbowType;
    dRise = run.m_dRise;
    bFixLeg1 = run.m_bFixLeg1;
    dFixedLeg1 = run.m_dFixedLeg1;
    bFixLeg2 = run.m_bFixLeg2;
    dFixedLeg2 = run.m_dFixedLeg2;
}

void DesignRunSettings::GiveTo(TorvaDuct& run) const
{
    assertReadEnabled();
    run.m_iElbowType = iElbowType;
    run.m_dRise = dRise;
    run.m_bFixLeg1 = bFixLeg1;
    run.m_dFixedLeg1 = dFixedLeg1;
    run.m_bFixLeg2 = bFixLeg2;
    run.m_dFixedLeg2 = dFixedLeg2;
}

Acad::ErrorStatus KeepRunSettings(AcDbDatabase* db, const TorvaDuct& run)
{
    AcDbDictionary* pRuns = OpenRunsDictionary(db, true);
    if (pRuns == nullptr)
        return Acad::eNotApplicable;
    const std::string strHandle = run.objectId().handle().asHex();
    const std::u16string strKey(strHandle.begin(), strHandle.end());
    AcDbObject* pEntry = nullptr;
    Acad::ErrorStatus es = pRuns->getAt(strKey.c_str(), pEntry, AcDb::kForWrite);
    if (es == Acad::eOk) {
        DesignRunSettings* pSettings = DesignRunSettings::cast(pEntry);
        if (pSettings != nullptr)
            pSettings->TakeFrom(run);
        pEntry->close();
        pRuns->close();
        return pSettings != nullptr ? Acad::eOk : Acad::eWrongObjectType;
    }
    auto* pSettings = new DesignRunSettings;
    pSettings->TakeFrom(run);
    AcDbObjectId id;
    es = pRuns->setAt(strKey.c_str(), pSettings, id);
    pRuns->close();
    if (es != Acad::eOk) {
        delete pSettings;
        return es;
    }
    return pSettings->close();
}

void ApplyRunSettings()
{
    AcDbDictionary* pRuns = OpenRunsDictionary(acdbHostApplicationServices()->workingDatabase(), false);
    if (pRuns == nullptr)
        return;
    AcDbDictionaryIterator* pIter = pRuns->newIterator();
    for (; pIter != nullptr && !pIter->done(); pIter->next()) {
        AcDbObject* pEntry = nullptr;
        if (pIter->getObject(pEntry, AcDb::kForRead) != Acad::eOk)
            continue;
        if (const DesignRunSettings* pSettings = DesignRunSettings::cast(pEntry)) {
            AcDbObject* pObject = nullptr;
            if (acdbOpenAcDbObject(pObject, pSettings->idRun, AcDb::kForWrite) == Acad::eOk) {
                if (TorvaDuct* pRun = TorvaDuct::cast(pObject))
                    pSettings->GiveTo(*pRun);
                pObject->close();
            }
        }
        pEntry->close();
    }
    delete pIter;
    pRuns->close();
}
