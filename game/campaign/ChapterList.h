#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The campaign's chapters, read from campaign/chapters.json in the data folder: each chapter's title,
// its arena and its five battle scenes, one of them the boss battle. Answers where a battle scene sits
// in the campaign. The file's format is in docs/levels.md.
class ChapterList {
public:
    static constexpr const char* kFile = "campaign/chapters.json";
    static constexpr int kBattlesPerChapter = 5;

    struct Chapter {
        int number = 0;          // 1, 2, ...
        std::string title;       // "Chapter 2: The Forest"
        std::string arena;       // "forest": the arena's art, arena/<arena>/...
        std::vector<std::string> battles;  // scene names, in the order they are played
        int bossPosition = 0;    // 1-based place of the boss battle among `battles`
    };

    // Where a battle scene is: its chapter and its 1-based position there.
    struct Place {
        const Chapter* chapter = nullptr;
        int position = 0;
        bool isBoss = false;
        explicit operator bool() const { return chapter != nullptr; }
    };

    ChapterList() = default;

    // Reads the file of the data folder (engine::Content::Root()). Every problem is added to `errors`,
    // naming the file; a list with problems holds no chapter at all.
    static ChapterList Load(std::vector<std::string>& errors);
    static ChapterList Read(const std::filesystem::path& file, std::vector<std::string>& errors);
    static ChapterList Parse(const nlohmann::json& document, const std::string& fileLabel, std::vector<std::string>& errors);

    // The chapters of the data folder, read once per data folder and run (a broken file logs its problems
    // once and leaves the list empty: no battle is then in a chapter).
    static const ChapterList& Current();

    const std::vector<Chapter>& Chapters() const { return chapters; }
    // The chapter and position of a battle scene ("Level 7" -> chapter 2, position 2); empty when the
    // scene is in no chapter.
    Place Find(std::string_view sceneName) const;
    int BattleCount() const;

private:
    std::vector<Chapter> chapters;
};

}  // namespace game
