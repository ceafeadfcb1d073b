// CRegUtil: the design application's registration texts; the enabler supplies its copying.
#pragma once
#include "core/nyexport.h"
#include "core/nystring.h"

class NY_EXPORT CRegUtil {
public:
    // Empty texts and a zero flag; the design application fills the record.
    CRegUtil() : regFlag(0) {}
    CRegUtil(const CRegUtil& other);
    CRegUtil& operator=(const CRegUtil& other);

    NyString regText1;
    NyString regText2;
    NyString regText3;
    NyString regText4;
    NyString regText5;
    NyString regText6;
    NyString regText7;
    NyString regText8;
    NyString regText9;
    NyString regText10;
    NyString regText11;
    NyString regText12;
    NyString regText13;
    NyString regText14;
    NyString regText15;
    NyString regText16;
    NyString regText17;
    NyString regText18;
    NyString regText19;
    NyString regText20;
    NyString regText21;
    NyString regText22;
    NyString regText23;
    NyString regText24;
    NyString regText25;
    NyString regText26;
    NyString regText27;
    NyString regText28;
    unsigned char regFlag;
    NyString regText29;
    NyString regText30;
    NyString regText31;
};
