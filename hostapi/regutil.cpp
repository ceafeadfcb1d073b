// CRegUtil copying: every text is the copy's own.
#include "hostapi/regutil.h"

CRegUtil::CRegUtil(const CRegUtil& other)
    : regText1(other.regText1), regText2(other.regText2), regText3(other.regText3), regText4(other.regText4),
      regText5(other.regText5), regText6(other.regText6), regText7(other.regText7), regText8(other.regText8),
      regText9(other.regText9), regText10(other.regText10), regText11(other.regText11), regText12(other.regText12),
      regText13(other.regText13), regText14(other.regText14), regText15(other.regText15), regText16(other.regText16),
      regText17(other.regText17), regText18(other.regText18), regText19(other.regText19), regText20(other.regText20),
      regText21(other.regText21), regText22(other.regText22), regText23(other.regText23), regText24(other.regText24),
      regText25(other.regText25), regText26(other.regText26), regText27(other.regText27), regText28(other.regText28),
      regFlag(other.regFlag), regText29(other.regText29), regText30(other.regText30), regText31(other.regText31)
{
}

// Overwrites the target field by field and has no test for self-assignment, so in that case each
// text is simply assigned to itself by NyString's own operator.
CRegUtil& CRegUtil::operator=(const CRegUtil& other)
{
    regText1 = other.regText1;
    regText2 = other.regText2;
    regText3 = other.regText3;
    regText4 = other.regText4;
    regText5 = other.regText5;
    regText6 = other.regText6;
    regText7 = other.regText7;
    regText8 = other.regText8;
    regText9 = other.regText9;
    regText10 = other.regText10;
    regText11 = other.regText11;
    regText12 = other.regText12;
    regText13 = other.regText13;
    regText14 = other.regText14;
    regText15 = other.regText15;
    regText16 = other.regText16;
    regText17 = other.regText17;
    regText18 = other.regText18;
    regText19 = other.regText19;
    regText20 = other.regText20;
    regText21 = other.regText21;
    regText22 = other.regText22;
    regText23 = other.regText23;
    regText24 = other.regText24;
    regText25 = other.regText25;
    regText26 = other.regText26;
    regText27 = other.regText27;
    regText28 = other.regText28;
    // A plain byte, kept in its declared place so that this list can be checked against the class
    // line by line.
    regFlag = other.regFlag;
    regText29 = other.regText29;
    regText30 = other.regText30;
    regText31 = other.regText31;
    return *this;
}
