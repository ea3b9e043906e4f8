// Finding the data folder at run time: --assets, then ../share/NAME beside the program, then the build tree.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/content/AssetLocator.h"
#include "engine/content/Content.h"
#include "engine/platform/CommandLine.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A complete data folder: scenes/build.json, templates/, the save template and one PNG of art.
void MakeData(const fs::path& data, const fs::path& generated) {
    // The two arguments may be one folder, as in an installed layout, or two, as in a build tree.
    // create_directories accepts folders that already exist, so the same steps serve both.
    fs::create_directories(data / "scenes");
    fs::create_directories(data / "templates");
    fs::create_directories(data / "_SaveSystem");
    fs::create_directories(generated / "art" / "ui");
    std::ofstream(data / "scenes" / "build.json") << R"({"scenes": []})";
    std::ofstream(data / "_SaveSystem" / "SaveData.json") << "{}";
    // These bytes are no real picture, yet the searches below succeed with them, so the check for
    // art cannot depend on decoding the file.
    std::ofstream(generated / "art" / "ui" / "coin.png") << "png";
}

// The content roots are shared by the whole process and Locate changes them. The constructor
// therefore saves both before a test runs and the destructor puts them back, so that no test
// leaves a temporary folder behind as the root.
class AssetLocatorTest : public testing::Test {
public:
    AssetLocatorTest() : savedRoot(engine::Content::Root()), savedGenerated(engine::Content::GeneratedRoot()) {
        options.name = "game";
        options.executableFolder = tmp.path / "prefix" / "bin";
        // Given relative to the data folder. MakeData writes this very file, so a folder it made
        // counts as complete until a test takes something away.
        options.requiredFiles = {"_SaveSystem/SaveData.json"};
        // An ofstream does not create folders, so without this WriteBuildTreeFile would write
        // nothing.
        fs::create_directories(*options.executableFolder);
    }
    ~AssetLocatorTest() override {
        engine::Content::SetRoot(savedRoot);
        engine::Content::SetGeneratedRoot(savedGenerated);
    }
    // Worked out from tmp.path at each call, so it follows when the table test below swaps in
    // another temporary folder.
    fs::path Installed() const { return tmp.path / "prefix" / "share" / "game"; }
    // The text goes in as it stands, which lets a test choose the line ends and leave out values.
    void WriteBuildTreeFile(const std::string& text) const {
        std::ofstream(*options.executableFolder / "game.assets") << text;
    }

    test::TempFolder tmp;
    engine::AssetLocator::Options options;
    fs::path savedRoot, savedGenerated;
};

// Both places are complete here, so their order alone decides. An installed folder holds data and
// art together, which is why both roots end up the same.
TEST_F(AssetLocatorTest, InstalledFolderBesideTheProgramComesBeforeTheBuildTree) {
    MakeData(Installed(), Installed());
    MakeData(tmp.path / "src", tmp.path / "build");
    WriteBuildTreeFile("data=" + (tmp.path / "src").string() + "\ngenerated=" + (tmp.path / "build").string() + "\n");
    std::string error;
    ASSERT_TRUE(engine::AssetLocator::Locate(options, error)) << error;
    EXPECT_EQ(engine::Content::Root(), Installed());
    EXPECT_EQ(engine::Content::GeneratedRoot(), Installed());
    EXPECT_EQ(engine::AssetLocator::Places(options).size(), 1u) << "the build tree is not even looked at";
}

TEST_F(AssetLocatorTest, BuildTreeSplitsSourceDataAndBuiltArtAndTakesPathsRelativeToItsFile) {
    MakeData(tmp.path / "src" / "assets", tmp.path / "prefix" / "bin" / "assets");
    // Relative paths count from prefix/bin, where game.assets lies: ../../src/assets climbs to the
    // temporary folder and then down to src/assets, while assets stays in prefix/bin. Paths
    // compare by their text, so neither the dots nor the carriage return may remain in the result.
    WriteBuildTreeFile("data=../../src/assets\r\ngenerated=assets\r\n");
    std::string error;
    ASSERT_TRUE(engine::AssetLocator::Locate(options, error)) << error;
    EXPECT_EQ(engine::Content::Root(), tmp.path / "src" / "assets");
    EXPECT_EQ(engine::Content::GeneratedRoot(), tmp.path / "prefix" / "bin" / "assets");
}

TEST_F(AssetLocatorTest, GivenFolderIsUsedAloneEvenWhenIncomplete) {
    // A complete installed folder is present so that a fallback to it would show in the checks.
    MakeData(Installed(), Installed());
    const fs::path given = tmp.path / "mine";
    MakeData(given, given);
    options.given = given;
    std::string error;
    ASSERT_TRUE(engine::AssetLocator::Locate(options, error)) << error;
    EXPECT_EQ(engine::Content::Root(), given);
    EXPECT_EQ(engine::Content::GeneratedRoot(), given);

    fs::remove(given / "_SaveSystem" / "SaveData.json");
    // A marker that no search could produce: if Locate set the root before it had finished
    // checking, the marker would be gone.
    engine::Content::SetRoot("untouched");
    EXPECT_FALSE(engine::AssetLocator::Locate(options, error));
    EXPECT_EQ(engine::Content::Root(), "untouched") << "a failed search changes nothing";
    EXPECT_NE(error.find("\"" + given.string() + "\" (--assets): missing _SaveSystem/SaveData.json"), std::string::npos)
        << error;
    EXPECT_EQ(error.find(Installed().string()), std::string::npos) << "the installed folder must not stand in: " << error;
}

// Each broken folder is named with what it lacks, in one message.
TEST_F(AssetLocatorTest, NothingCompleteNamesEveryPlaceAndWhatItLacks) {
    // The expected texts are parts of a message, since its full paths differ from run to run.
    struct Case {
        const char* name;
        std::function<void(AssetLocatorTest&)> setUp;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"nothing anywhere", [](AssetLocatorTest&) {},
         {"share/game\" (beside the executable): not a folder", "game.assets\" (build tree): not found"}},
        {"installed art only as SVG",
         [](AssetLocatorTest& t) {
             MakeData(t.Installed(), t.Installed());
             fs::remove_all(t.Installed() / "art");
             fs::create_directories(t.Installed() / "art");
             std::ofstream(t.Installed() / "art" / "coin.svg") << "<svg/>";
         },
         {"(beside the executable): missing PNG art in art/"}},
        {"build tree file without folders", [](AssetLocatorTest& t) { t.WriteBuildTreeFile("data=\n"); },
         {"(build tree): does not name the data= and generated= folders"}},
        {"build tree source moved away",
         [](AssetLocatorTest& t) {
             // Neither folder is created. The data folder is the one the expected message names.
             t.WriteBuildTreeFile("data=" + (t.tmp.path / "gone").string() + "\ngenerated=" + (t.tmp.path / "b").string());
         },
         {"gone\" (build tree): not a folder"}},
        {"scenes and templates missing",
         [](AssetLocatorTest& t) {
             MakeData(t.Installed(), t.Installed());
             fs::remove_all(t.Installed() / "scenes");
             fs::remove_all(t.Installed() / "templates");
         },
         {"(beside the executable): missing scenes/build.json, templates/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder fresh;
        tmp.path.swap(fresh.path);  // each case in its own folder; both are removed afterwards
        // The option holds a full path made from the earlier tmp.path, so it has to be worked out
        // again after the swap. Installed() needs no such step.
        options.executableFolder = tmp.path / "prefix" / "bin";
        fs::create_directories(*options.executableFolder);
        c.setUp(*this);
        std::string error;
        EXPECT_FALSE(engine::AssetLocator::Locate(options, error));
        // rfind with position 0 can match at the very start only, so this checks how the message
        // begins.
        EXPECT_EQ(error.rfind("no complete data folder", 0), 0u) << error;
        for (const std::string& e : c.expected) EXPECT_NE(error.find(e), std::string::npos) << error;
    }
}

TEST(AssetsOption, TakesAFolderAndInsistsOnIt) {
    engine::CommandLine c = engine::CommandLine::Parse({"--assets", "/opt/x", "--headless"});
    EXPECT_TRUE(c.error.empty());
    EXPECT_EQ(c.assets, "/opt/x");
    EXPECT_EQ(engine::CommandLine::Parse({"--assets"}).error, "--assets needs a value");
    // A following option is not taken as the value, so --headless does not become a folder name.
    EXPECT_EQ(engine::CommandLine::Parse({"--assets", "--headless"}).error, "--assets needs a value");
    EXPECT_NE(engine::CommandLine::Usage("game").find("--assets DIR"), std::string::npos);
}

}  // namespace
