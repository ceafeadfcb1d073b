// NyBwCadOptions: the design application's CAD options record, and the module's own instance
// theCadOptions. Field groups are in the order the design application is compiled against.
#pragma once
#include "core/nyexport.h"
#include "core/nylist.h"
#include "core/nystring.h"

class NY_EXPORT NyBwCadOptions {
public:
    NyBwCadOptions();
    NyBwCadOptions(NyBwCadOptions& other);
    // Copies every group except the reserved block; the target's list strings are replaced by
    // copies of the source's.
    NyBwCadOptions& operator=(NyBwCadOptions& other);
    ~NyBwCadOptions();

    // Fields whose meaning belongs to the design application carry their group number.
    int tagShape = 0; // group 1
    int iOpt1[2] = {};
    double dOpt2 = 0.0; // group 2
    double tagTextXScale = 0.0;
    int iOpt3[2] = {};                  // group 3
    char szOpt4[3][133] = {};           // group 4
    int iOpt5 = 0;                      // group 5
    char szOpt6[133] = {};              // group 6
    double dOpt7[2] = {};               // group 7
    char szOpt8[133] = {};              // group 8
    int iOpt9[4] = {};                  // group 9
    char szOpt10[133] = {};             // group 10
    double dOpt11[2] = {};              // group 11
    char szOpt12[32] = {};              // group 12
    int iOpt13[21] = {};                // group 13
    char szOpt14[133] = {};             // group 14
    char szOpt15[3] = {};               // group 15
    int iOpt16 = 0;                     // group 16
    char szOpt17[4] = {};               // group 17
    int iOpt18[4] = {};                 // group 18
    char szOpt19[11][133] = {};         // group 19
    int iOpt20[3] = {};                 // group 20
    double dOpt21[3] = {};              // group 21
    char szOpt22[4][133] = {};          // group 22
    unsigned char reserved23[124] = {}; // group 23: neither meaningful nor copied
    int iOpt24[2] = {};                 // group 24
    double dOpt25[9] = {};              // group 25
    NyTPtrDList<NyString> strList1;     // group 26: the record owns these strings
    NyTPtrDList<NyString> strList2;
    char szOpt27[4][256] = {}; // group 27
    int iOpt28a[8] = {};       // group 28
    int viewFilter = 0;
    int iOpt28b[8] = {};
    int showRight = 0;
    int showTop = 0;
    int showBottom = 0;
    int showFront = 0;
    int showBack = 0;
    int showLeft = 0;
    int iOpt29 = 0;            // group 29
    char szOpt30[2][133] = {}; // group 30
    double dOpt31 = 0.0;       // group 31
    char szOpt32[7][256] = {}; // group 32
    unsigned char cOpt33 = 0;  // group 33
};

// The module's CAD options, built at load with their defaults and never changed.
extern NY_EXPORT NyBwCadOptions theCadOptions;
