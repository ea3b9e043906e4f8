/*
 * Exercises the file functions on real files in temporary folders. A write goes to a temporary
 * file beside the target and is then renamed over it, so a failure leaves the old content;
 * FileWriter queues such writes and makes their text later. Failures come back as false or an
 * error text, and failed writes also log a warning, which LogCapture counts. The data folder is
 * shared by the process, so a test that depends on it sets it first.
 */
#include "engine/platform/Storage.h"

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Storage;

namespace {

// Reads in binary and without Storage, so a check does not lean on the code under test. A file
// that cannot be opened gives an empty text.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks only at the folder itself, not below it; rfind from position 0 can match nowhere but at
// the start of the name.
int CountStartingWith(const fs::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(StorageTest, DataFolderIsCreatedAndUsed) {
    test::TempFolder temp;
    // Neither level exists yet, so the parent has to be created too.
    fs::path folder = temp.path / "a" / "b";
    ASSERT_TRUE(Storage::SetDataFolder(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Storage::DataFolder(), folder);
    EXPECT_EQ(Storage::DataPath("save.json"), folder / "save.json");
}

TEST(StorageTest, DataFolderThatCannotBeMadeIsRefused) {
    test::TempFolder temp;
    ASSERT_TRUE(Storage::SetDataFolder(temp.path));
    // A plain file where a parent folder is needed makes creation fail whatever the permissions
    // are.
    std::ofstream(temp.path / "plain") << "x";
    LogCapture log;
    EXPECT_FALSE(Storage::SetDataFolder(temp.path / "plain" / "sub"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Storage::DataFolder(), temp.path);  // the earlier folder stays
}

TEST(StorageTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    test::TempFolder temp;
    fs::path file = temp.path / "save.json";
    // The long text goes first: writing over it in place would leave 9995 letters behind "short".
    ASSERT_TRUE(Storage::WriteText(file, std::string(10000, 'a')));
    ASSERT_TRUE(Storage::WriteText(file, "short"));
    std::string text, error;
    ASSERT_TRUE(Storage::ReadText(file, text, error)) << error;
    EXPECT_EQ(text, "short");
    EXPECT_EQ(CountStartingWith(temp.path, "save.json.tmp-"), 0);
}

TEST(StorageTest, FailedWriteWarnsAndKeepsTheOldFile) {
    test::TempFolder temp;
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
    EXPECT_EQ(CountStartingWith(temp.path, "blocked.tmp-"), 0);
}

TEST(StorageTest, TheWriterMakesOnlyTheTextItWritesAndSurvivesAMakerThatThrows) {
    test::TempFolder temp;
    const fs::path file = temp.path / "save.json";
    std::promise<void> release;
    // A shared_future can be copied, so the queued function holds one of its own.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the writer may run the maker on another thread than the one that reads the
    // count.
    std::atomic<int> madeReplaced{0};
    // The first text holds the writer until released, so the next two wait behind it.
    engine::FileWriter::Queue(temp.path / "other.json", [released] {
        released.wait();
        return std::string("first");
    });
    engine::FileWriter::Queue(file, [&madeReplaced] {
        ++madeReplaced;
        return std::string("replaced");
    });
    engine::FileWriter::Queue(file, [] { return std::string("latest"); });
    // Released only once all three are queued; any earlier, the writer could reach the "replaced"
    // text before "latest" had taken its place.
    release.set_value();
    // Besides reporting success, waiting keeps madeReplaced alive for as long as a queued function
    // may refer to it.
    ASSERT_TRUE(engine::FileWriter::Wait());
    EXPECT_EQ(madeReplaced.load(), 0);
    EXPECT_EQ(Slurp(file), "latest");

    LogCapture log;
    engine::FileWriter::Queue(file, []() -> std::string { throw std::runtime_error("no record"); });
    // The exception does not leave the writer: it is logged, Wait returns false and the file keeps
    // its text. The failure is not carried over, as the next write and Wait succeed.
    EXPECT_FALSE(engine::FileWriter::Wait());
    EXPECT_TRUE(log.Contains("no record"));
    EXPECT_EQ(Slurp(file), "latest");
    engine::FileWriter::Queue(file, std::string("after"));
    EXPECT_TRUE(engine::FileWriter::Wait());
    EXPECT_EQ(Slurp(file), "after");
}

TEST(StorageTest, ReadRefusesMissingFoldersAndOversizedFiles) {
    test::TempFolder temp;
    std::string text, error;
    EXPECT_FALSE(Storage::ReadText(temp.path / "missing", text, error));
    EXPECT_FALSE(Storage::ReadText(temp.path, text, error));
    EXPECT_EQ(error, "not a regular file");
    ASSERT_TRUE(Storage::WriteText(temp.path / "big", std::string(101, 'x')));
    // The limit is the largest size allowed: 101 bytes are refused at 100 and read at 101.
    EXPECT_FALSE(Storage::ReadText(temp.path / "big", text, error, 100));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(Storage::ReadText(temp.path / "big", text, error, 101));
}

TEST(StorageTest, MoveAsideNeverReusesANumber) {
    test::TempFolder temp;
    fs::path file = temp.path / "save.json";
    // Two rounds leave save.json.corrupt-1 and save.json.corrupt-2 behind, each moved file taking
    // the next number.
    for (const char* content : {"first", "second"}) {
        std::ofstream(file) << content;
        ASSERT_TRUE(Storage::MoveAside(file, ".corrupt-"));
    }
    // Deleting number 1 opens a gap below 2. The gap is filled, while a number whose file still
    // exists is passed over, so no earlier copy is overwritten.
    fs::remove(temp.path / "save.json.corrupt-1");
    std::ofstream(file) << "third";
    auto third = Storage::MoveAside(file, ".corrupt-");
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, temp.path / "save.json.corrupt-1");  // the smallest free number
    EXPECT_EQ(Slurp(temp.path / "save.json.corrupt-2"), "second");
    EXPECT_FALSE(fs::exists(file));
}

TEST(StorageTest, StaleTemporariesOfOnlyThatFileAreRemoved) {
    test::TempFolder temp;
    // A temporary name ends in exactly six characters, so the one with seven is not taken for a
    // leftover and stays.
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
    // The file does not end in a newline here, so one is added first; otherwise the result would
    // hold "torntwo" and both records would be lost to a reader that goes by lines.
    ASSERT_TRUE(Storage::AppendLine(file, "two"));
    EXPECT_EQ(Slurp(file), "one\ntorn\ntwo\n");
}

TEST(StorageTest, ResourcesLiveUnderTheAssetsFolder) {
    // Resource names are given without an extension, and .json is added to them. The second check
    // needs the real assets to be present where the tests run.
    EXPECT_EQ(Storage::ResourcePath("_SaveSystem/SaveData").filename(), "SaveData.json");
    EXPECT_TRUE(Storage::Exists(Storage::ResourcePath("_SaveSystem/SaveData")));
}

}  // namespace
