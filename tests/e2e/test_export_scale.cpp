// Exports of drawings of many fittings with solids read from the file: the bounds that keep a
// forged body's export in check grow with the parts, so an honest large export is written whole.
#include <gtest/gtest.h>

#include <string>

#include "ducthost_run.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

#if defined(__SANITIZE_ADDRESS__)
#define DUCT_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUCT_TEST_ADDRESS_SANITIZER 1
#endif
#endif

TEST(ExportScale, AStepAndAnStlOfManyFittingsAreWrittenWhole)
{
#ifdef DUCT_TEST_ADDRESS_SANITIZER
    // The bound in question is the memory one, which the address sanitizer's reservations leave
    // unset; and under it the modeller's allocations unwind slowly enough to pass the time bound.
    GTEST_SKIP() << "no memory bound is set under the address sanitizer";
#endif
    const ducttest::ScratchFolder dir("export-scale");
    const std::string drawing = dir / "many.drw";
    // 600 fittings: past the memory bound that the solids' bytes alone gave the export.
    ASSERT_EQ(runProcess(ducttest::programFolder() + "/make_drawing", {"600", drawing}).exitCode, 0);
    const ProcessResult step = runDucthost({"export", drawing, "--step", dir / "many.step"});
    ASSERT_EQ(step.exitCode, 0) << step.err;
    EXPECT_GE(occurrences(ducttest::fileBytes(dir / "many.step"), "PRODUCT('"), 600u);
    const ProcessResult stl = runDucthost({"export", drawing, "--stl", dir / "many.stl"});
    ASSERT_EQ(stl.exitCode, 0) << stl.err;
    EXPECT_GT(occurrences(ducttest::fileBytes(dir / "many.stl"), "facet normal"), 600u);
}

} // namespace
