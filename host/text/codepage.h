// Conversion between the host's wide text and the ANSI code page (iconv underneath).
#pragma once
#include <string>
#include "rx/adesk.h"

// The ANSI code page number: HOSTKIT_ACP when set to a number iconv knows, else 1252. The
// setting is read once, at the first conversion; hostReloadAnsiCodePage reads it again (tests
// that change it).
int hostAnsiCodePage();
void hostReloadAnsiCodePage();

// Wide text (NUL-terminated, null = empty) to the ANSI code page. A character without a form
// in the code page becomes '?'. Returns false (and an empty result) if the conversion fails.
bool hostWideToAnsi(const ACHAR* wide, std::string& ansi);
std::string hostWideToAnsi(const ACHAR* wide);

// ANSI text (NUL-terminated, null = empty) to wide text. Bytes that do not decode become '?'.
bool hostAnsiToWide(const char* ansi, std::u16string& wide);
std::u16string hostAnsiToWide(const char* ansi);

// UTF-8 forms for output to the terminal and JSON; never fail (undecodable parts become '?').
std::string hostWideToUtf8(const ACHAR* wide);
std::string hostWideToUtf8(const std::u16string& wide);
std::string hostAnsiToUtf8(const char* ansi);
std::u16string hostUtf8ToWide(const std::string& utf8);

// Length of a NUL-terminated wide text (0 for null).
std::size_t hostWideLength(const ACHAR* wide);
