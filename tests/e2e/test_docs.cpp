// The examples of README.md and docs/cli.md, run as written: every line of their `sh` blocks
// that runs ducthost is run by the shell in a folder holding the demo drawing (demo-out/), one
// after the other, and must end with the status its `# exit N` comment gives (0 without one).
// Lines that run other programs (./run) are the project's setup, not examples of ducthost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ducthost_run.h"

namespace fs = std::filesystem;

namespace {

struct Example {
    std::string source;   // file:line
    std::string command;
    int status = 0;
};

std::vector<Example> examplesOf(const std::string& markdown, const std::string& name)
{
    std::vector<Example> examples;
    std::ifstream in(markdown);
    EXPECT_TRUE(in) << markdown;
    bool inSh = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.rfind("```", 0) == 0) {
            inSh = !inSh && line == "```sh";
            continue;
        }
        if (!inSh || !(line.rfind("ducthost ", 0) == 0 || line.rfind("build/bin/ducthost ", 0) == 0))
            continue;
        Example e{name + ":" + std::to_string(lineNo), line, 0};
        const auto hash = line.rfind("# exit ");
        if (hash != std::string::npos)
            e.status = std::atoi(line.c_str() + hash + 7);
        examples.push_back(e);
    }
    return examples;
}

TEST(DocsTest, EveryExampleRunsAsWritten)
{
    const std::string bin = ducttest::programFolder();
    const std::string source = DUCT_SOURCE_DIR;
    char dirTemplate[] = "/tmp/ducthost-docs-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    // `build/bin/ducthost` as the README has it, and `ducthost` on PATH as the docs have it.
    fs::create_directories(dir + "/build");
    fs::create_directory_symlink(bin, dir + "/build/bin");
    const std::string path = bin + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    ProcessOptions inFolder;
    inFolder.workingFolder = dir;
    ASSERT_EQ(runDucthost({"demo", "--out", "demo-out"}, inFolder).exitCode, 0);

    std::vector<Example> examples = examplesOf(source + "/README.md", "README.md");
    const std::vector<Example> cli = examplesOf(source + "/docs/cli.md", "docs/cli.md");
    examples.insert(examples.end(), cli.begin(), cli.end());
    ASSERT_GE(examples.size(), 40u) << "the examples were not found";
    for (const Example& e : examples) {
        const ProcessResult r = runProcess("env", {"PATH=" + path, "sh", "-c", e.command}, inFolder);
        EXPECT_EQ(r.exitCode, e.status) << e.source << ": " << e.command << "\n" << r.err;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
