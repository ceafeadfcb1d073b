// NyPrompt construction and copying.
#include "hostapi/prompt.h"

NyPrompt::NyPrompt()
    : value1(0), value2(0), value3(0), value4(0), value5(0), value6(0), value7(1), value8(0), value9(0), value10(0)
{
}

NyPrompt::NyPrompt(const NyPrompt& other)
    : str1(other.str1), str2(other.str2), str3(other.str3), value1(other.value1), value2(other.value2),
      value3(other.value3), value4(other.value4), value5(other.value5), value6(other.value6), value7(other.value7),
      value8(other.value8), value9(other.value9), value10(other.value10), str4(other.str4), str5(other.str5)
{
}

void NyPrompt::operator=(const NyPrompt& other)
{
    str1 = other.str1;
    str2 = other.str2;
    value2 = other.value2;
    value5 = other.value5;
    str3 = other.str3;
    value1 = other.value1;
    value10 = other.value10;
    value7 = other.value7;
    value3 = other.value3;
    value4 = other.value4;
    value6 = other.value6;
    str5 = other.str5;
    // Not taken from the source: with other.value8 at 3, the target ends up with 0.
    value8 = 0;
    value9 = 0;
}
