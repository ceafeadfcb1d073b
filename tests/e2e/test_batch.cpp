// End-to-end tests of the batch commands (render, export, view, save over several drawings): one
// output each in a folder, named after the drawing and the same as a one-drawing run's; -j N
// child processes at once, run without a shell; each failure (a child that dies included) on its
// own line and the worst status; progress counting drawings; and the GNU parallel recipe of
// docs/cli.md run on this machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"
#include "demo_drawing.h"
#include "ducthost_run.h"

namespace fs = std::filesystem;

namespace {

DemoDrawing* gDemo = nullptr;

class BatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gDemo = new DemoDrawing;
        MakeDemoDrawing("ducthost-batch", *gDemo);
    }
    static void TearDownTestSuite()
    {
        RemoveDemoDrawing(*gDemo);
        delete gDemo;
        gDemo = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(gDemo->dir.empty()); }

    // A new folder in the suite's, with copies of the demo named `names`; answers their paths.
    std::vector<std::string> copies(const std::string& folder, const std::vector<std::string>& names) const
    {
        fs::create_directories(path(folder));
        std::vector<std::string> files;
        for (const std::string& name : names) {
            files.push_back(path(folder + "/" + name));
            fs::copy_file(gDemo->drawing, files.back(), fs::copy_options::overwrite_existing);
        }
        return files;
    }
    std::string path(const std::string& name) const { return gDemo->dir + "/" + name; }
};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The demo with model space's entry for entity A pointing at a handle that holds nothing: every
// command over model space skips it (status 3).
void writeDemoWithADanglingEntry(const std::string& demo, const std::string& file)
{
    const std::string raw = ducttest::fileBytes(demo);
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(std::vector<Adesk::UInt8>(raw.begin(), raw.end()), image, checksumOk, failure),
              Acad::eOk);
    bool found = false;
    for (HostFileObject& o : image.objects) {
        if (image.classes[o.classIndex].name != u"AcDbBlockTableRecord")
            continue;
        std::vector<HostFilerItem> items;
        const HostReadFailure split = hostDecodeTaggedRecord(o.record, items);
        ASSERT_TRUE(split.ok()) << split.placedText();
        for (const HostFilerItem& item : items) {
            Adesk::UInt64 handle = 0;
            if (item.type == AcDb::kItemHardOwnershipId && item.getHandle(handle) && handle == 0xA) {
                o.record[item.offset + 1] = 0xAD; // 0xA -> 0xDEAD, little-endian
                o.record[item.offset + 2] = 0xDE;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    std::vector<Adesk::UInt8> out;
    hostWriteFileImage(image, out);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

int lineCount(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n' ? 1 : 0;
    return n;
}

TEST_F(BatchTest, EachDrawingGetsItsOwnOutputLikeAOneDrawingRun)
{
    const std::vector<std::string> drawings = copies("in", {"plan1.drw", "plan2.drw", "level 3.drw"});
    struct Case {
        const char* command;
        std::vector<std::string> options; // OUT stands for the output
        std::string extension;
        bool sameBytes; // STEP files carry the time they were written
    };
    const std::vector<Case> cases = {
        {"render", {"-o", "OUT", "--view", "iso"}, ".svg", true},
        {"render", {"-o", "OUT", "--format", "png"}, ".png", true},
        {"export", {"--dxf", "OUT"}, ".dxf", true},
        {"export", {"--step", "OUT"}, ".step", false},
        {"export", {"--stl", "OUT", "--only", "Ny3DSolid"}, ".stl", true},
        {"view", {"-o", "OUT"}, ".html", true},
        {"save", {"-o", "OUT"}, ".drw", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.extension);
        const std::string batch = path(std::string("batch-") + c.command + c.extension.substr(1)) + "/";
        const std::string single = path(std::string("single-") + c.command + c.extension.substr(1));
        fs::create_directories(batch);
        fs::create_directories(single);
        std::vector<std::string> options = c.options;
        std::replace(options.begin(), options.end(), std::string("OUT"), batch);
        const ProcessResult r = runDucthost(joined(joined({c.command}, drawings), joined(options, {"-j", "3"})));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // A STEP export names, drawing by drawing, the entities it left out; nothing else is said.
        std::string said = r.err;
        for (const std::string& drawing : drawings) {
            const std::string line = "ducthost: " + drawing + ": left out ";
            const auto at = said.find(line);
            if (c.extension == ".step" && at != std::string::npos)
                said.erase(at, said.find('\n', at) + 1 - at);
            else
                EXPECT_EQ(c.extension == ".step", false) << "no line for " << drawing << "\n" << r.err;
        }
        EXPECT_EQ(said, "");
        for (const std::string& drawing : drawings) {
            const std::string stem = fs::path(drawing).stem().string();
            const std::string made = batch + stem + c.extension;
            ASSERT_TRUE(fileExists(made)) << made;
            if (!c.sameBytes)
                continue;
            // The same as the command gives for that drawing alone, written under the same name.
            std::vector<std::string> one = c.options;
            std::replace(one.begin(), one.end(), std::string("OUT"), single + "/" + stem + c.extension);
            ASSERT_EQ(runDucthost(joined({c.command, drawing}, one)).exitCode, 0);
            EXPECT_EQ(ducttest::fileBytes(made), ducttest::fileBytes(single + "/" + stem + c.extension)) << made;
        }
        std::size_t outputs = 0;
        for (const auto& entry : fs::directory_iterator(batch))
            outputs += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(outputs, drawings.size()) << "one output per drawing, nothing else";
    }
    // One drawing with a folder works the same way.
    const std::string folder = path("one-into-folder") + "/";
    fs::create_directories(folder);
    ASSERT_EQ(runDucthost({"render", drawings[0], "-o", folder}).exitCode, 0);
    EXPECT_TRUE(fileExists(folder + "plan1.svg"));
}

// A drawing that fails is named on a line of its own, the others are done, and the status is
// the worst: with one worker or several.
TEST_F(BatchTest, AFailingDrawingIsItsOwnLineAndStopsNothingElse)
{
    const std::vector<std::string> good = copies("mixed", {"a.drw", "b.drw"});
    const std::string missing = path("mixed/missing.drw");
    const std::string notDrawing = path("mixed/not-a-drawing.drw");
    std::ofstream(notDrawing) << "not a drawing\n";
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        const std::string out = path(std::string("mixed-out-") + jobs) + "/";
        fs::create_directories(out);
        const ProcessResult r = runDucthost({"render", good[0], missing, notDrawing, good[1], "-o", out, "-j", jobs});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(lineCount(r.err), 2) << r.err;
        EXPECT_NE(r.err.find("ducthost: " + missing + ": No such file or directory\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("ducthost: " + notDrawing + ": not a readable drawing ("), std::string::npos) << r.err;
        EXPECT_TRUE(fileExists(out + "a.svg"));
        EXPECT_TRUE(fileExists(out + "b.svg"));
        EXPECT_FALSE(fileExists(out + "missing.svg"));
        EXPECT_FALSE(fileExists(out + "not-a-drawing.svg"));
        EXPECT_EQ(r.out, "");
    }
    // All sound: 0; skipped entities (3) count over success and under a failure.
    const std::string skips = path("mixed/skips.drw");
    writeDemoWithADanglingEntry(gDemo->drawing, skips);
    const std::string out = path("mixed-status") + "/";
    fs::create_directories(out);
    EXPECT_EQ(runDucthost({"export", good[0], good[1], "--dxf", out}).exitCode, 0);
    const ProcessResult skipped = runDucthost({"export", good[0], skips, good[1], "--dxf", out});
    EXPECT_EQ(skipped.exitCode, 3) << skipped.err;
    EXPECT_EQ(skipped.err, "ducthost: " + skips + ": skipped entity DEAD (eUnknownHandle (27))\n");
    EXPECT_EQ(runDucthost({"export", skips, missing, good[0], "--dxf", out}).exitCode, 1);
}

// The drawings' names reach the child processes as arguments, never through a shell.
TEST_F(BatchTest, DrawingNamesAreNeverReadByAShell)
{
    const std::vector<std::string> drawings =
        copies("odd names", {"x; touch injected.drw", "$(touch injected2).drw", "it's.drw"});
    const std::string out = path("odd-out") + "/";
    fs::create_directories(out);
    const ProcessResult r = runDucthost(joined(joined({"save"}, drawings), {"-o", out}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"x; touch injected.drw", "$(touch injected2).drw", "it's.drw"})
        EXPECT_TRUE(fileExists(out + name)) << name;
    for (const char* planted : {"injected", "injected.drw", "injected2"}) {
        EXPECT_FALSE(fileExists(out + planted)) << planted;
        EXPECT_FALSE(fileExists(path("odd names/") + planted)) << planted;
        EXPECT_FALSE(fileExists(planted)) << planted;
    }
}

// Opens a FIFO for writing once a process reads it; false when none does within `seconds`.
bool openWhenRead(const std::string& fifo, int& fd, double seconds)
{
    for (int waited = 0; waited < seconds * 100; ++waited) {
        fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            return true;
        ::usleep(10000);
    }
    return false;
}

void feed(int fd, const std::string& bytes)
{
    ::fcntl(fd, F_SETFL, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// With -j N, N drawings are read at once, each by a process of its own: drawings that are FIFOs
// block their readers until the test writes them, so the readers present at once are counted.
TEST_F(BatchTest, JobsDrawingsAreWorkedOnAtOnce)
{
    const std::string demo = ducttest::fileBytes(gDemo->drawing);
    const std::string folder = path("fifos");
    fs::create_directories(folder + "/out");
    std::vector<std::string> fifos;
    for (const char* name : {"f1.drw", "f2.drw", "f3.drw"}) {
        fifos.push_back(folder + "/" + name);
        ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0);
    }
    {
        ProcessResult result;
        std::thread run([&] {
            result = runDucthost(joined(joined({"render"}, fifos), {"-o", folder + "/out/", "-j", "3"}));
        });
        std::vector<int> fds(fifos.size(), -1);
        bool all = true;
        for (std::size_t i = 0; i < fifos.size(); ++i)
            all &= openWhenRead(fifos[i], fds[i], 60);
        EXPECT_TRUE(all) << "three drawings read at once";
        for (int fd : fds)
            if (fd >= 0)
                feed(fd, demo);
        // Those not read at once are fed as they come, so that a failure does not hang the run.
        for (std::size_t i = 0; i < fifos.size(); ++i)
            if (fds[i] < 0 && openWhenRead(fifos[i], fds[i], 60))
                feed(fds[i], demo);
        run.join();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        for (const char* name : {"f1.svg", "f2.svg", "f3.svg"})
            EXPECT_TRUE(fileExists(folder + "/out/" + name)) << name;
    }
    // One at a time: while the first drawing is being read, nobody reads the second.
    ProcessResult result;
    std::thread run([&] { result = runDucthost({"render", fifos[0], fifos[1], "-o", folder + "/out/", "-j", "1"}); });
    int first = -1;
    int second = -1;
    EXPECT_TRUE(openWhenRead(fifos[0], first, 60));
    EXPECT_FALSE(openWhenRead(fifos[1], second, 0.5));
    if (first >= 0)
        feed(first, demo);
    EXPECT_TRUE(openWhenRead(fifos[1], second, 60));
    if (second >= 0)
        feed(second, demo);
    run.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// The child working on drawing `index` of a run whose arguments hold `file`, or 0.
pid_t childFor(const std::string& file, int index)
{
    const std::string item = std::string("--batch-item") + '\0' + std::to_string(index) + '\0';
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string cmdline = ducttest::fileBytes(entry.path().string() + "/cmdline");
        if (cmdline.find(item) != std::string::npos && cmdline.find(file + '\0') != std::string::npos)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

// A child that dies is named on a line of its own; the other drawings are done.
TEST_F(BatchTest, AChildThatDiesIsNamedAndTheOthersGoOn)
{
    const std::string folder = path("killed");
    fs::create_directories(folder + "/out");
    const std::string fifo = folder + "/stuck.drw";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> good = copies("killed", {"good.drw"});
    ProcessResult result;
    std::thread run([&] { result = runDucthost({"render", fifo, good[0], "-o", folder + "/out/", "-j", "2"}); });
    int fd = -1;
    ASSERT_TRUE(openWhenRead(fifo, fd, 60));
    const pid_t child = childFor(fifo, 0);
    EXPECT_GT(child, 0);
    if (child > 0)
        ::kill(child, SIGKILL);
    else
        feed(std::exchange(fd, -1), ducttest::fileBytes(gDemo->drawing));
    run.join();
    if (fd >= 0)
        ::close(fd);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "ducthost: " + fifo + ": the work stopped (signal 9, Killed)\n");
    EXPECT_TRUE(fileExists(folder + "/out/good.svg"));
}

TEST_F(BatchTest, ProgressOnATerminalCountsDrawings)
{
    const std::vector<std::string> drawings = copies("watched", {"p1.drw", "p2.drw", "p3.drw"});
    const std::string out = path("watched-out") + "/";
    fs::create_directories(out);
    const std::vector<std::string> args = joined(joined({"render"}, drawings), {"-o", out, "-j", "2"});
    const ProcessResult watched = runProcessWithTerminalStderr(ducttest::programFolder() + "/ducthost", args);
    EXPECT_EQ(watched.exitCode, 0) << watched.err;
    EXPECT_NE(watched.err.find("render: 0 of 3 drawings"), std::string::npos) << watched.err;
    EXPECT_NE(watched.err.find("render: 3 of 3 drawings"), std::string::npos) << watched.err;
    EXPECT_EQ(watched.err.find('%'), std::string::npos) << "the children show no progress of their own";
    const ProcessResult piped = runDucthost(args);
    EXPECT_EQ(piped.err, "") << "nothing when standard error is not a terminal";
}

// The recipe of docs/cli.md for many machines, as written there, with this machine as the only
// one (--sshlogin :): every drawing of the list gets its picture back beside it.
TEST_F(BatchTest, TheManyMachinesRecipeRunsWithGnuParallel)
{
    std::ifstream doc(std::string(DUCT_SOURCE_DIR) + "/docs/cli.md");
    ASSERT_TRUE(doc);
    std::vector<std::string> recipe;
    std::vector<std::string> block;
    bool inSh = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("```", 0) == 0) {
            if (inSh && recipe.empty())
                for (const std::string& l : block)
                    if (l.rfind("parallel --sshlogin ", 0) == 0)
                        recipe = block;
            inSh = !inSh && line == "```sh";
            block.clear();
            continue;
        }
        if (inSh)
            block.push_back(line);
    }
    ASSERT_FALSE(recipe.empty()) << "no sh block with the parallel recipe in docs/cli.md";

    const std::string folder = path("machines");
    copies("machines/plans", {"north.drw", "south.drw", "east wing.drw", "west.drw"});
    // parallel asks once whether its citation notice was read; a home of the test's own says so.
    fs::create_directories(folder + "/.parallel");
    std::ofstream(folder + "/.parallel/will-cite");
    ProcessOptions inFolder;
    inFolder.workingFolder = folder;
    const std::string pathVar =
        ducttest::programFolder() + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string line : recipe) {
        const auto login = line.find("--sshlogin ");
        if (login != std::string::npos)
            line.replace(login + 11, line.find(' ', login + 11) - (login + 11), ":");
        const ProcessResult r = runProcess("env", {"PATH=" + pathVar, "HOME=" + folder, "sh", "-c", line}, inFolder);
        ASSERT_EQ(r.exitCode, 0) << line << "\n" << r.out << r.err;
    }
    for (const char* name : {"north", "south", "east wing", "west"}) {
        const std::string picture = folder + "/plans/" + name + ".svg";
        ASSERT_TRUE(fileExists(picture)) << picture;
        EXPECT_NE(ducttest::fileBytes(picture).find("<svg"), std::string::npos) << picture;
    }
}

} // namespace
