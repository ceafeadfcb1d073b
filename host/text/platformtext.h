// The platform's code-page conversion in the form plug-ins of the real host call it: between
// the thread's ANSI code page and wide text, as plain C functions. On this platform the ANSI
// code page is the host's (text/codepage.h), so a plug-in's texts and the host's agree.
#pragma once
#include "rx/adesk.h"

// The code page argument that means the thread's ANSI code page, the only one offered here.
constexpr unsigned int CP_ACP = 0;

extern "C" {
// Converts `byteCount` bytes of `narrow` (-1: the whole text with its terminator, which is then
// counted too) to wide text in `wide`, which has room for `wideCount` units; a wideCount of 0
// only measures. Bytes that do not decode become '?'. Answers the units written (or needed), or
// 0 when the buffer is too small, the code page is not CP_ACP or flags are given.
int MultiByteToWideChar(unsigned int codePage, unsigned long flags, const char* narrow, int byteCount, ACHAR* wide,
                        int wideCount);
// Converts `wideCount` units of `wide` (-1: the whole text with its terminator) to the ANSI code
// page in `narrow`, which has room for `byteCount` bytes; a byteCount of 0 only measures. A
// character without a form in the code page becomes the code page's default character; a
// default of the caller's own (`defaultChar`, `usedDefaultChar`) is not offered and answers 0.
// Answers the bytes written (or needed), or 0 on failure as above.
int WideCharToMultiByte(unsigned int codePage, unsigned long flags, const ACHAR* wide, int wideCount, char* narrow,
                        int byteCount, const char* defaultChar, int* usedDefaultChar);
}
