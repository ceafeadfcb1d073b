// System variables read from the working database, and coordinate translation.
#include <cctype>
#include <string>

#include "db/dbdatabase.h"
#include "ed/ed.h"

namespace {

// System variable names are matched without regard to case, as the command line does.
std::string upperAscii(const ACHAR* sym)
{
    std::string name;
    for (; *sym; ++sym) {
        if (*sym > 0x7F)
            return {}; // no variable has a non-ASCII name
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*sym)));
    }
    return name;
}

int setShort(resbuf* result, int value)
{
    result->restype = RTSHORT;
    result->resval.rint = static_cast<short>(value);
    result->rstring.clear();
    return RTNORM;
}

} // namespace

int acedGetVar(const ACHAR* sym, resbuf* result)
{
    if (sym == nullptr || result == nullptr)
        return RTERROR;
    const std::string name = upperAscii(sym);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr)
        return RTERROR;
    if (name == "LUNITS")
        return setShort(result, db->lunits());
    if (name == "LUPREC")
        return setShort(result, db->luprec());
    if (name == "INSUNITS")
        return setShort(result, db->insunits());
    if (name == "DWGNAME") {
        const ACHAR* file = db->fileName();
        result->restype = RTSTR;
        result->resval.rint = 0;
        result->rstring = file ? file : u"";
        return RTNORM;
    }
    return RTERROR;
}

int acedTrans(const ads_point pt, const void* /*from*/, const void* /*to*/, int /*disp*/, ads_point result)
{
    if (pt == nullptr || result == nullptr)
        return RTERROR;
    // pt and result may be the same array.
    const double x = pt[0], y = pt[1], z = pt[2];
    result[0] = x;
    result[1] = y;
    result[2] = z;
    return RTNORM;
}
