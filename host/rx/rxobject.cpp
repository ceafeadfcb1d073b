// Runtime classes: the root object, class descriptors, registration and the class hierarchy.
#include "rx/rxobject.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rx/rxdict.h"
#include "text/codepage.h"

// Implements runtime class descriptors on top of a class dictionary keyed by name. Registration
// stores a class with its parent's name, and the pointer to the parent is filled in later, either
// by the hierarchy build or by the first myParent call that needs it. A kind test starts at an
// object's isA and walks up those pointers comparing descriptor addresses, so it relies on there
// being one descriptor per name; registerClass keeps that rule by returning the descriptor already
// present.
AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() { return hostClassDesc(ACRX_T("AcRxObject")); }
AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }

// A null descriptor on either side answers false, so an object whose class is not in the
// dictionary is of no kind, not even its own.
bool AcRxObject::isKindOf(const AcRxClass* aClass) const
{
    const AcRxClass* mine = isA();
    return mine != nullptr && aClass != nullptr && mine->isDerivedFrom(aClass);
}

AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

// The texts are copies, so the buffers passed at registration need not outlive the call. The
// parent pointer does not own its target; it is a cache of looking up parentName.
struct AcRxClass::Impl {
    std::u16string name;
    std::u16string parentName;
    std::u16string dxfName;
    std::u16string appName;
    int dwgVersion = 0;
    int maintVersion = 0;
    int proxyFlags = 0;
    AcRxPseudoConstructor constructor = nullptr;
    AppNameChangeFuncPtr appNameChange = nullptr;
    AcRxClass* parent = nullptr;
};

// Building a string from a null pointer is undefined, so null becomes empty here. For parentName
// an empty text then means a root class, which myParent and the hierarchy build both test for.
static std::u16string textOrEmpty(const ACHAR* s) { return s != nullptr ? std::u16string(s) : std::u16string(); }

AcRxClass::AcRxClass(const ACHAR* name, const ACHAR* parentName, int dwgVersion, int maintVersion, int proxyFlags,
                     AcRxPseudoConstructor constructor, const ACHAR* dxfName, const ACHAR* appName,
                     AppNameChangeFuncPtr appNameChange)
    : m_pImpl(new Impl)
{
    m_pImpl->name = textOrEmpty(name);
    m_pImpl->parentName = textOrEmpty(parentName);
    m_pImpl->dxfName = textOrEmpty(dxfName);
    m_pImpl->appName = textOrEmpty(appName);
    m_pImpl->dwgVersion = dwgVersion;
    m_pImpl->maintVersion = maintVersion;
    m_pImpl->proxyFlags = proxyFlags;
    m_pImpl->constructor = constructor;
    m_pImpl->appNameChange = appNameChange;
}

AcRxClass::~AcRxClass() = default;
AcRxClass* AcRxClass::desc() { return hostClassDesc(ACRX_T("AcRxClass")); }
AcRxClass* AcRxClass::isA() const { return AcRxClass::desc(); }
const ACHAR* AcRxClass::name() const { return m_pImpl->name.c_str(); }
const ACHAR* AcRxClass::parentName() const { return m_pImpl->parentName.c_str(); }
const ACHAR* AcRxClass::dxfName() const { return m_pImpl->dxfName.c_str(); }
const ACHAR* AcRxClass::appName() const { return m_pImpl->appName.c_str(); }
int AcRxClass::proxyFlags() const { return m_pImpl->proxyFlags; }
AcRxPseudoConstructor AcRxClass::constructor() const { return m_pImpl->constructor; }
AppNameChangeFuncPtr AcRxClass::appNameCallbackPtr() const { return m_pImpl->appNameChange; }

int AcRxClass::dwgVersion(int& maintVersion) const
{
    maintVersion = m_pImpl->maintVersion;
    return m_pImpl->dwgVersion;
}

// The cache is written from a const method; this compiles because a const unique_ptr still gives
// access to a non-const Impl. A failed lookup leaves the pointer null, so the next call looks
// again.
AcRxClass* AcRxClass::myParent() const
{
    // Classes registered after the last hierarchy build still find their parent.
    if (m_pImpl->parent == nullptr && !m_pImpl->parentName.empty())
        m_pImpl->parent = AcRxClass::cast(acrxClassDictionary()->at(m_pImpl->parentName.c_str()));
    return m_pImpl->parent;
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const
{
    // Bounded walk: a damaged hierarchy (a cycle of parent names) must not hang the host.
    const AcRxClass* c = this;
    // The walk begins at the class itself, so a class counts as derived from itself. Parents A to
    // B to A, asked about C, end after 256 comparisons with false. A null argument is never
    // matched, since the loop stops before comparing a null class.
    for (int depth = 0; c != nullptr && depth < 256; ++depth) {
        if (c == other)
            return true;
        c = c->myParent();
    }
    return false;
}

AcRxObject* AcRxClass::create() const { return m_pImpl->constructor != nullptr ? m_pImpl->constructor() : nullptr; }

static AcRxClass* registerClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer, int maintVer,
                                int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                                const ACHAR* appName, AppNameChangeFuncPtr func)
{
    AcRxDictionary* dict = acrxClassDictionary();
    if (AcRxClass* existing = AcRxClass::cast(dict->at(className)))
        return existing;
    auto* cls = new AcRxClass(className, parentClassName, dwgVer, maintVer, proxyFlags, pseudoConstructor, dxfName,
                              appName, func);
    dict->atPut(className, cls);
    return cls;
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer, int maintVer, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName)
{
    return registerClass(className, parentClassName, dwgVer, maintVer, proxyFlags, pseudoConstructor, dxfName, appName,
                         nullptr);
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer, int maintVer, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName,
                        AppNameChangeFuncPtr func)
{
    return registerClass(className, parentClassName, dwgVer, maintVer, proxyFlags, pseudoConstructor, dxfName, appName,
                         func);
}

void acrxBuildClassHierarchy()
{
    AcRxDictionary* dict = acrxClassDictionary();
    AcRxDictionaryIterator it(dict);
    for (; !it.done(); it.next()) {
        if (AcRxClass* cls = AcRxClass::cast(it.object())) {
            const std::u16string& parentName = cls->m_pImpl->parentName;
            cls->m_pImpl->parent = parentName.empty() ? nullptr : AcRxClass::cast(dict->at(parentName.c_str()));
        }
    }
}

void acrx_abort(const ACHAR* format, ...)
{
    // The messages the module passes carry no conversions; print the text as it stands.
    std::fprintf(stderr, "%s\n", hostWideToUtf8(format).c_str());
    // _Exit runs no atexit handlers or static destructors and need not flush streams, so buffered
    // output could be lost without these two calls.
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(3);
}
