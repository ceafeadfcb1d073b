// Class lookup and registration shared by every runtime class of the module.
#include "module/rxmembers.h"

AcRxClass* NyLookUpClass(const ACHAR* className) { return AcRxClass::cast(acrxClassDictionary()->at(className)); }

void NyRegisterClass(AcRxClass*& cache, const ACHAR* className, const ACHAR* parentName, int proxyFlags,
                     AcRxPseudoConstructor create, const ACHAR* dxfName, AppNameChangeFuncPtr func, bool withCallback)
{
    if (cache != nullptr) {
        AcRxClass* registered = NyLookUpClass(className);
        if (registered == cache)
            return;
        if (registered != nullptr)
            acrx_abort(ACRX_T("Class mismatch"));
    }
    cache = withCallback ? newAcRxClass(className, parentName, kNyDwgVersion, kNyMaintVersion, proxyFlags, create,
                                        dxfName, NY_APP_NAME, func)
                         : newAcRxClass(className, parentName, kNyDwgVersion, kNyMaintVersion, proxyFlags, create,
                                        dxfName, NY_APP_NAME);
}
