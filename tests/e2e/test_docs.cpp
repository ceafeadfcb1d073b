// The examples of README.md and docs/cli.md and of every command's help, run as written: every
// line of the documents' `sh` blocks that runs ducthost is run by the shell, in page order, in a
// folder of its own holding only the demo drawing (demo-out/), and must end with the status its
// `# exit N` comment gives (0 without one).
// Lines that run other programs (./run) are the project's setup, not examples of ducthost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ducthost_run.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Example {
    std::string source; // file:line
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

// A fresh folder holding only what `ducthost demo --out demo-out` makes, with the program as
// `build/bin/ducthost` (as the README has it) and `ducthost` on PATH (as the docs have it).
class ExampleFolder {
public:
    ExampleFolder() : m_dir("ducthost-docs")
    {
        fs::create_directories(m_dir / "build");
        fs::create_directory_symlink(ducttest::programFolder(), m_dir / "build/bin");
        m_options.workingFolder = m_dir.path();
        EXPECT_EQ(runDucthost({"demo", "--out", "demo-out"}, m_options).exitCode, 0);
    }
    ExampleFolder(const ExampleFolder&) = delete;
    ExampleFolder& operator=(const ExampleFolder&) = delete;

    // Runs the examples one after the other, each by the shell, each with the status it names.
    void run(const std::vector<Example>& examples) const
    {
        const std::string path =
            ducttest::programFolder() + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
        for (const Example& e : examples) {
            const ProcessResult r = runProcess("env", {"PATH=" + path, "sh", "-c", e.command}, m_options);
            EXPECT_EQ(r.exitCode, e.status) << e.source << ": " << e.command << "\n" << r.err;
        }
    }

private:
    ducttest::ScratchFolder m_dir;
    ProcessOptions m_options;
};

std::string sourceFolder() { return DUCT_SOURCE_DIR; }

// Each document's examples in page order, from a folder of its own: an example may use only
// what the demo and the examples above it made.
TEST(DocsTest, EveryExampleRunsAsWrittenInPageOrder)
{
    for (const char* document : {"README.md", "docs/cli.md"}) {
        SCOPED_TRACE(document);
        const std::vector<Example> examples = examplesOf(sourceFolder() + "/" + document, document);
        ASSERT_GE(examples.size(), std::string(document) == "README.md" ? 8u : 40u) << "the examples were not found";
        ExampleFolder folder;
        folder.run(examples);
    }
}

// Every command's help example, in a folder of its own: it runs on the demo as written.
TEST(DocsTest, EveryHelpExampleRunsOnTheDemo)
{
    const std::string list = runDucthost({"help"}).out;
    const std::string marker = "Commands:\n";
    ASSERT_NE(list.find(marker), std::string::npos) << list;
    std::istringstream lines(list.substr(list.find(marker) + marker.size()));
    std::size_t commands = 0;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (line.size() < 3 || line[2] == ' ')
            continue;
        const std::string command = line.substr(2, line.find(' ', 2) - 2);
        SCOPED_TRACE(command);
        ++commands;
        const std::string help = runDucthost({"help", command}).out;
        const auto at = help.find("\nExample:\n");
        ASSERT_NE(at, std::string::npos) << help;
        std::vector<Example> examples;
        std::istringstream exampleLines(help.substr(at + 10));
        for (std::string example; std::getline(exampleLines, example) && example.rfind("  ducthost ", 0) == 0;)
            examples.push_back({"help " + command, example.substr(2), 0});
        ASSERT_FALSE(examples.empty()) << help;
        ExampleFolder folder;
        folder.run(examples);
    }
    EXPECT_GE(commands, 20u);
}

} // namespace
