// FileVersion: maps the CAD module's version text to the record version number.
#include "core/fileversion.h"

#include <cstring>

#include "hostapi/cad3dbase.h"

namespace {

struct VersionText {
    const char* pszText;
    int iVersion;
};

const VersionText kVersionTexts[] = {
    {"1", 1},         {"1.03.3004", 2}, {"1.04.2804", 3}, {"1.06.2804", 4}, {"1.09.1904", 5},
    {"1.11.0504", 6}, {"1.11.1504", 7}, {"1.12.0304", 8}, {"1.5.1", 8},
};

const int kCurrentVersion = 8;
const int kCadYear = 2009;

} // namespace

int FileVersionFromText(const char* pszVersionText)
{
    if (!pszVersionText)
        return kCurrentVersion;
    for (const VersionText& entry : kVersionTexts)
        if (std::strcmp(pszVersionText, entry.pszText) == 0)
            return entry.iVersion;
    return kCurrentVersion;
}

int FileVersionOf(CCad3DBase& cadModule)
{
    char szVersion[256] = {};
    cadModule.GetBwCadVersion(szVersion, kCadYear);
    // A module that fills the whole buffer must not make us read past it.
    szVersion[sizeof szVersion - 1] = '\0';
    return FileVersionFromText(szVersion);
}

int FileVersion() { return FileVersionOf(theCadModule); }
