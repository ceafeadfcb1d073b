// Loading the enabler into a host process with dlopen: what it registers at load and what it
// withdraws at unload; the host program's refusal of files that are not plug-ins.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "rx/rxdlinkr.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

std::string enablerPath() { return ducttest::programFolder() + "/ductenabler.so"; }

// Gives null for a name that is not in the dictionary, which the test of the unregistered classes
// relies on.
AcRxClass* classNamed(const ACHAR* name) { return AcRxClass::cast(acrxClassDictionary()->at(name)); }

struct ExpectedClass {
    const ACHAR* name;
    const ACHAR* parent;
    const ACHAR* dxfName;
    int proxyFlags;
};

// The rows are in registration order, since the test compares them with the module's class list
// index by index. The DXF name is not unique: three classes share KELFITTING.
const ExpectedClass kRegisteredAtLoad[] = {
    {u"SAGenFitting", u"AcDbEntity", u"KELFITTING", 895},
    {u"Ny3DSolid", u"AcDb3dSolid", u"KELSOLID", 895},
    {u"SALinerFitting", u"AcDbEntity", u"KELFITTING", 895},
    {u"SAUtilityItem", u"AcDb3dSolid", u"SAUTILITEM", 3071},
    {u"SANode", u"AcDbPoint", u"SANODE", 3071},
    {u"SAFace", u"AcDbEntity", u"KELFITTING", 895},
};

const ACHAR* const kNotRegisteredAtLoad[] = {
    u"SAFitting",  u"SAFitGenData", u"SATagLabel", u"TorvaDuct", u"Ny3DFlex", u"NyDrawingUnits",
    u"NyElevZone", u"NyFitGroup",   u"NyGroupNum", u"NyText",    u"NyxUnit",
};

// One load for the whole suite, as a host process does it.
class PluginLoading : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const HostResult loaded = acrxDynamicLinker()->loadModule(enablerPath());
        ASSERT_TRUE(loaded.ok()) << loaded.detail;
    }
    static const HostLoadedModule& module() { return acrxDynamicLinker()->loadedModules().front(); }
    static HostEntryPointFn entryPoint()
    {
        return reinterpret_cast<HostEntryPointFn>(dlsym(module().handle, "acrxEntryPoint"));
    }
};

TEST_F(PluginLoading, RegistersTheSixClassesWithTheirDataInOrder)
{
    ASSERT_EQ(module().classes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const ExpectedClass& e = kRegisteredAtLoad[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(module().classes[i], e.name);
        AcRxClass* cls = classNamed(e.name);
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        // Wrapped in std::u16string so that the text is compared, not two pointers.
        EXPECT_EQ(std::u16string(cls->myParent()->name()), e.parent);
        EXPECT_EQ(std::u16string(cls->dxfName()), e.dxfName);
        EXPECT_EQ(std::u16string(cls->appName()), u"ReRezIvo");
        EXPECT_EQ(cls->proxyFlags(), e.proxyFlags);
        int maint = 0;
        // The call also fills `maint`, so it has to come before the check of that value.
        EXPECT_EQ(cls->dwgVersion(maint), 27);
        EXPECT_EQ(maint, 50);
        EXPECT_NE(cls->constructor(), nullptr);
    }
}

TEST_F(PluginLoading, LeavesTheOtherElevenClassesUnregistered)
{
    for (const ACHAR* name : kNotRegisteredAtLoad)
        EXPECT_EQ(classNamed(name), nullptr);
}

TEST_F(PluginLoading, UnlocksItselfDeclaresMdiAwarenessAndRegistersItsService)
{
    EXPECT_TRUE(module().unlocked);
    EXPECT_TRUE(module().mdiAware);
    EXPECT_TRUE(acrxServiceIsRegistered(u"ReRezIvo"));
    ASSERT_EQ(module().services.size(), 1u);
    EXPECT_EQ(module().services[0], u"ReRezIvo");
}

TEST_F(PluginLoading, CreationFunctionMakesAnObjectOfTheClass)
{
    AcRxClass* cls = classNamed(u"SAGenFitting");
    ASSERT_NE(cls, nullptr);
    AcRxObject* obj = cls->create();
    ASSERT_NE(obj, nullptr);
    // The exact class is checked first, then the inheritance through the parent chain.
    EXPECT_EQ(obj->isA(), cls);
    EXPECT_TRUE(obj->isKindOf(classNamed(u"AcDbEntity")));
    // The object was never added to a database, so the test still owns it.
    delete obj;
}

TEST_F(PluginLoading, OtherMessagesChangeNothingAndAnswerOk)
{
    const auto classesBefore = acrxClassDictionary()->numEntries();
    const AcRx::AppMsgCode others[] = {AcRx::kLoadDwgMsg, AcRx::kUnloadDwgMsg, AcRx::kInvkSubrMsg,
                                       AcRx::kQuitMsg,    AcRx::kSaveMsg,      static_cast<AcRx::AppMsgCode>(99)};
    for (AcRx::AppMsgCode msg : others) {
        EXPECT_EQ(entryPoint()(msg, module().handle), AcRx::kRetOK);
        EXPECT_EQ(acrxClassDictionary()->numEntries(), classesBefore);
        EXPECT_TRUE(acrxServiceIsRegistered(u"ReRezIvo"));
    }
}

// Runs last in this suite (gtest keeps declaration order within a file).
TEST_F(PluginLoading, UnloadWithdrawsTheServiceKeepsTheClassesAndIsSafeTwice)
{
    // The message goes straight to the entry point, so the module stays loaded and its classes can
    // still be looked up.
    EXPECT_EQ(entryPoint()(AcRx::kUnloadAppMsg, module().handle), AcRx::kRetOK);
    EXPECT_FALSE(acrxServiceIsRegistered(u"ReRezIvo"));
    for (const ExpectedClass& e : kRegisteredAtLoad)
        EXPECT_NE(classNamed(e.name), nullptr);
    // The service is already gone: nothing to delete, still OK.
    EXPECT_EQ(entryPoint()(AcRx::kUnloadAppMsg, module().handle), AcRx::kRetOK);
    // The plug-in unlocked itself, so the host may unmap it.
    EXPECT_TRUE(acrxDynamicLinker()->unloadModule(enablerPath()));
    EXPECT_TRUE(acrxDynamicLinker()->loadedModules().empty());
}

TEST(PluginRefusal, FilesThatAreNotPluginsAreRefusedWithOneLine)
{
    const ducttest::ScratchFolder dir("plugin-refusal");
    const std::string notLibrary = dir / "not_a_module.so";
    std::ofstream(notLibrary) << "plain text\n";
    struct Case {
        std::string path;
        Acad::ErrorStatus code;
        const char* says;
    } cases[] = {
        {notLibrary, Acad::eFileAccessErr, "not a loadable module"},
        {dir / "missing.so", Acad::eFileAccessErr, "not a loadable module"},
        {ducttest::programFolder() + "/libhostkit.so", Acad::eNotThatKindOfClass, "not a plug-in"},
    };
    for (const Case& c : cases) {
        const HostResult loaded = acrxDynamicLinker()->loadModule(c.path);
        EXPECT_EQ(loaded.code, c.code) << c.path;
        EXPECT_NE(loaded.detail.find(c.says), std::string::npos) << loaded.detail;
        EXPECT_EQ(loaded.detail.find('\n'), std::string::npos);
    }
}

TEST(PluginRefusal, HostProgramExitsOneOnAFileThatIsNotAPlugin)
{
    const ducttest::ScratchFolder dir("plugin-refusal");
    const std::string notLibrary = dir / "not_a_module.so";
    std::ofstream(notLibrary) << "plain text\n";
    const std::string errFile = dir / "ducthost_err.txt";
    const std::string cmd =
        ducttest::programFolder() + "/ducthost --load " + notLibrary + " modules >/dev/null 2>" + errFile;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(errFile);
    std::string line, extra;
    std::getline(in, line);
    EXPECT_NE(line.find(notLibrary), std::string::npos) << line;
    EXPECT_NE(line.find("not a loadable module"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(in, extra)) << "more than one line: " << extra;
}

} // namespace
