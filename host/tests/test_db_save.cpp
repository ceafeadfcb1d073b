// Saving a drawing file safely: the temporary made where no planted link can redirect it, the
// target's permissions kept, the system's reason for a failure, and a save killed at any point
// leaving the old or the new file whole with nothing else beside it. (A save that fails part
// way is in test_db_file.cpp.)
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "db/dbents.h"
#include "db/dbfile.h"
#include "db/dboutputfile.h"
#include "rx/hosttestcontrol.h"
#include "test_db_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A drawing of `lines` lines in a database of its own.
std::unique_ptr<AcDbDatabase> drawingOfLines(int lines)
{
    auto db = std::make_unique<AcDbDatabase>();
    for (int i = 0; i < lines; ++i)
        ducttest::appendToModelSpace(*db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
    return db;
}

// Each test runs with the unnamed temporaries of this file system and with named ones, as on
// file systems that have no unnamed temporaries.
class DbSave : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { hostSetOutputFileNamedTemporaries(GetParam()); }
    void TearDown() override
    {
        hostSetOutputFileNamedTemporaries(false);
        hostSetSaveFailAfterBytes(-1);
    }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, DbSave, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Named" : "Unnamed"; });

TEST_P(DbSave, PlantedLinksAtTemporaryNamesAreNeverFollowed)
{
    ducttest::ScratchFolder dir;
    const std::string victim = dir.file("victim.txt");
    hkWriteBytes(victim, {'k', 'e', 'e', 'p'});
    const std::string path = dir.file("plan.drw");
    // Names a save once used for its temporary, planted as links to the victim and to a file
    // that does not exist yet.
    fs::create_symlink(victim, path + ".tmp");
    fs::create_symlink(dir.file("created-by-link"), dir.file("plan.tmp.drw"));
    auto db = drawingOfLines(3);
    ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);
    ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(victim),
              (std::vector<Adesk::UInt8>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::exists(dir.file("created-by-link")));
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"plan.drw", "plan.drw.tmp", "plan.tmp.drw", "victim.txt"}));
}

// A save killed between naming its temporary and renaming it over the target leaves
// NAME.tmp-PID-XXXXXX.EXT: the next save of that target removes such files whose writer is gone,
// and nothing else.
TEST_P(DbSave, TemporariesOfWritersThatAreGoneAreRemovedByTheNextSave)
{
    ducttest::ScratchFolder dir;
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    const std::vector<std::string> stale = {"plan.tmp-" + dead + "-aB3dE9.drw"};
    const std::vector<std::string> kept = {"plan.tmp-" + alive + "-aB3dE9.drw", // its writer is at work
                                           "plan.tmp-" + dead + "-aB3dE.drw",   // not such a name
                                           "plan.tmp-" + dead + "-aB3dE9.txt",  // another target's
                                           "other.tmp-" + dead + "-aB3dE9.drw"};
    for (const std::string& name : stale)
        hkWriteBytes(dir.file(name), {'x'});
    for (const std::string& name : kept)
        hkWriteBytes(dir.file(name), {'x'});
    fs::create_directory(dir.file("plan.tmp-" + dead + "-cD4fG0.drw")); // not a file
    auto db = drawingOfLines(3);
    ASSERT_EQ(db->saveAs(dir.file("plan.drw").c_str()), Acad::eOk);
    std::vector<std::string> expected = kept;
    expected.push_back("plan.drw");
    expected.push_back("plan.tmp-" + dead + "-cD4fG0.drw");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
}

TEST_P(DbSave, KeepsTheTargetsPermissionsAndGivesNewFilesTheUmasks)
{
    ducttest::ScratchFolder dir;
    auto db = drawingOfLines(2);
    const std::string path = dir.file("plan.drw");
    const mode_t mask = ::umask(022);
    ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    for (mode_t mode : {0600u, 0640u, 0444u}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    ::umask(mask);
}

TEST_P(DbSave, AFailedSaveNamesTheSystemsReasonAndLeavesNoTemporary)
{
    ducttest::ScratchFolder dir;
    auto db = drawingOfLines(5);
    const std::string path = dir.file("plan.drw");
    ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);
    const std::vector<Adesk::UInt8> before = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
    ducttest::appendToModelSpace(*db, new AcDbPoint(AcGePoint3d(9, 9, 9)));
    hostSetSaveFailAfterBytes(100);
    const HostResult full = hostSaveDrawing(*db, path.c_str());
    EXPECT_EQ(full.code, Acad::eFileSystemErr);
    EXPECT_EQ(full.detail, "No space left on device");
    EXPECT_EQ(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), before);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plan.drw"});
    hostSetSaveFailAfterBytes(-1);

    struct Case {
        std::string path;
        Acad::ErrorStatus code;
        const char* detail;
    } cases[] = {
        {dir.file("absent/plan.drw"), Acad::eFileAccessErr, "No such file or directory"},
        {dir.path(), Acad::eFileAccessErr, "Is a directory"},
        {"/dev/full", Acad::eFileSystemErr, "No space left on device"},
        {"", Acad::eInvalidInput, "no file name"},
    };
    for (const Case& c : cases) {
        const HostResult saved = hostSaveDrawing(*db, c.path.c_str());
        EXPECT_EQ(saved.code, c.code) << c.path;
        EXPECT_EQ(saved.detail, c.detail) << c.path;
        EXPECT_EQ(db->saveAs(c.path.c_str()), c.code) << "saveAs answers the same status";
    }
}

// With unnamed temporaries, as this file system has them: a named one would stay behind a kill.
TEST(DbSaveKilled, ASaveKilledAtAnyPointLeavesTheOldOrTheNewFileWhole)
{
    ducttest::ScratchFolder dir;
    const std::string path = dir.file("plan.drw");
    auto oldDb = drawingOfLines(10);
    ASSERT_EQ(oldDb->saveAs(path.c_str()), Acad::eOk);
    const std::vector<Adesk::UInt8> oldBytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);

    // Large enough that a save takes a while; its bytes as a save under the same name gives them.
    ducttest::ScratchFolder reference;
    const std::string newPath = reference.file("plan.drw");
    auto newDb = drawingOfLines(12000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(newDb->saveAs(newPath.c_str()), Acad::eOk);
    const auto saveTime = std::chrono::steady_clock::now() - start;
    const std::vector<Adesk::UInt8> newBytes = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(newPath);
    ASSERT_GT(newBytes.size(), 500000u);

    std::mt19937 random(20261218);
    std::uniform_int_distribution<long long> pick(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 5 / 4);
    int sawOld = 0;
    for (int round = 0; round < 20; ++round) {
        hkWriteBytes(path, oldBytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(newDb->saveAs(path.c_str()) == Acad::eOk ? 0 : 1);
        std::this_thread::sleep_for(std::chrono::microseconds(pick(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::vector<Adesk::UInt8> now = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);
        const bool isOld = now == oldBytes;
        const bool isNew = now == newBytes;
        EXPECT_TRUE(isOld || isNew) << "round " << round << ": " << now.size() << " bytes";
        sawOld += isOld;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plan.drw"}) << "round " << round;
    }
    EXPECT_GT(sawOld, 0) << "no kill came before the save finished";
}

} // namespace
