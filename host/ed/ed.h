// Editor state and functions: dragging, system variables, coordinate translation, the command
// line (acutPrintf) and entity names.
#pragma once
#include <functional>
#include <string>
#include "db/dbid.h"

class AcDbEntity;

// True while the editor drags (set by the host program or a test). Every drawer's context
// answers the same.
bool acedIsDragging();
void hostSetDragging(bool dragging);
// Drags (or not) for the life of the scope, then puts back what was set before.
class HostDraggingScope {
public:
    explicit HostDraggingScope(bool dragging) : m_bPrevious(acedIsDragging()) { hostSetDragging(dragging); }
    ~HostDraggingScope() { hostSetDragging(m_bPrevious); }
    HostDraggingScope(const HostDraggingScope&) = delete;
    HostDraggingScope& operator=(const HostDraggingScope&) = delete;

private:
    bool m_bPrevious;
};

// The host's result codes for ads functions.
#define RTNORM 5100
#define RTERROR (-5001)
#define RTREJ (-5003)
#define RTNONE 5000

// A value of a system variable (only the kinds the host knows).
struct resbuf {
    short restype = 0; // RTSHORT, RTREAL or RTSTR
    union {
        short rint;
        double rreal;
    } resval{};
    std::u16string rstring;
};
#define RTSHORT 5003
#define RTREAL 5001
#define RTSTR 5005

// Known: LUNITS, LUPREC, INSUNITS (from the working database), DWGNAME. RTNORM or RTERROR.
int acedGetVar(const ACHAR* sym, resbuf* result);

using ads_point = double[3];
using ads_name = Adesk::Int64[2];
#define RTWCS 0
#define RTUCS 1
#define RTDCS 2
// Translates a point or displacement between coordinate systems. The host's UCS and view are
// the world's, so the point comes back unchanged (kept so callers stay portable).
int acedTrans(const ads_point pt, const void* from, const void* to, int disp, ads_point result);
int acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
int acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
int acdbEntDel(const ads_name ent);

// Prints to the host's command line. Wide format; %s takes a wide text; %d %i %u %x %f %g %e %c
// with flags, widths and precisions; %q formats a distance in the current units (LUNITS) and
// precision (LUPREC); a digit after q (as in %2.16q0) selects the unit mode instead.
int acutPrintf(const ACHAR* format, ...);

// The command line's sink: standard output by default; tests capture it.
void hostSetCommandLineSink(std::function<void(const std::string& utf8)> sink);
void hostResetCommandLineSink();
// A distance in the given units mode (1 scientific, 2 decimal, 3 engineering, 4 architectural,
// 5 fractional) and precision, as the command line shows it.
std::u16string hostFormatDistance(double value, int unitsMode, int precision);
