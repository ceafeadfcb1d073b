// Runtime-class members of the module's classes: registration data, the descriptor cache,
// repeated registration and the class-mismatch stop.
#include <gtest/gtest.h>

#include "ductrun/ny3dflex.h"
#include "ductrun/torvaduct.h"
#include "fittings/face.h"
#include "fittings/fitgendata.h"
#include "fittings/fitting.h"
#include "fittings/genfitting.h"
#include "fittings/linerfitting.h"
#include "module/entrypoint.h"
#include "organise/drawingunits.h"
#include "organise/elevzone.h"
#include "organise/fitgroup.h"
#include "organise/groupnum.h"
#include "organise/node.h"
#include "organise/nytext.h"
#include "organise/taglabel.h"
#include "organise/unitrecord.h"
#include "rx/hosttestcontrol.h"
#include "solids/ny3dsolid.h"
#include "solids/utilityitem.h"

namespace {

// One row of expected registration data. The two function pointers let a single loop run the same
// checks on classes that share no common static interface.
struct ClassData {
    const ACHAR* name;
    void (*rxInit)();
    AcRxClass* (*desc)();
    const ACHAR* parent;
    const ACHAR* dxfName;
    int proxyFlags;
};

// Pastes the u prefix onto the stringized class name, so NY_CLASS(SANode) gives u"SANode",
// &SANode::rxInit, &SANode::desc. The field type void (*)() picks the rxInit overload without
// arguments. The rest of the row follows in the ClassData field order.
#define NY_CLASS(C) u## #C, &C::rxInit, &C::desc
const ClassData kClasses[] = {
    {NY_CLASS(SAGenFitting), u"AcDbEntity", u"KELFITTING", 895},
    {NY_CLASS(Ny3DSolid), u"AcDb3dSolid", u"KELSOLID", 895},
    {NY_CLASS(SALinerFitting), u"AcDbEntity", u"KELFITTING", 895},
    {NY_CLASS(SAUtilityItem), u"AcDb3dSolid", u"SAUTILITEM", 3071},
    {NY_CLASS(SANode), u"AcDbPoint", u"SANODE", 3071},
    {NY_CLASS(SAFace), u"AcDbEntity", u"KELFITTING", 895},
    {NY_CLASS(SAFitting), u"AcDbEntity", u"KELFITTING", 895},
    {NY_CLASS(SAFitGenData), u"AcDbObject", u"KELFITTING", 895},
    {NY_CLASS(SATagLabel), u"AcDbEntity", u"KELFITTING", 895},
    {NY_CLASS(TorvaDuct), u"AcDbEntity", u"KELDUCTJIG", 0},
    {NY_CLASS(Ny3DFlex), u"AcDbSweptSurface", u"Ny3DFlex", 0},
    {NY_CLASS(NyDrawingUnits), u"AcDbObject", u"KELFITTING", 895},
    {NY_CLASS(NyElevZone), u"AcDbPolyline", u"NYELEVZONE", 0},
    {NY_CLASS(NyFitGroup), u"AcDbGroup", u"KELGROUP", 0},
    {NY_CLASS(NyGroupNum), u"AcDbObject", u"KELFITTING", 895},
    {NY_CLASS(NyText), u"AcDbText", u"NYTEXT", 3071},
    {NY_CLASS(NyxUnit), u"AcDbObject", u"KELFITTING", 895},
};
#undef NY_CLASS

// Reads the dictionary directly instead of going through desc(), which gives the tests an
// independent answer to compare with. An absent name yields null.
AcRxClass* dictionaryEntry(const ACHAR* name) { return AcRxClass::cast(acrxClassDictionary()->at(name)); }

TEST(Registration, EveryClassRegistersWithItsDataAndDescFindsIt)
{
    for (const ClassData& c : kClasses) {
        // Narrows the first three characters for the trace, so a dxfName needs at least three.
        // KELFITTING, which several rows share, appears as "KEL".
        SCOPED_TRACE(std::string(c.dxfName, c.dxfName + 3));
        c.rxInit();
        AcRxClass* cls = dictionaryEntry(c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(c.desc(), cls);
        EXPECT_EQ(std::u16string(cls->parentName()), c.parent);
        EXPECT_EQ(std::u16string(cls->dxfName()), c.dxfName);
        EXPECT_EQ(std::u16string(cls->appName()), u"ReRezIvo");
        EXPECT_EQ(cls->proxyFlags(), c.proxyFlags);
        int maint = 0;
        // dwgVersion returns the version and writes the maintenance number into its reference
        // argument.
        EXPECT_EQ(cls->dwgVersion(maint), 27);
        EXPECT_EQ(maint, 50);
        AcRxObject* obj = cls->create();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->isA(), cls);
        // The created object was never added to a database, so the test has to delete it.
        delete obj;
    }
    // Registration stores the parent only by name. The links that myParent() follows are built
    // here, so this call must come after the classes are registered.
    acrxBuildClassHierarchy();
    EXPECT_EQ(SAGenFitting::desc()->myParent(), dictionaryEntry(u"AcDbEntity"));
}

TEST(Registration, RegisteringAgainWithTheSameDescriptorAddsNothing)
{
    // Makes sure the class is present before the entries are counted, whichever tests ran earlier.
    SAGenFitting::rxInit();
    AcRxClass* first = SAGenFitting::desc();
    const auto entries = acrxClassDictionary()->numEntries();
    SAGenFitting::rxInit();
    SAGenFitting::rxInit(nullptr);
    EXPECT_EQ(SAGenFitting::desc(), first);
    EXPECT_EQ(acrxClassDictionary()->numEntries(), entries);
}

TEST(Registration, SecondFormKeepsTheCallback)
{
    // Static, so the lambda can set it without a capture; only a captureless lambda converts to
    // the function pointer rxInit takes.
    static bool called = false;
    auto callback = [](const AcRxClass*, ACHAR*&, int) { called = true; };
    // Start unregistered, whatever other tests in this process did.
    delete acrxClassDictionary()->remove(u"NyGroupNum");
    // The cached pointer refers to the descriptor just deleted, so it must be cleared before the
    // class is registered again.
    NyGroupNum::gpDesc = nullptr;
    NyGroupNum::rxInit(callback);
    EXPECT_EQ(NyGroupNum::desc()->appNameCallbackPtr(), static_cast<AppNameChangeFuncPtr>(callback));
    EXPECT_FALSE(called);
}

TEST(Registration, CreationFunctionAnswersNullWhenTheHostHeapIsExhausted)
{
    hostSetRawMemFailAfter(0);
    AcRxObject* obj = SAFace::pseudoConstructor();
    // Failure is switched off before the expectation, so the check itself runs with normal
    // allocation.
    hostSetRawMemFailAfter(-1);
    EXPECT_EQ(obj, nullptr);
}

using RegistrationDeathTest = ::testing::Test;

TEST_F(RegistrationDeathTest, AnotherDescriptorUnderTheSameNameStopsTheHost)
{
    EXPECT_EXIT(
        {
            SAGenFitting::rxInit();
            // Someone else's class now answers to the name.
            delete acrxClassDictionary()->atPut(
                u"SAGenFitting", new AcRxClass(u"SAGenFitting", u"AcDbEntity", 27, 50, 0, nullptr, u"OTHER", u"Other"));
            SAGenFitting::rxInit();
        },
        ::testing::ExitedWithCode(3), "Class mismatch");
}

TEST(EntryPoint, UnregisteredClassDescIsNullAndLooksAgainLater)
{
    // NyxUnit may have been registered by another test in this process; use a fresh name check
    // through the cache rule instead: an absent name leaves desc() null and the cache null.
    AcRxClass* saved = static_cast<AcRxClass*>(acrxClassDictionary()->remove(u"TorvaDuct"));
    // With both the dictionary entry and the cache gone, desc() has nothing left to find.
    TorvaDuct::gpDesc = nullptr;
    EXPECT_EQ(TorvaDuct::desc(), nullptr);
    EXPECT_EQ(TorvaDuct::gpDesc, nullptr);
    TorvaDuct::rxInit();
    // The earlier null answer was not remembered: desc() searches again and finds the new entry.
    EXPECT_NE(TorvaDuct::desc(), nullptr);
    EXPECT_EQ(TorvaDuct::desc(), dictionaryEntry(u"TorvaDuct"));
    // The old descriptor left the dictionary with remove(), so the test owns it. If the class was
    // not registered before, this is a null pointer and delete does nothing.
    delete saved;
}

} // namespace
