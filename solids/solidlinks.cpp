// Whether a group holds a linked solid, and whether a fitting type is round.
#include "solids/solidlinks.h"

#include <cctype>

#include "core/nystring.h"
#include "db/dbdatabase.h"
#include "db/dbgroup.h"
#include "hostapi/cad3dbase.h"
#include "solids/ny3dsolid.h"

// Answers two separate questions: whether a group contains a linked solid, and whether a fitting
// is round. The second filters by type, asks the CAD module for the shape's name and compares that
// with "Round", ignoring case.
bool GroupHasSolid(AcDbObjectId idGroup)
{
    AcDbGroup* pGroup = nullptr;
    if (acdbOpenObject(pGroup, idGroup, AcDb::kForRead) != Acad::eOk)
        return false;
    bool bHasSolid = false;
    AcDbGroupIterator* pIter = pGroup->newIterator();
    // The search ends at the first match. A member that cannot be opened is skipped, and continue
    // still advances the iterator.
    for (; pIter != nullptr && !pIter->done() && !bHasSolid; pIter->next()) {
        AcDbObject* pMember = nullptr;
        if (pIter->getObject(pMember, AcDb::kForRead) != Acad::eOk)
            continue;
        bHasSolid = pMember->isKindOf(Ny3DSolid::desc());
        pMember->close();
    }
    delete pIter;
    pGroup->close();
    return bHasSolid;
}

namespace {
// The fitting types whose shape the CAD module can name round.
bool MayBeRound(Adesk::Int32 iFitType)
{
    switch (iFitType) {
    case 52:
    case 60:
    case 100:
    case 174:
    case 191:
    case 192:
    case 215:
    case 216:
        return true;
    default:
        return false;
    }
}

bool EqualsIgnoringCase(const char* pszText, const char* pszOther)
{
    for (; *pszText != '\0' && *pszOther != '\0'; ++pszText, ++pszOther) {
        // std::tolower is undefined for negative values other than EOF, so a plain char must be
        // made unsigned first.
        if (std::tolower(static_cast<unsigned char>(*pszText)) != std::tolower(static_cast<unsigned char>(*pszOther)))
            return false;
    }
    // Equal only if both texts ended together: "Rounded" against "Round" compares 'e' with the
    // terminator and fails.
    return *pszText == *pszOther;
}
} // namespace

Adesk::Int32 IsRoundFittingOf(CCad3DBase& cadModule, Adesk::Int32 iFitType, double dWidth, double dDepth)
{
    // Other types are answered without calling the module.
    if (!MayBeRound(iFitType))
        return 0;
    NyString strShape;
    NyString strUnused;
    cadModule.GetFitShape(iFitType, dWidth, dDepth, strShape, strUnused);
    return EqualsIgnoringCase(strShape, "Round") ? 1 : 0;
}

Adesk::Int32 IsRoundFitting(Adesk::Int32 iFitType, double dWidth, double dDepth)
{
    return IsRoundFittingOf(theCadModule, iFitType, dWidth, dDepth);
}
