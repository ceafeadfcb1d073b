// NyString, the module's exported string: one narrow text in the ANSI code page on the module
// heap; wide texts are converted on the way in. Also the module-wide NarrowToWide buffer.
#pragma once
#include "core/moduleheap.h"
#include "core/nyexport.h"
#include "rx/adesk.h"

class NY_EXPORT NyString {
public:
    NyString();
    NyString(const char* pszText);
    NyString(const ACHAR* pwszText);
    NyString(const NyString& other);
    ~NyString();

    NyString& operator=(const NyString& other);
    NyString& operator=(const char* pszText);
    NyString& operator=(const ACHAR* pwszText);
    NyString& operator=(int iValue);

    void Append(const char* pszText);
    void Append(char ch);
    void Append(const ACHAR* pwszText);

    const NyString& operator+=(const char* pszText);
    const NyString& operator+=(char ch);
    const NyString& operator+=(const NyString& other);
    NyString& operator+=(const ACHAR* pwszText);

    NyString operator+(const char* pszText) const;
    NyString operator+(char ch) const;
    NyString operator+(const NyString& other) const;
    // Appends to this string itself and returns it (the same as +=); callers rely on it.
    NyString& operator+(const ACHAR* pwszText);

    int operator==(const char* pszText) const;
    int operator!=(const char* pszText) const;
    int operator==(const ACHAR* pwszText) const;
    int operator!=(const ACHAR* pwszText) const;

    operator const char*() const;

    int Integer();
    int Length();
    void Clear();

protected:
    void CopyString(const char* pszText);

private:
    char* m_pszText;
};

static_assert(sizeof(NyString) == sizeof(char*), "NyString is one pointer; other modules build it");

// `pszText` in the host's wide form, in one module-wide buffer valid until the next call.
const ACHAR* NarrowToWide(const char* pszText);
