// NyPrompt: one prompt of the design application's prompt sequence.
#pragma once
#include "core/nyexport.h"
#include "core/nystring.h"

class NY_EXPORT NyPrompt {
public:
    NyPrompt();
    NyPrompt(const NyPrompt& other);
    // Keeps the target's str4 and resets value8 and value9 to 0.
    void operator=(const NyPrompt& other);

    NyString str1;
    NyString str2;
    NyString str3;
    int value1;
    int value2;
    int value3;
    int value4;
    int value5;
    int value6;
    int value7;
    int value8;
    int value9;
    int value10;
    NyString str4;
    NyString str5;
};
