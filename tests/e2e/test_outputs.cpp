// End-to-end tests of where ducthost's outputs go: links written through, FIFOs and standard
// output written directly, a drawing read from standard input, and failed writes that leave the
// old file as it was and no temporary; and entities that do not open, skipped and named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "brep/dbsol3d.h"
#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbfile.h"
#include "db/dbsymtb.h"
#include "ducthost_run.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

ProcessResult ducthost(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    return runDucthost(args, options);
}

// The file is opened in binary mode and written by size, so drawing bytes with zeros in them
// arrive unchanged. The function returns void because ASSERT macros need that.
void writeText(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Counts line ends, not lines: "a\nb" gives 1. A message therefore counts as one line only if it
// ends with a newline.
int lineCount(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// Every name in a folder that is not one of `expected`: temporaries left behind.
std::vector<std::string> strayNames(const std::string& dir, const std::vector<std::string>& expected)
{
    std::vector<std::string> stray;
    // Only the folder's top level is looked at, and an expected name that is absent is not
    // reported. An empty answer means nothing extra, not that everything is there.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        bool known = false;
        for (const std::string& e : expected)
            known |= e == name;
        if (!known)
            stray.push_back(name);
    }
    return stray;
}

using ducttest::ScratchFolder;

// A line and a box solid; answers the line's handle.
std::string saveSample(const std::string& file)
{
    AcDbDatabase db(true);
    // The database is local, so the working database is set back to null before the function ends;
    // otherwise the host services would keep a pointer to a destroyed object.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbBlockTable* table = nullptr;
    // EXPECT is used here instead of ASSERT because the function returns a value, which ASSERT
    // does not allow.
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    table->close();
    AcDbObjectId lineId;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    EXPECT_EQ(ms->appendAcDbEntity(lineId, line), Acad::eOk);
    line->close();
    auto* box = new AcDb3dSolid();
    EXPECT_EQ(box->createBox(2, 3, 4), Acad::eOk);
    AcDbObjectId boxId;
    EXPECT_EQ(ms->appendAcDbEntity(boxId, box), Acad::eOk);
    box->close();
    ms->close();
    EXPECT_EQ(db.saveAs(file.c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The handle is read while the database still exists. In its hexadecimal form it serves both
    // as the --handle argument and as the text looked for in listings.
    return lineId.handle().asHex();
}

// One output-writing command, with the beginning its output has.
struct Writer {
    const char* name;
    std::vector<std::string> args; // OUT stands for the output
    std::string ext;
    // Left empty for commands that write a drawing; expectOutput then compares with the first
    // bytes of a drawing that was saved in SetUp.
    std::string starts;
};

// The tests that loop over this table run every command through the same checks, so a new output
// command gets them all by being added here.
std::vector<Writer> writers(const std::string& drawing, const std::string& line)
{
    return {
        {"save", {"save", drawing, "-o", "OUT"}, ".drw", ""},
        {"move", {"move", drawing, "--handle", line, "--by", "1,0,0", "-o", "OUT"}, ".drw", ""},
        {"render", {"render", drawing, "-o", "OUT", "--format", "svg"}, ".svg", "<?xml"},
        {"export dxf", {"export", drawing, "--dxf", "OUT"}, ".dxf", "  0\nSECTION"},
        {"export step", {"export", drawing, "--step", "OUT"}, ".step", "ISO-10303-21;"},
        {"export stl", {"export", drawing, "--stl", "OUT"}, ".stl", "solid "},
    };
}

std::vector<std::string> withOut(std::vector<std::string> args, const std::string& out)
{
    // The list is a copy, so the entry in the writers table keeps its placeholder for the next
    // use. Only an argument that is exactly OUT is replaced, not one that merely contains it.
    for (std::string& a : args)
        if (a == "OUT")
            a = out;
    return args;
}

class OutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_drawing = m_in / "sample.drw";
        m_line = saveSample(m_drawing);
        const ProcessResult r = ducthost({"save", m_drawing, "-o", m_in / "copy.drw"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        m_drawingStart = ducttest::fileBytes(m_drawing).substr(0, 8);
    }
    // The output looks like what the command writes.
    void expectOutput(const Writer& w, const std::string& bytes, const std::string& where) const
    {
        const std::string start = w.starts.empty() ? m_drawingStart : w.starts;
        EXPECT_EQ(bytes.compare(0, start.size(), start), 0) << w.name << " " << where << ": " << bytes.substr(0, 40);
    }

    ScratchFolder m_in;
    std::string m_drawing;
    std::string m_line;
    std::string m_drawingStart;
};

TEST_F(OutputsTest, LinksAreWrittenThroughAndStay)
{
    for (const Writer& w : writers(m_drawing, m_line)) {
        SCOPED_TRACE(w.name);
        ScratchFolder here;
        ScratchFolder there;
        const struct {
            const char* what;
            std::string target; // the file the link names
        } cases[] = {
            {"link to a file", here / ("file" + w.ext)},
            {"link into another folder", there / ("file" + w.ext)},
            {"dangling link", there / ("new" + w.ext)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const bool existing = std::string(c.what) != "dangling link";
            if (existing) {
                writeText(c.target, "old");
                ::chmod(c.target.c_str(), 0640);
            }
            const std::string link = here / ("link-" + std::to_string(&c - cases) + w.ext);
            fs::create_symlink(c.target, link);
            const ProcessResult r = ducthost(withOut(w.args, link));
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(fs::read_symlink(link).string(), c.target);
            expectOutput(w, ducttest::fileBytes(c.target), c.what);
            if (existing) {
                struct stat st {};
                ASSERT_EQ(::stat(c.target.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0640u) << "the target keeps its permissions";
            }
        }
        EXPECT_EQ(strayNames(here.path(), {"file" + w.ext, "link-0" + w.ext, "link-1" + w.ext, "link-2" + w.ext}),
                  std::vector<std::string>{});
        EXPECT_EQ(strayNames(there.path(), {"file" + w.ext, "new" + w.ext}), std::vector<std::string>{});
    }
}

TEST_F(OutputsTest, FifosAndStandardOutputAreWrittenDirectly)
{
    for (const Writer& w : writers(m_drawing, m_line)) {
        SCOPED_TRACE(w.name);
        ScratchFolder dir;
        const std::string fifo = dir / ("pipe" + w.ext);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string received;
        std::thread reader([&] { received = ducttest::fileBytes(fifo); });
        const ProcessResult r = ducthost(withOut(w.args, fifo));
        // Lets the reader go if the command never opened the FIFO.
        const int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (unblock >= 0)
            ::close(unblock);
        reader.join();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        expectOutput(w, received, "FIFO");
        struct stat st {};
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(strayNames(dir.path(), {"pipe" + w.ext}), std::vector<std::string>{});

        const ProcessResult piped = ducthost(withOut(w.args, "-"));
        EXPECT_EQ(piped.exitCode, 0) << piped.err;
        expectOutput(w, piped.out, "standard output");

        // /dev/stdout is this process's standard output, written where it stands: after what
        // was written before, not over it, and not replaced by a new file.
        std::string line = "echo before; exec '" + ducttest::programFolder() + "/ducthost'";
        for (const std::string& a : withOut(w.args, "/dev/stdout"))
            line += " '" + a + "'";
        const ProcessResult device = runProcess("sh", {"-c", line});
        EXPECT_EQ(device.exitCode, 0) << device.err;
        ASSERT_EQ(device.out.rfind("before\n", 0), 0u) << device.out.substr(0, 40);
        expectOutput(w, device.out.substr(7), "/dev/stdout");
        // A drawing also holds its file name, "stdout" in UTF-16, where "-" gives none.
        EXPECT_EQ(device.out.size(), 7 + piped.out.size() + (w.ext == ".drw" ? 2 * std::string("stdout").size() : 0u));
    }
}

TEST_F(OutputsTest, FailedWritesLeaveTheOldFileAndNoTemporary)
{
    for (const Writer& w : writers(m_drawing, m_line)) {
        SCOPED_TRACE(w.name);
        ScratchFolder dir;
        const std::string locked = dir / "locked";
        fs::create_directory(locked);
        const std::string old = locked + "/out" + w.ext;
        writeText(old, "old contents");
        ::chmod(locked.c_str(), 0555);
        // Root writes anywhere: then the command runs as root without the capabilities that
        // override permissions. It stays the same user, so a checkout in a private folder works.
        std::vector<std::string> args = withOut(w.args, old);
        std::string program = ducttest::programFolder() + "/ducthost";
        if (::geteuid() == 0) {
            args.insert(args.begin(), {"--inh-caps=-all", "--bounding-set=-all", program});
            program = "setpriv";
        }
        const ProcessResult r = runProcess(program, args);
        if (r.exitCode == 127 || (::geteuid() == 0 && r.err.find("setpriv") != std::string::npos)) {
            ADD_FAILURE() << "cannot drop the capabilities: " << r.err;
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_EQ(lineCount(r.err), 1) << r.err;
            EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
            EXPECT_EQ(ducttest::fileBytes(old), "old contents");
            EXPECT_EQ(strayNames(locked, {"out" + w.ext}), std::vector<std::string>{});
        }
        ::chmod(locked.c_str(), 0755);

        // A full disk: the system's reason is named.
        const ProcessResult full = ducthost(withOut(w.args, "/dev/full"));
        EXPECT_EQ(full.exitCode, 1) << full.err;
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;

        // A folder that does not exist is a bad argument; a link into one is a failed write.
        const ProcessResult missing = ducthost(withOut(w.args, dir / ("absent/out" + w.ext)));
        EXPECT_EQ(missing.exitCode, 2) << missing.err;
        const std::string intoNowhere = dir / ("nowhere" + w.ext);
        fs::create_symlink(dir / ("absent/out" + w.ext), intoNowhere);
        const ProcessResult viaLink = ducthost(withOut(w.args, intoNowhere));
        EXPECT_EQ(viaLink.exitCode, 1) << viaLink.err;
        EXPECT_NE(viaLink.err.find("No such file or directory"), std::string::npos) << viaLink.err;
        EXPECT_FALSE(fs::exists(dir / "absent"));
        EXPECT_EQ(strayNames(dir.path(), {"locked", "nowhere" + w.ext}), std::vector<std::string>{});
    }
}

// The writers hand their text on as they make it: a write that fails in the target's own folder
// (here the process's file size limit, as a full disk would) still names the system's reason,
// leaves an old target as it was and a new one not made, and no temporary.
TEST_F(OutputsTest, AWriteThatFailsInTheTargetsFolderNamesTheReasonAndLeavesNothingHalfWritten)
{
    std::vector<Writer> streamed;
    for (const Writer& w : writers(m_drawing, m_line))
        if (w.ext != ".step" && w.ext != ".stl") // written by the modeller's exporter, not streamed
            streamed.push_back(w);
    streamed.push_back({"view", {"view", m_drawing, "-o", "OUT"}, ".html", "<!DOCTYPE html>"});
    for (const Writer& w : streamed) {
        SCOPED_TRACE(w.name);
        ScratchFolder dir;
        const std::string old = dir / ("old" + w.ext);
        writeText(old, "old contents");
        for (const std::string& out : {old, dir / ("new" + w.ext)}) {
            // One block of 1 KiB, past which a write fails with EFBIG (the signal ignored).
            std::vector<std::string> args = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                                             ducttest::programFolder() + "/ducthost"};
            for (const std::string& a : withOut(w.args, out))
                args.push_back(a);
            const ProcessResult r = runProcess("/bin/bash", args);
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_EQ(lineCount(r.err), 1) << r.err;
            EXPECT_NE(r.err.find(out + ": cannot "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        }
        EXPECT_EQ(ducttest::fileBytes(old), "old contents");
        EXPECT_EQ(strayNames(dir.path(), {"old" + w.ext}), std::vector<std::string>{});
    }
}

TEST_F(OutputsTest, DashReadsTheDrawingFromStandardInput)
{
    ProcessOptions fromFile;
    // The child's standard input is the sample file itself, so the results can be compared with
    // those of the same command given the path.
    fromFile.stdinPath = m_drawing;
    const ProcessResult dumped = ducthost({"dump", "-"}, fromFile);
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // Comparing the whole output requires that it is the same whether the drawing came by path or
    // by standard input.
    EXPECT_EQ(dumped.out, ducthost({"dump", m_drawing}).out);
    // Audit reads the file twice; standard input is read once.
    const ProcessResult audited = ducthost({"audit", "-"}, fromFile);
    EXPECT_EQ(audited.exitCode, 0) << audited.err;
    EXPECT_EQ(audited.out, ducthost({"audit", m_drawing}).out);
    // Through a pipe end to end: save - -o -.
    const std::string copy = m_in / "piped.drw";
    // Nothing but the drawing may appear on standard output here; any message among the bytes
    // would spoil the copy that is written and compared next.
    const ProcessResult piped = ducthost({"save", "-", "-o", "-"}, fromFile);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    writeText(copy, piped.out);
    EXPECT_EQ(ducthost({"diff", m_drawing, copy}).exitCode, 0);

    ProcessOptions notADrawing;
    // /dev/null gives an empty input, which must be refused as a drawing. The message says
    // "standard input" where a file's path would otherwise stand.
    notADrawing.stdinPath = "/dev/null";
    const ProcessResult empty = ducthost({"info", "-"}, notADrawing);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err.rfind("ducthost: standard input: not a readable drawing", 0), 0u) << empty.err;
}

// ---- entities that do not open -------------------------------------------------------------

void putLe64(std::vector<Adesk::UInt8>& bytes, std::size_t at, Adesk::UInt64 value)
{
    // The lowest byte goes first: 0xDEAD is stored as AD DE followed by six zeros. The caller must
    // make sure that eight bytes are there from the given position.
    for (int i = 0; i < 8; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<Adesk::UInt8>(value >> (8 * i));
}

// Model space's entries for `handles` pointed at `to` in the file, everything else kept.
void repointModelSpaceEntries(const std::string& file, const std::vector<std::pair<Adesk::UInt64, Adesk::UInt64>>& to)
{
    const std::string raw = ducttest::fileBytes(file);
    std::vector<Adesk::UInt8> bytes(raw.begin(), raw.end());
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(bytes, image, checksumOk, failure), Acad::eOk) << failure.detail;
    bool found = false;
    for (HostFileObject& o : image.objects) {
        if (image.classes[o.classIndex].name != u"AcDbBlockTableRecord")
            continue;
        for (const auto& [from, target] : to)
            for (std::size_t i = 0; i + 9 <= o.record.size(); ++i) {
                Adesk::UInt64 h = 0;
                for (int b = 0; b < 8; ++b)
                    h |= static_cast<Adesk::UInt64>(o.record[i + 1 + static_cast<std::size_t>(b)]) << (8 * b);
                if (o.record[i] == 17 && h == from) { // a hardOwnershipId item
                    putLe64(o.record, i + 1, target);
                    found = true;
                }
            }
    }
    ASSERT_TRUE(found);
    std::vector<Adesk::UInt8> out;
    hostWriteFileImage(image, out);
    writeText(file, std::string(out.begin(), out.end()));
}

TEST_F(OutputsTest, EntitiesThatDoNotOpenAreSkippedAndNamed)
{
    // Three more lines; their model-space entries become a dangling handle, a null one and a
    // dictionary's.
    const std::string damaged = m_in / "damaged.drw";
    std::vector<Adesk::UInt64> lines;
    Adesk::UInt64 dictionary = 0;
    {
        AcDbDatabase db(false);
        ASSERT_EQ(db.readDwgFile(m_drawing.c_str()), Acad::eOk);
        dictionary = db.namedObjectsDictionaryId().handle().value();
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
        table->close();
        for (int i = 0; i < 3; ++i) {
            AcDbObjectId id;
            auto* line = new AcDbLine(AcGePoint3d(0, i + 1.0, 0), AcGePoint3d(5, i + 1.0, 0));
            ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
            line->close();
            lines.push_back(id.handle().value());
        }
        ms->close();
        ASSERT_EQ(db.saveAs(damaged.c_str()), Acad::eOk);
    }
    repointModelSpaceEntries(damaged, {{lines[0], 0xDEAD}, {lines[1], 0}, {lines[2], dictionary}});
    const std::string dictionaryHex = AcDbHandle(dictionary).asHex();

    ScratchFolder out;
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string mustHave; // the sound entities are in the output
        int status;
    } commands[] = {
        {"render", {"render", damaged, "-o", out / "d.svg"}, "", 3},
        {"draw", {"draw", damaged}, "\"AcDb3dSolid\"", 3},
        {"list", {"list", damaged}, "Handle = " + m_line, 3},
        {"entities", {"entities", damaged}, m_line + "  AcDbLine", 3},
        {"export dxf", {"export", damaged, "--dxf", out / "d.dxf"}, "", 3},
        {"export step", {"export", damaged, "--step", out / "d.step"}, "", 3},
        {"takeoff", {"takeoff", damaged}, "handle,class,layer", 3},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = ducthost(c.args);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        EXPECT_NE(r.out.find(c.mustHave), std::string::npos) << r.out.substr(0, 400);
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
            continue;
        }
        // The STEP export ends with the line naming what has no 3-D shape (the lines).
        const bool shapes = std::string(c.what) == "export step";
        EXPECT_EQ(lineCount(r.err), shapes ? 4 : 3) << r.err;
        if (shapes) {
            EXPECT_NE(r.err.find("\nducthost: left out "), std::string::npos) << r.err;
        }
        for (const std::string& h : {std::string("DEAD"), std::string("0"), dictionaryHex})
            EXPECT_NE(r.err.find("ducthost: " + damaged + ": skipped entity " + h + " ("), std::string::npos)
                << h << ": " << r.err;
    }
    EXPECT_NE(ducttest::fileBytes(out / "d.svg").find("data-handle=\"" + m_line + "\""), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "d.dxf"));
}

// The block table's record cut short: the drawing opens (audit names the damage, save keeps the
// record), and the commands that show model space say in one line that they cannot, exit 1.
TEST_F(OutputsTest, AnUnreadableBlockTableIsOneLineAndExitOne)
{
    const std::string damaged = m_in / "no-block-table.drw";
    {
        const std::string raw = ducttest::fileBytes(m_drawing);
        std::vector<Adesk::UInt8> bytes(raw.begin(), raw.end());
        HostFileImage image;
        bool checksumOk = false;
        HostReadFailure failure;
        ASSERT_EQ(hostReadFileImage(bytes, image, checksumOk, failure), Acad::eOk) << failure.detail;
        bool cut = false;
        for (HostFileObject& o : image.objects)
            if (image.classes[o.classIndex].name == u"AcDbBlockTable") {
                o.record.resize(3);
                cut = true;
            }
        ASSERT_TRUE(cut);
        std::vector<Adesk::UInt8> out;
        hostWriteFileImage(image, out);
        writeText(damaged, std::string(out.begin(), out.end()));
    }
    ScratchFolder out;
    const struct {
        const char* what;
        std::vector<std::string> args;
    } commands[] = {
        {"render", {"render", damaged, "-o", out / "d.svg"}},
        {"list", {"list", damaged}},
        {"draw", {"draw", damaged}},
        {"entities", {"entities", damaged}},
        {"export dxf", {"export", damaged, "--dxf", out / "d.dxf"}},
        {"view", {"view", damaged, "-o", out / "d.html"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = ducthost(c.args);
        EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 200);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("ducthost: " + damaged + ": the block table cannot be read ("), std::string::npos)
            << r.err;
    }
    EXPECT_TRUE(strayNames(out.path(), {}).empty());
    const ProcessResult audit = ducthost({"audit", damaged});
    EXPECT_EQ(audit.exitCode, 1);
    EXPECT_NE(audit.out.find("AcDbBlockTable"), std::string::npos) << audit.out;
}

// Standard output that loses what a command wrote (a full device, a descriptor closed from the
// start, a pipe whose reader has gone while SIGPIPE is ignored) is exit 1 with the system's reason,
// never success; a closed pipe ends quietly.
TEST_F(OutputsTest, StandardOutputThatLosesTheOutputIsExitOneWithTheReason)
{
    const std::string program = ducttest::programFolder() + "/ducthost";
    const struct {
        const char* what;
        std::string redirect;
        std::string reason; // empty: no word
    } outputs[] = {
        {"full device", "> /dev/full", "No space left on device"},
        {"closed", ">&-", "Bad file descriptor"},
        {"closed pipe", "| true", ""},
    };
    const std::vector<std::string> commands = {
        "list " + m_drawing + " --json", "draw " + m_drawing,     "audit " + m_drawing,
        "dump " + m_drawing + " --json", "entities " + m_drawing, "list --help"};
    for (const auto& o : outputs)
        for (const std::string& c : commands) {
            SCOPED_TRACE(std::string(o.what) + ": " + c);
            // A pipe: its reader is gone before the command writes (SIGPIPE ignored, as a program
            // started from some services finds it).
            const std::string line = o.reason.empty() ? "trap '' PIPE; (sleep 0.1; exec " + program + " " + c +
                                                            ") | true; exit ${PIPESTATUS[0]}"
                                                      : "exec " + program + " " + c + " " + o.redirect;
            const ProcessResult r = runProcess("/bin/bash", {"-c", line});
            EXPECT_EQ(r.exitCode, 1) << r.err;
            if (o.reason.empty())
                EXPECT_EQ(r.err, "");
            else
                EXPECT_EQ(r.err, "ducthost: standard output: " + o.reason + "\n");
        }
    const ProcessResult sound =
        runProcess("/bin/sh", {"-c", "exec " + program + " entities " + m_drawing + " > /dev/null"});
    EXPECT_EQ(sound.exitCode, 0) << sound.err;
}

} // namespace
