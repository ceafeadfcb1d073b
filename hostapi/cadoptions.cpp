// NyBwCadOptions defaults, copying and the owned text lists.
#include "hostapi/cadoptions.h"

#include <cstring>
#include <memory>

// Builds the option record with its defaults and makes deep copies of it. Copy construction first
// runs the default constructor and then assignment, so assignment always works on a fully
// initialised target. Plain values and fixed-width texts are copied in place, while the two lists
// get newly allocated strings, which the destructor frees. The instance here is built during
// static initialisation, so its defaults can't be relied on from static constructors in other
// source files.
NyBwCadOptions theCadOptions;

namespace {

// Copies a terminated text between fixed arrays of the same width, never past either end.
template <std::size_t N>
void CopyText(char (&target)[N], const char (&source)[N])
{
    const std::size_t length = strnlen(source, N - 1);
    std::memmove(target, source, length);
    target[length] = '\0';
}

template <std::size_t N>
void SetText(char (&target)[N], const char* text)
{
    std::strncpy(target, text, N - 1);
    target[N - 1] = '\0';
}

template <class T, std::size_t N>
void CopyValues(T (&target)[N], const T (&source)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        target[i] = source[i];
}

template <std::size_t M, std::size_t N>
void CopyTexts(char (&target)[M][N], const char (&source)[M][N])
{
    for (std::size_t i = 0; i < M; ++i)
        CopyText(target[i], source[i]);
}

void AppendCopies(NyTPtrDList<NyString>& target, const NyTPtrDList<NyString>& source)
{
    NyTPtrDListIterator<NyString> it(source);
    while (NyString* pStr = it.Advance()) {
        // The unique_ptr frees the copy if Insert throws; ownership passes to the list only after
        // Insert has returned.
        std::unique_ptr<NyString> copy(new NyString(*pStr));
        target.Insert(copy.get());
        copy.release();
    }
}

} // namespace

NyBwCadOptions::NyBwCadOptions()
{
    // Sets only the defaults that differ from zero; the member initialisers in the class have
    // already cleared the rest.
    iOpt3[0] = 1;
    SetText(szOpt4[0], "Current");
    SetText(szOpt4[1], "Current");
    SetText(szOpt6, "Current");
    iOpt9[0] = 1;
    SetText(szOpt10, "Current");
    // Position matters: index 11, for instance, gets 6. CopyValues compiles only if both arrays
    // have the same length, so the table must stay at 21 entries.
    const int iGroup13[21] = {1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 6, 6, 0, 6, 6, 0, 0, 1, 0, 0};
    CopyValues(iOpt13, iGroup13);
    SetText(szOpt14, "Current");
    SetText(szOpt19[0], "Current");
    iOpt20[0] = iOpt20[1] = iOpt20[2] = 1;
    iOpt28a[0] = iOpt28a[1] = iOpt28a[2] = 1;
    // The reference keeps each row's array type, from which SetText deduces the width of 256.
    for (auto& szText : szOpt32)
        SetText(szText, "All");
}

NyBwCadOptions::NyBwCadOptions(NyBwCadOptions& other) : NyBwCadOptions() { *this = other; }

NyBwCadOptions& NyBwCadOptions::operator=(NyBwCadOptions& other)
{
    // Self-assignment would otherwise walk a list while appending to it.
    if (this == &other)
        return *this;
    tagShape = other.tagShape;
    CopyValues(iOpt1, other.iOpt1);
    dOpt2 = other.dOpt2;
    tagTextXScale = other.tagTextXScale;
    CopyValues(iOpt3, other.iOpt3);
    CopyTexts(szOpt4, other.szOpt4);
    iOpt5 = other.iOpt5;
    CopyText(szOpt6, other.szOpt6);
    CopyValues(dOpt7, other.dOpt7);
    CopyText(szOpt8, other.szOpt8);
    CopyValues(iOpt9, other.iOpt9);
    CopyText(szOpt10, other.szOpt10);
    CopyValues(dOpt11, other.dOpt11);
    CopyText(szOpt12, other.szOpt12);
    CopyValues(iOpt13, other.iOpt13);
    CopyText(szOpt14, other.szOpt14);
    CopyText(szOpt15, other.szOpt15);
    iOpt16 = other.iOpt16;
    CopyText(szOpt17, other.szOpt17);
    CopyValues(iOpt18, other.iOpt18);
    CopyTexts(szOpt19, other.szOpt19);
    CopyValues(iOpt20, other.iOpt20);
    CopyValues(dOpt21, other.dOpt21);
    CopyTexts(szOpt22, other.szOpt22);
    CopyValues(iOpt24, other.iOpt24);
    CopyValues(dOpt25, other.dOpt25);
    // The old strings are owned by this record, so they are destroyed before the copies go in;
    // otherwise the list would hold both sets.
    strList1.ClearAndDestroy();
    AppendCopies(strList1, other.strList1);
    strList2.ClearAndDestroy();
    AppendCopies(strList2, other.strList2);
    CopyTexts(szOpt27, other.szOpt27);
    CopyValues(iOpt28a, other.iOpt28a);
    viewFilter = other.viewFilter;
    CopyValues(iOpt28b, other.iOpt28b);
    showRight = other.showRight;
    showTop = other.showTop;
    showBottom = other.showBottom;
    showFront = other.showFront;
    showBack = other.showBack;
    showLeft = other.showLeft;
    iOpt29 = other.iOpt29;
    CopyTexts(szOpt30, other.szOpt30);
    dOpt31 = other.dOpt31;
    CopyTexts(szOpt32, other.szOpt32);
    cOpt33 = other.cOpt33;
    return *this;
}

NyBwCadOptions::~NyBwCadOptions()
{
    // Frees the strings that AppendCopies allocated, which is why two records must never share
    // list elements.
    strList1.ClearAndDestroy();
    strList2.ClearAndDestroy();
}
