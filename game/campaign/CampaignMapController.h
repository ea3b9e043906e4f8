#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/campaign/StarChests.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Button;
class CanvasGroup;
class Entity;
class Node;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// The campaign map of the main menu: the chapters and their battles as a path, each battle with its
// best stars, the current battle marked, the round named and the chapters not reached yet locked; and
// each chapter's star chest, which pays gems into the menu's balance. It only shows: it starts no battle.
class CampaignMapController : public engine::Component {
public:
    static inline Hook<void(int chapter)> e_OpenChest{"CampaignMapController.e_OpenChest"};

    engine::CanvasGroup* canvasGroup = nullptr;  // the panel; hidden while closed
    engine::Node* content = nullptr;             // the rows and battles are made under it
    engine::UIImage* rowTemplate = nullptr;      // one chapter: title, path, lock, chest
    engine::UIImage* nodeTemplate = nullptr;     // one battle: disc, number, ring, three stars, lock
    engine::UIText* roundText = nullptr;
    engine::UIText* starsText = nullptr;
    engine::UIText* buttonStarsText = nullptr;   // on the menu's map button
    engine::Entity* chestBadge = nullptr;        // on the menu's map button while a chest is ready
    engine::UIText* rewardText = nullptr;        // "+120" rising from an opened chest
    std::vector<engine::UIImage*> flyingGems;
    engine::Node* gemTarget = nullptr;           // where the chest's gems fly: the menu's gem counter
    std::vector<ChestTier> chestTiers;
    std::vector<glm::vec4> chapterColors;
    int levelsPerChapter = 5;  // when the campaign's chapter list is missing, the battles go in fives
    float topRowY = 520.0f;  // the first chapter's path, in the panel's pixels
    float rowSpacing = 210.0f;
    std::vector<float> nodeX;
    float fadeDuration = 0.25f;

    static void Describe(engine::TypeBuilder<CampaignMapController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void Open();
    void Close();
    // Opens chapter `chapter`'s next chest when it is ready (its button).
    void OpenChest(int chapter);

    bool IsOpen() const { return open; }
    const std::vector<ChapterSpan>& Chapters() const { return chapters; }

private:
    static const Subscriptions<CampaignMapController> kSubscriptions;
    struct Row {
        engine::Entity* root = nullptr;
        engine::UIText* title = nullptr;
        engine::UIText* label = nullptr;
        engine::UIImage* chest = nullptr;
        engine::Button* chestButton = nullptr;
        engine::Entity* glow = nullptr;
        engine::Entity* lock = nullptr;
        bool ready = false;
    };
    struct Node {
        engine::UIImage* disc = nullptr;
        engine::UIText* number = nullptr;
        engine::Entity* ring = nullptr;
        engine::Entity* lock = nullptr;
        std::vector<engine::UIImage*> stars;
    };
    void Build();
    // The chapters of the campaign's chapter list, or the battles in fives without one.
    void ReadChapters(int totalLevel);
    void Refresh();
    void FlyGems(const engine::Node& from, int gems);
    glm::vec4 ChapterColor(int chapter) const;

    std::vector<ChapterSpan> chapters;
    std::vector<Row> rows;
    std::vector<Node> nodes;  // by level index - 1
    bool open = false;
    float clock = 0.0f;
};

}  // namespace game
