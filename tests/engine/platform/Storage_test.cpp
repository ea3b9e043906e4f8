/*
 * Runs the storage and background writer code against real files in temporary folders, and checks
 * what is left on disk as well as what the calls return. Text goes in through direct writes,
 * appended lines or the writer's queue, and many tests then look for the old content, leftover
 * temporary files and logged warnings. The calls are static and act on a shared data folder, so
 * the tests that need a certain folder set it or build a World around it. A log capture has to
 * exist before the call whose warnings it counts. Tests that change privileges or the environment
 * do so in a child process, which leaves the other tests unaffected.
 */
#include "engine/platform/Storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Storage;

namespace {

// Reads the bytes with a plain stream and not with Storage::ReadText, so that a check on a write
// does not depend on the reader. A file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looking backwards from position 0 can match only at the start, which makes rfind a prefix test.
// Subfolders are not entered, and a missing folder throws.
int CountStartingWith(const fs::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(StorageTest, DataFolderIsCreatedAndUsed) {
    test::TempFolder temp;
    // Neither "a" nor "b" exists yet, so the parents have to be made too.
    fs::path folder = temp.path / "a" / "b";
    ASSERT_TRUE(Storage::SetDataFolder(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Storage::DataFolder(), folder);
    EXPECT_EQ(Storage::DataPath("save.json"), folder / "save.json");
}

TEST(StorageTest, DataFolderThatCannotBeMadeIsRefused) {
    test::TempFolder temp;
    ASSERT_TRUE(Storage::SetDataFolder(temp.path));
    // A regular file stands where a parent folder is needed, which stops the folder being made
    // whatever the user's permissions.
    std::ofstream(temp.path / "plain") << "x";
    LogCapture log;
    EXPECT_FALSE(Storage::SetDataFolder(temp.path / "plain" / "sub"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Storage::DataFolder(), temp.path);  // the earlier folder stays
}

TEST(StorageTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    test::TempFolder temp;
    fs::path file = temp.path / "save.json";
    ASSERT_TRUE(Storage::WriteText(file, std::string(10000, 'a')));
    // The second text is far shorter than the first, so writing over the old bytes without cutting
    // the file would leave a tail of 'a's.
    ASSERT_TRUE(Storage::WriteText(file, "short"));
    std::string text, error;
    ASSERT_TRUE(Storage::ReadText(file, text, error)) << error;
    EXPECT_EQ(text, "short");
    EXPECT_EQ(CountStartingWith(temp.path, "save.json.tmp-"), 0);
}

TEST(StorageTest, FailedWriteWarnsAndKeepsTheOldFile) {
    test::TempFolder temp;
    engine::World world{engine::WorldDef{}};
    // A folder in the way of the file: the rename over it fails.
    fs::create_directory(temp.path / "blocked");
    LogCapture log;
    EXPECT_FALSE(Storage::WriteText(temp.path / "blocked", "text"));
    EXPECT_TRUE(fs::is_directory(temp.path / "blocked"));
    // A folder that has gone: no temporary file can be made.
    EXPECT_FALSE(Storage::WriteText(temp.path / "gone" / "save.json", "text"));
    // One warning for each of the two failed writes.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("blocked"));
    // The first failure comes at the rename, when the temporary file already exists, so it has to
    // be cleared away.
    EXPECT_EQ(CountStartingWith(temp.path, "blocked.tmp-"), 0);
}

TEST(StorageTest, TheWriterMakesOnlyTheTextItWritesAndSurvivesAMakerThatThrows) {
    test::TempFolder temp;
    const fs::path file = temp.path / "save.json";
    std::promise<void> release;
    // A shared future can be copied into the queued function, which then does not depend on this
    // variable's lifetime.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> madeReplaced{0};
    // The first text holds the writer until released, so the next two wait behind it.
    engine::FileWriter::Queue(temp.path / "other.json", [released] {
        released.wait();
        return std::string("first");
    });
    // This maker should never run: a later text queued for the same file takes its place while the
    // writer is held. The counter is atomic because the maker would run on the writer's side, not
    // in this thread.
    engine::FileWriter::Queue(file, [&madeReplaced] {
        ++madeReplaced;
        return std::string("replaced");
    });
    engine::FileWriter::Queue(file, [] { return std::string("latest"); });
    // Release only after all three are queued. Any earlier, the writer could reach "replaced"
    // before "latest" had taken its place, and the count would sometimes be 1.
    release.set_value();
    ASSERT_TRUE(engine::FileWriter::Wait());
    EXPECT_EQ(madeReplaced.load(), 0);
    EXPECT_EQ(Slurp(file), "latest");

    LogCapture log;
    // An exception in a maker becomes a failed write: Wait returns false, the message reaches the
    // log and the file keeps its last good text.
    engine::FileWriter::Queue(file, []() -> std::string { throw std::runtime_error("no record"); });
    EXPECT_FALSE(engine::FileWriter::Wait());
    EXPECT_TRUE(log.Contains("no record"));
    EXPECT_EQ(Slurp(file), "latest");
    engine::FileWriter::Queue(file, std::string("after"));
    EXPECT_FALSE(engine::FileWriter::Wait()) << "a failed write is tried again after a pause";
    // RetryNow does not sit out the pause, so the text queued after the failure lands at once.
    EXPECT_TRUE(engine::FileWriter::RetryNow());
    EXPECT_EQ(Slurp(file), "after");
}

TEST(StorageTest, ReadRefusesMissingFoldersAndOversizedFiles) {
    test::TempFolder temp;
    std::string text, error;
    EXPECT_FALSE(Storage::ReadText(temp.path / "missing", text, error));
    EXPECT_FALSE(Storage::ReadText(temp.path, text, error));
    EXPECT_EQ(error, "not a regular file");
    ASSERT_TRUE(Storage::WriteText(temp.path / "big", std::string(101, 'x')));
    // The limit is inclusive: 101 bytes are refused at a limit of 100 and read at 101. A refusal
    // also leaves the text empty, so what an earlier read put there cannot be mistaken for this
    // file's.
    EXPECT_FALSE(Storage::ReadText(temp.path / "big", text, error, 100));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(Storage::ReadText(temp.path / "big", text, error, 101));
}

// "first" goes to number 1 and "second" to 2. With 1 removed, "third" takes 1 again, so a number
// in use is never overwritten but a freed one is filled, and the numbers do not tell which file is
// older.
TEST(StorageTest, MoveAsideNeverReusesANumber) {
    test::TempFolder temp;
    fs::path file = temp.path / "save.json";
    for (const char* content : {"first", "second"}) {
        std::ofstream(file) << content;
        ASSERT_TRUE(Storage::MoveAside(file, ".corrupt-"));
    }
    fs::remove(temp.path / "save.json.corrupt-1");
    std::ofstream(file) << "third";
    auto third = Storage::MoveAside(file, ".corrupt-");
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, temp.path / "save.json.corrupt-1");  // the smallest free number
    EXPECT_EQ(Slurp(temp.path / "save.json.corrupt-2"), "second");
    EXPECT_FALSE(fs::exists(file));
}

// The suffix must be exactly six characters long: AbC123 and zzzzzz go, the seven of 7chars7 stay,
// which leaves a count of 1. The temporary of other.json may belong to a write of that file and is
// not touched.
TEST(StorageTest, StaleTemporariesOfOnlyThatFileAreRemoved) {
    test::TempFolder temp;
    for (const char* name : {"save.json.tmp-AbC123", "save.json.tmp-zzzzzz", "other.json.tmp-AbC123", "save.json.tmp-7chars7"})
        std::ofstream(temp.path / name) << "x";
    Storage::RemoveStaleTemporaries(temp.path / "save.json");
    EXPECT_EQ(CountStartingWith(temp.path, "save.json.tmp-"), 1);  // only names mkstemp makes
    EXPECT_TRUE(fs::exists(temp.path / "other.json.tmp-AbC123"));
}

TEST(StorageTest, AppendedLinesStartOnLinesOfTheirOwn) {
    test::TempFolder temp;
    fs::path file = temp.path / "events.jsonl";
    ASSERT_TRUE(Storage::AppendLine(file, "one"));
    { std::ofstream(file, std::ios::app) << "torn"; }  // a write cut short by a crash
    // The file now ends in "torn" with no newline, so one has to be written before the new line;
    // otherwise the two would join as "torntwo".
    ASSERT_TRUE(Storage::AppendLine(file, "two"));
    EXPECT_EQ(Slurp(file), "one\ntorn\ntwo\n");
}

using test::FileSizeLimit;

TEST(StorageTest, AWriteThatFailsAfterItsTemporaryFileExistsLeavesTheOldFileWhole) {
    test::TempFolder temp;
    const fs::path file = temp.path / "save.json";
    ASSERT_TRUE(Storage::WriteText(file, "old record"));
    {
        // 4096 bytes go past the limit of 64, so the write fails part way, with the temporary file
        // already begun. The limit ends with this block, before the file is checked.
        FileSizeLimit limit(64);
        std::string error;
        EXPECT_FALSE(Storage::TryWriteText(file, std::string(4096, 'n'), error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Slurp(file), "old record");
    EXPECT_EQ(CountStartingWith(temp.path, "save.json.tmp-"), 0);
}

// Gives each test a World whose data folder is a fresh temporary one, and a second folder outside
// it for links to point at.
class StorageDataFolderTest : public testing::Test {
protected:
    StorageDataFolderTest() : world(InFolder(data.path)) {}
    // Writes whatever is still pending while the world and the folder exist; the members are
    // destroyed only after this body has run.
    ~StorageDataFolderTest() override { engine::FileWriter::RetryNow(); }
    static engine::WorldDef InFolder(const fs::path& folder) {
        engine::WorldDef def;
        def.dataFolder = folder;
        return def;
    }
    // The order of these members matters. The folders are built before the world that is given
    // their path, and are destroyed after it.
    test::TempFolder data, outside;
    engine::World world;
};

TEST_F(StorageDataFolderTest, ALinkInPlaceOfAFileTheGameWritesIsSetAsideNeverWrittenThrough) {
    const fs::path target = outside.path / "victim";
    std::ofstream(target) << "precious\n";
    fs::create_symlink(target, data.path / "analytics.jsonl");
    // The target does not exist, so opening the link with a flag to create would make a file
    // outside the data folder. That is why its absence is checked below.
    fs::create_symlink(outside.path / "dangling", data.path / ".lock");
    LogCapture log;
    ASSERT_TRUE(Storage::AppendLine(data.path / "analytics.jsonl", "event"));
    std::string error;
    ASSERT_TRUE(Storage::LockDataFolder(error)) << error;
    EXPECT_EQ(Slurp(target), "precious\n");
    EXPECT_FALSE(fs::exists(outside.path / "dangling"));
    EXPECT_EQ(Slurp(data.path / "analytics.jsonl"), "event\n");
    EXPECT_TRUE(fs::is_symlink(data.path / "analytics.jsonl.link-1"));
    EXPECT_TRUE(fs::is_symlink(data.path / ".lock.link-1"));
    // symlink_status looks at the entry itself; status would follow a link and report on its
    // target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data.path / ".lock")));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);

    // A linked folder inside the data folder is no way out either.
    fs::create_directory_symlink(outside.path, data.path / "replays");
    // Here the link is in the middle of the path. O_NOFOLLOW guards only the last part of a path,
    // so each folder on the way has to be checked as well. A negative descriptor means refused.
    EXPECT_LT(Storage::OpenInDataFolder(data.path / "replays" / "last.replay", O_WRONLY | O_CREAT, error), 0);
    EXPECT_FALSE(fs::exists(outside.path / "last.replay"));
    // The link is moved to a numbered name, like the linked files above, and a real folder takes
    // its place.
    ASSERT_TRUE(Storage::MakeRealFolder(data.path / "replays", error)) << error;
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(data.path / "replays")));
    EXPECT_TRUE(fs::is_symlink(data.path / "replays.link-1"));
}

TEST_F(StorageDataFolderTest, TheLockKeepsASecondHolderOutForTheWholeRun) {
    std::string error;
    ASSERT_TRUE(Storage::LockDataFolder(error)) << error;
    ASSERT_TRUE(Storage::LockDataFolder(error)) << "taking it again is a no-op";
    // An flock lock belongs to the open file, not to the process, so a second open here conflicts
    // just as another instance would. LOCK_NB makes the call return at once with EWOULDBLOCK, and
    // closing this descriptor gives up only a lock of its own.
    auto otherHolds = [this] {  // another instance: its own open file
        int fd = ::open((data.path / ".lock").c_str(), O_RDWR);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        return held;
    };
    EXPECT_TRUE(otherHolds());
    engine::World next(InFolder(data.path));  // services of its own; the lock stays until the process ends
    EXPECT_TRUE(otherHolds());
    // The repeated call above was a no-op for the world that took the lock. After the second world
    // is made, the same call is refused like any other instance, although it comes from the same
    // process.
    EXPECT_FALSE(Storage::LockDataFolder(error));
    EXPECT_NE(error.find("is in use by another instance"), std::string::npos) << error;
}

TEST_F(StorageDataFolderTest, ALockThatCannotBeTakenInAWritableFolderRefusesTheFolder) {
    // A folder cannot be opened for writing, so no lock file can be had, while the data folder
    // itself stays writable.
    fs::create_directory(data.path / ".lock");  // two instances would share the folder unlocked
    std::string error;
    EXPECT_FALSE(Storage::LockDataFolder(error));
    EXPECT_NE(error.find("cannot lock the data folder"), std::string::npos) << error;
}

TEST_F(StorageDataFolderTest, OnlyAReadOnlyFolderPlaysOnUnlocked) {
    test::HandToUnprivileged(data.path);
    fs::permissions(data.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root is not held back by permission bits, so the lock is tried in a child that gives up its
    // privileges while the parent keeps its own. It exits with 3 if they could not be dropped and
    // 1 if the lock call failed or the log lacks "read-only". _Exit skips destructors, so the
    // child does not delete the folder the parent still uses.
    EXPECT_EXIT(
        {
            if (!test::DropPrivileges()) std::_Exit(3);
            LogCapture log;
            std::string error;
            const bool played = Storage::LockDataFolder(error);
            std::_Exit(played && log.Contains("read-only") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Removing files from a folder needs write permission on it, so this has to come before the
    // fixture cleans up.
    fs::permissions(data.path, fs::perms::owner_all);
}

TEST_F(StorageDataFolderTest, AFailedWriteIsWarnedOnceTriedAgainAndTheVanishedFolderMadeAgain) {
    const fs::path save = data.path / "save.json";
    LogCapture log;
    {
        // Each save of 1000 bytes goes past the limit of 16 and fails. The texts run from 'a' to
        // 'e', each taking the place of the one before, so the retry after this block writes the
        // 'e's.
        FileSizeLimit limit(16);
        for (int i = 0; i < 5; ++i) {
            engine::FileWriter::Queue(save, std::string(1000, 'a' + i));
            EXPECT_FALSE(engine::FileWriter::Wait());
        }
        // The failure is remembered for the path until a write succeeds, which is how the later
        // saves know not to warn again.
        ASSERT_NE(Storage::WriteFailure(save), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one warning, not one per save";
    }
    EXPECT_TRUE(engine::FileWriter::RetryNow());
    EXPECT_EQ(Slurp(save), std::string(1000, 'e')) << "the latest record lands once the disk has room";
    EXPECT_EQ(Storage::WriteFailure(save), nullptr);

    fs::remove_all(data.path);  // the player (or a cleaner) removed the folder mid-run
    engine::FileWriter::Queue(save, std::string("after"));
    EXPECT_TRUE(engine::FileWriter::Wait());
    EXPECT_EQ(Slurp(save), "after");
    ASSERT_TRUE(Storage::AppendLine(data.path / "replays" / "x.jsonl", "line"));
    fs::remove_all(data.path);
    EXPECT_TRUE(Storage::WriteText(data.path / "settings.json", "{}"));
    // Still the one warning from the full disk: making the vanished folder again adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(StorageTest, SameFileSeesThroughSpellingsAndLinks) {
    test::TempFolder temp;
    const fs::path save = temp.path / "save.json";
    std::ofstream(save) << "x";
    fs::create_directory(temp.path / "sub");
    fs::create_symlink(save, temp.path / "link");
    fs::create_hard_link(save, temp.path / "hard");
    // The hard link has a path of its own and no link to resolve, so comparing paths is not
    // enough; the files themselves have to be compared.
    for (const fs::path& same : {temp.path / "." / "save.json", temp.path / "sub" / ".." / "save.json", temp.path / "link",
                                 temp.path / "hard", fs::path(temp.path.string() + "//save.json")})
        EXPECT_TRUE(Storage::SameFile(same, save)) << same;
    EXPECT_FALSE(Storage::SameFile(temp.path / "other.json", save));
    // Neither file exists yet, so here the answer can come only from the paths, with "sub/.."
    // worked out.
    EXPECT_TRUE(Storage::SameFile(temp.path / "sub" / ".." / "new.json", temp.path / "new.json")) << "files to be";
}

TEST(StorageTest, ADataFolderOnAPseudoFilesystemOrInsideTheContentIsRefused) {
    test::TempFolder temp;
    const fs::path content = temp.path / "share";
    fs::create_directories(content / "scenes");
    struct Case {
        fs::path folder;
        const char* says;  // nullptr: accepted
    };
    // The folder is judged by where it really lies. "scenes/../data" comes out as share/data,
    // inside the content, while share-data only begins with the same letters and is accepted, so
    // whole path parts must be compared. Some of these folders do not exist yet and still need an
    // answer.
    const Case cases[] = {
        {"/proc", "pseudo-filesystem"},
        {"/proc/self/new-folder", "pseudo-filesystem"},
        {"/sys/kernel", "pseudo-filesystem"},
        {content, "inside the game's content folder"},
        {content / "scenes" / ".." / "data", "inside the game's content folder"},
        {temp.path / "data", nullptr},
        {temp.path / "share-data", nullptr},
    };
    for (const Case& c : cases) {
        const std::string wrong = Storage::CheckDataFolder(c.folder, content);
        if (c.says)
            EXPECT_NE(wrong.find(c.says), std::string::npos) << c.folder << ": " << wrong;
        else
            EXPECT_EQ(wrong, "") << c.folder;
    }
}

TEST(StorageTest, AnEmptyOrRelativeHomeIsTreatedAsUnset) {
    test::TempFolder temp;
    for (const char* home : {"", "relative/home"}) {
        // A child process keeps the changed working folder and environment away from the other
        // tests. XDG_DATA_HOME is cleared so that HOME decides, and the working folder is
        // temporary in case a relative path is used after all. Besides choosing a folder not built
        // from the bad value, the engine must log it and remove HOME from the environment.
        EXPECT_EXIT(
            {
                (void)::chdir(temp.path.c_str());
                ::setenv("HOME", home, 1);
                ::unsetenv("XDG_DATA_HOME");
                engine::WorldDef def;
                def.dataFolderName = "StorageTest";
                engine::World world(def);  // a data folder not yet chosen
                LogCapture log;
                const fs::path folder = Storage::DataFolder();
                const bool fine = folder.string().rfind("/.local", 0) != 0 && folder.string().rfind("relative", 0) != 0 &&
                                  log.Contains("HOME is") && ::getenv("HOME") == nullptr;
                std::_Exit(fine ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "HOME=\"" << home << "\"";
    }
}

TEST(StorageTest, ResourcesLiveUnderTheAssetsFolder) {
    // The name is given without an extension, and ".json" is added. The second check needs this
    // asset to be present.
    EXPECT_EQ(Storage::ResourcePath("_SaveSystem/SaveData").filename(), "SaveData.json");
    EXPECT_TRUE(Storage::Exists(Storage::ResourcePath("_SaveSystem/SaveData")));
}

}  // namespace
