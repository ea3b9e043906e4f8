/*
 * Turns the chapter file into a list that answers scene lookups. Load picks the path, Read fetches
 * the JSON and Parse checks it, all three passing along the caller's error list. Current keeps one
 * parsed list in a static cache, while Find and BattleCount work on whichever list they are called
 * on. A Place points into that list, so it must not be kept beyond the list's life or a reload of
 * the cache.
 */
#include "game/campaign/ChapterList.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace game {

namespace {

bool IsName(const nlohmann::json& value) { return value.is_string() && !value.get<std::string>().empty(); }

// The chapters of the current data folder, read at the first ask of a run.
struct FolderChapters {
    std::filesystem::path root;
    ChapterList list;
    bool loaded = false;
};
FolderChapters& Cached() {
    static FolderChapters cached;
    return cached;
}
// A fresh FolderChapters has loaded cleared, so the next Current reads the file again even when
// the folder is the same.
[[maybe_unused]] const bool kCachedReset = engine::RunState::Register([] { Cached() = FolderChapters{}; });

}  // namespace

ChapterList ChapterList::Load(std::vector<std::string>& errors) {
    return Read(engine::Content::Root() / kFile, errors);
}

ChapterList ChapterList::Read(const std::filesystem::path& file, std::vector<std::string>& errors) {
    nlohmann::json document;
    if (!engine::Content::ReadJson(file, document, errors)) return {};
    return Parse(document, file.string(), errors);
}

ChapterList ChapterList::Parse(const nlohmann::json& document, const std::string& fileLabel,
                               std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so Parse goes by growth: with 2 on entry, a count
    // of 3 at the end drops the whole list.
    const size_t before = errors.size();
    auto problem = [&](const std::string& where, const std::string& what) {
        errors.push_back(fileLabel + ": field '" + where + "': " + what);
    };
    ChapterList list;
    if (!document.is_object() || !document.contains("chapters") || !document["chapters"].is_array()) {
        errors.push_back(fileLabel + ": expected an object with a \"chapters\" list");
        return {};
    }
    // Kept outside the loop so that a scene repeated in a later chapter is caught too; Find stops
    // at the first match and would not reach the second.
    std::set<std::string> seen;
    const nlohmann::json& chapters = document["chapters"];
    for (size_t i = 0; i < chapters.size(); ++i) {
        const std::string at = "chapters[" + std::to_string(i) + "]";
        const nlohmann::json& c = chapters[i];
        if (!c.is_object()) {
            problem(at, "expected an object");
            continue;
        }
        for (const auto& [key, value] : c.items())
            if (key != "title" && key != "arena" && key != "battles" && key != "boss") problem(at + "." + key, "unknown field");
        Chapter chapter;
        chapter.number = static_cast<int>(i) + 1;
        // The null default makes a missing key fail IsName just as a number or an empty text does.
        if (IsName(c.value("title", nlohmann::json()))) chapter.title = c["title"];
        else problem(at + ".title", "expected a non-empty text");
        if (IsName(c.value("arena", nlohmann::json()))) chapter.arena = c["arena"];
        else problem(at + ".arena", "expected a non-empty text");
        const nlohmann::json battles = c.value("battles", nlohmann::json());
        if (!battles.is_array() || battles.size() != kBattlesPerChapter) {
            problem(at + ".battles", "expected a list of " + std::to_string(kBattlesPerChapter) + " scene names");
        } else {
            for (size_t b = 0; b < battles.size(); ++b) {
                if (!IsName(battles[b])) {
                    problem(at + ".battles[" + std::to_string(b) + "]", "expected a scene name");
                    continue;
                }
                const std::string name = battles[b];
                if (!seen.insert(name).second) problem(at + ".battles[" + std::to_string(b) + "]", "\"" + name + "\" is already in a chapter");
                chapter.battles.push_back(name);
            }
        }
        const nlohmann::json boss = c.value("boss", nlohmann::json());
        if (!IsName(boss)) {
            problem(at + ".boss", "expected the scene name of one of the chapter's battles");
        } else {
            // Positions are 1-based so that 0 can mean no match: a boss in the fifth slot gives 4
            // + 1 = 5. A battles list of the wrong length leaves nothing to match, so it brings a
            // boss problem as well.
            for (size_t b = 0; b < chapter.battles.size(); ++b)
                if (chapter.battles[b] == boss.get<std::string>()) chapter.bossPosition = static_cast<int>(b) + 1;
            if (chapter.bossPosition == 0) problem(at + ".boss", "\"" + boss.get<std::string>() + "\" is not one of the chapter's battles");
        }
        list.chapters.push_back(std::move(chapter));
    }
    // Added only when nothing else was reported: a list holding just a number is also empty here,
    // but already has its own problem.
    if (list.chapters.empty() && errors.size() == before) errors.push_back(fileLabel + ": field 'chapters': the list is empty");
    if (errors.size() != before) return {};
    return list;
}

const ChapterList& ChapterList::Current() {
    FolderChapters& current = Cached();
    if (!current.loaded || current.root != engine::Content::Root()) {
        // Set whether or not the load succeeds, so a broken file is not read again at each call;
        // only another root or a reset brings a new read.
        current.loaded = true;
        current.root = engine::Content::Root();
        std::vector<std::string> errors;
        current.list = Load(errors);
        for (const std::string& e : errors) engine::Log::Error(e);
    }
    return current.list;
}

ChapterList::Place ChapterList::Find(std::string_view sceneName) const {
    for (const Chapter& c : chapters)
        for (size_t b = 0; b < c.battles.size(); ++b)
            if (c.battles[b] == sceneName) return Place{&c, static_cast<int>(b) + 1, static_cast<int>(b) + 1 == c.bossPosition};
    return {};
}

int ChapterList::BattleCount() const {
    int n = 0;
    for (const Chapter& c : chapters) n += static_cast<int>(c.battles.size());
    return n;
}

}  // namespace game
