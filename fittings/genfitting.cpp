// SAGenFitting: the record in memory and its own virtual operations.
#include "fittings/genfitting.h"

// Sets up and tears down a generic fitting in memory and answers lookups in it. Both GetAttribute
// forms search through FindAttribute, and the connector getters hand out pointers into m_data's
// list, so those pointers last only as long as the elements there.
NY_DEFINE_MEMBERS(SAGenFitting, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAGenFitting::SAGenFitting()
    : m_dSize(1.0), m_dSize2(0.0), m_bNoSnap(false), m_iData{0, 0, 0, 0}, m_pTagB(nullptr), m_pTagA(nullptr),
      m_iTagCount(0), m_iSeq(-1), m_bTemp(false), m_aidLinks(0, 8), m_strFitName(""), m_bOpt{true, false, true},
      m_iOpt(0), m_bOpt2(false), m_bSpare(false)
{
}

SAGenFitting::~SAGenFitting()
{
    ClearAttributes();
    // Both labels start null and are owned by the fitting; deleting a null pointer does nothing.
    delete m_pTagA;
    delete m_pTagB;
}

void SAGenFitting::ClearAttributes() { m_attribs.ClearAndDestroy(); }

const FitAttribute* SAGenFitting::FindAttribute(const char* pszName) const
{
    NyTPtrDListIterator<FitAttribute> it(m_attribs);
    while (const FitAttribute* pAttrib = it.Advance())
        if (pAttrib->name == pszName)
            return pAttrib;
    return nullptr;
}

bool SAGenFitting::GetAttribute(const char* pszName, NyString& strValue)
{
    assertReadEnabled();
    const FitAttribute* pAttrib = FindAttribute(pszName);
    // On a miss strValue keeps what the caller had in it, so the result must be tested first.
    if (!pAttrib)
        return false;
    strValue = pAttrib->value;
    return true;
}

bool SAGenFitting::GetAttribute(const char* pszName, NyString& strValue, bool& bFlag)
{
    assertReadEnabled();
    const FitAttribute* pAttrib = FindAttribute(pszName);
    if (!pAttrib)
        return false;
    strValue = pAttrib->value;
    bFlag = pAttrib->flagA;
    return true;
}

NyFitConnector* SAGenFitting::GetConnector2()
{
    assertReadEnabled();
    // The list counts from 0, so the second connector is entry 1; a fitting with one connector
    // answers null.
    return m_data.connectors.Entries() >= 2 ? m_data.connectors.list[1] : nullptr;
}

NyFitConnector* SAGenFitting::GetConnector1()
{
    assertReadEnabled();
    return m_data.connectors.Entries() >= 1 ? m_data.connectors.list[0] : nullptr;
}
