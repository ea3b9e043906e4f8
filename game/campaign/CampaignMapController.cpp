/*
 * Shows the campaign as rows of battle nodes, one row per chapter, each with a chest earned by
 * stars. Start builds the rows once from templates; after that Refresh repaints them from the save
 * record, at start, on each opening and after a chest is opened. Update only animates, using the
 * ready flags Refresh left in the rows. Opening a chest changes the record first, then repaints,
 * then plays the reward. Rows follow the order of the chapters, while nodes are indexed by level
 * number minus one, so the two must not be mixed up.
 */
#include "game/campaign/CampaignMapController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/campaign/ChapterList.h"
#include "game/campaign/FindBelow.h"
#include "game/campaign/MapChapterRow.h"
#include "game/campaign/StarRules.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/UnitsStoreManager.h"
#include "game/sound/GameSounds.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CampaignMapController)

using engine::Tweens;

void CampaignMapController::Describe(engine::TypeBuilder<CampaignMapController>& t) {
    // The text, badge and gem references without Required() can be left unset: each is tested for
    // null before use.
    t.Field("canvasGroup", &CampaignMapController::canvasGroup).Required()
        .Field("content", &CampaignMapController::content).Required()
        .Field("rowTemplate", &CampaignMapController::rowTemplate).Required()
        .Field("nodeTemplate", &CampaignMapController::nodeTemplate).Required()
        .Field("roundText", &CampaignMapController::roundText)
        .Field("starsText", &CampaignMapController::starsText)
        .Field("buttonStarsText", &CampaignMapController::buttonStarsText)
        .Field("chestBadge", &CampaignMapController::chestBadge)
        .Field("rewardText", &CampaignMapController::rewardText)
        .Field("flyingGems", &CampaignMapController::flyingGems)
        .Field("gemTarget", &CampaignMapController::gemTarget)
        .Field("chestTiers", &CampaignMapController::chestTiers)
        .Field("chapterColors", &CampaignMapController::chapterColors)
        .Field("levelsPerChapter", &CampaignMapController::levelsPerChapter)
        .Field("topRowY", &CampaignMapController::topRowY)
        .Field("rowSpacing", &CampaignMapController::rowSpacing)
        .Field("nodeX", &CampaignMapController::nodeX)
        .Field("fadeDuration", &CampaignMapController::fadeDuration)
        .Method("Open", &CampaignMapController::Open)
        .Method("Close", &CampaignMapController::Close);
}

constinit const Subscriptions<CampaignMapController> CampaignMapController::kSubscriptions{
    Serve<e_OpenChest, &CampaignMapController::OpenChest>{},
};

// Chest requests are answered only between OnEnable and OnDisable.
void CampaignMapController::OnEnable() { kSubscriptions.Apply(this); }

void CampaignMapController::OnDisable() { kSubscriptions.Undo(this); }

namespace {

constexpr const char* kStarOn = "ui/star";
constexpr const char* kStarOff = "ui/star_empty";
// For the nodes and chest of a chapter not reached yet; kAheadTint is for the later battles of a
// chapter that has been reached.
const glm::vec4 kLockedTint{0.55f, 0.52f, 0.62f, 1.0f};
const glm::vec4 kAheadTint{0.93f, 0.91f, 0.96f, 1.0f};
const glm::vec4 kInk{0.169f, 0.129f, 0.251f, 1.0f};
const glm::vec4 kFaded{0.72f, 0.69f, 0.8f, 1.0f};
const glm::vec4 kReadyGreen{0.36f, 0.81f, 0.35f, 1.0f};
}  // namespace

// Build comes first because Refresh paints the rows and nodes it makes. Without a canvas group the
// map is still built, but Open and Close do nothing.
void CampaignMapController::Start() {
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->GetEntity().SetActive(false);
    }
    Build();
    Refresh();
}

// Takes the chapters from the chapter list, dropping battles whose level falls outside 1 to
// totalLevel and chapters left with none. If no chapter remains, the levels are cut into equal
// runs instead. Either way each stored level is a valid index into the nodes once 1 is subtracted.
void CampaignMapController::ReadChapters(int totalLevel) {
    for (const ChapterList::Chapter& c : ChapterList::Current().Chapters()) {
        ChapterSpan span{c.number, c.title, {}};
        for (const std::string& battle : c.battles)
            if (const int level = StarRules::LevelIndexOf(battle); level > 0 && level <= totalLevel) span.levels.push_back(level);
        if (!span.levels.empty()) chapters.push_back(span);
    }
    if (!chapters.empty()) return;
    // At least 1, since a step of 0 would never end the loop. With 10 levels and 4 per chapter the
    // runs are 1-4, 5-8 and 9-10.
    const int per = std::max(levelsPerChapter, 1);
    for (int first = 1, number = 1; first <= totalLevel; first += per, ++number) {
        ChapterSpan span{number, "Chapter " + std::to_string(number), {}};
        for (int level = first; level < first + per && level <= totalLevel; ++level) span.levels.push_back(level);
        chapters.push_back(span);
    }
}

void CampaignMapController::Build() {
    // The clamp gives at least one level even for an empty record and bounds how many nodes are
    // created.
    const int total = std::clamp(SaveSystem::saveData.playerData.levelSaveData.totalLevel, 1, 1000);
    ReadChapters(total);
    // The chapters are already read here, so without templates Refresh can still work out the star
    // totals and the chest badge.
    if (!content || !rowTemplate || !nodeTemplate) return;

    engine::Scene& scene = GetScene();
    // Sized up front because nodes are stored by level, not in the order they are made. A level
    // that no chapter lists keeps a default Node.
    nodes.resize(static_cast<size_t>(total));
    for (size_t r = 0; r < chapters.size(); ++r) {
        const ChapterSpan& chapter = chapters[r];
        const int count = static_cast<int>(chapter.levels.size());
        engine::Entity& rowEntity = scene.Instantiate(rowTemplate->GetEntity(), content);
        rowEntity.name = "mapChapter" + std::to_string(chapter.number);
        rowEntity.GetNode().SetLocalPosition({0.0f, topRowY - rowSpacing * static_cast<float>(r), 0.0f});
        Row row;
        row.root = &rowEntity;
        row.title = FindComponentBelow<engine::UIText>(rowEntity, "title");
        row.label = FindComponentBelow<engine::UIText>(rowEntity, "chestLabel");
        row.chest = FindComponentBelow<engine::UIImage>(rowEntity, "chest");
        row.chestButton = FindComponentBelow<engine::Button>(rowEntity, "chest");
        row.glow = FindBelow(rowEntity, "chestGlow");
        row.lock = FindBelow(rowEntity, "lock");
        // The chapter's number, not its row index, as OpenChest looks chapters up by number.
        if (MapChapterRow* chest = rowEntity.GetComponent<MapChapterRow>()) chest->chapter = chapter.number;
        // The path runs left to right, then right to left in the next chapter, joined at the turn.
        const bool forward = r % 2 == 0;
        const float xFirst = nodeX.empty() ? 0.0f : nodeX.front(), xLast = nodeX.empty() ? 0.0f : nodeX.back();
        // The link to the next row sits at the end where this row turns, so the last row hides it.
        // Only its x changes; the template's y and z stay.
        if (engine::Entity* link = FindBelow(rowEntity, "link")) {
            link->SetActive(r + 1 < chapters.size());
            const glm::vec3 at = link->GetNode().LocalPosition();
            link->GetNode().SetLocalPosition({forward ? xLast : xFirst, at.y, at.z});
        }
        for (int i = 0; i < count; ++i) {
            engine::Entity& nodeEntity = scene.Instantiate(nodeTemplate->GetEntity(), &rowEntity.GetNode());
            const int level = chapter.levels[static_cast<size_t>(i)];
            nodeEntity.name = "mapLevel" + std::to_string(level);
            // Backward rows count slots down: with 4 levels and 5 positions, the first level takes
            // slot 3 and the last slot 0. The lower bound of 0 matters when a row has more levels
            // than positions, as a negative slot would turn into a huge size_t.
            const size_t slot = static_cast<size_t>(forward ? i : std::max(std::min<int>(count, static_cast<int>(nodeX.size())) - 1 - i, 0));
            // A slot beyond the list, or an empty list, puts the node at x = 0.
            const float x = slot < nodeX.size() ? nodeX[slot] : 0.0f;
            nodeEntity.GetNode().SetLocalPosition({x, 0.0f, 0.0f});
            Node node;
            node.disc = nodeEntity.GetComponent<engine::UIImage>();
            node.number = FindComponentBelow<engine::UIText>(nodeEntity, "number");
            node.ring = FindBelow(nodeEntity, "ring");
            node.lock = FindBelow(nodeEntity, "lock");
            // A star that is not found is still pushed as null, so that the index stays equal to
            // the star's rank; Refresh skips the nulls.
            for (const char* star : {"star1", "star2", "star3"})
                node.stars.push_back(FindComponentBelow<engine::UIImage>(nodeEntity, star));
            if (node.number) node.number->text = std::to_string(level);
            nodes[static_cast<size_t>(level - 1)] = node;
        }
        rows.push_back(row);
    }
}

// Colours repeat when there are more chapters than entries: with 3 colours, chapter 4 gives 3 % 3
// = 0, the first again. An empty list gives white.
glm::vec4 CampaignMapController::ChapterColor(int chapter) const {
    if (chapterColors.empty()) return glm::vec4(1.0f);
    return chapterColors[static_cast<size_t>(chapter - 1) % chapterColors.size()];
}

// Repaints everything from the save record, so it can be called at any time after a change. Totals
// and the badge cover all chapters, even those without a row.
void CampaignMapController::Refresh() {
    const SaveData& save = SaveSystem::saveData;
    const LevelSaveData& level = save.playerData.levelSaveData;
    const CampaignSaveData& campaign = save.campaignSaveData;
    const int round = StarRules::Round(level);
    // Every battle is reached once the campaign has come round; in the first round, up to the current one.
    auto reached = [&](int index) { return round > 1 || index <= level.levelIndex; };

    int earned = 0, possible = 0;
    bool anyReady = false;
    for (size_t r = 0; r < chapters.size(); ++r) {
        const ChapterSpan& chapter = chapters[r];
        const int stars = StarChests::ChapterStars(campaign, chapter);
        earned += stars;
        possible += static_cast<int>(chapter.levels.size()) * StarRules::kMaxStars;
        // A chapter counts as reached when its lowest level is; the levels need not be listed in
        // ascending order. The empty test comes first because min_element would return end().
        const bool chapterReached = !chapter.levels.empty() && reached(*std::min_element(chapter.levels.begin(), chapter.levels.end()));
        const bool ready = chapterReached && StarChests::Ready(campaign, chapter, chestTiers);
        anyReady = anyReady || ready;
        // Placed after the sums so that a chapter without a row still counts towards the totals
        // and the badge.
        if (r >= rows.size()) continue;
        Row& row = rows[r];
        row.ready = ready;
        if (row.title) {
            row.title->text = chapter.title;
            row.title->color = chapterReached ? kInk : kFaded;
        }
        if (row.lock) row.lock->SetActive(!chapterReached);
        // Index of the tier to show next; a negative value is shown as an open chest with nothing
        // left to earn.
        const int next = StarChests::NextTier(campaign, chapter, chestTiers);
        if (row.chest) {
            row.chest->sprite = next < 0 ? "ui/chest_open" : "ui/chest_closed";
            row.chest->color = chapterReached ? glm::vec4(1.0f) : kLockedTint;
            // Undoes the pulse from Update, which would otherwise leave a chest that is no longer
            // ready stuck at an odd size.
            row.chest->GetNode().SetLocalScale(glm::vec3(1.0f));
        }
        if (row.chestButton) row.chestButton->interactable = ready;
        if (row.glow) row.glow->SetActive(ready);
        if (row.label) {
            row.label->color = ready ? kReadyGreen : chapterReached ? kInk : kFaded;
            // With 7 stars and a next tier at 10, the label reads 7/10; the tier is looked up only
            // when next is not negative.
            row.label->text = next < 0       ? "\u2605 " + std::to_string(stars) + " all open"
                              : ready        ? std::string("OPEN!")
                                             : "\u2605 " + std::to_string(stars) + "/" +
                                            std::to_string(chestTiers[static_cast<size_t>(next)].stars);
        }
        for (const int index : chapter.levels) {
            Node& node = nodes[static_cast<size_t>(index - 1)];
            const bool here = index == level.levelIndex;
            const int best = StarRules::Best(campaign, index);
            // Three states: in round 1 with level 5 current, a chapter of levels 4 to 6 shows 4
            // and 5 in its own colour and 6 in the ahead tint. A chapter starting at 7 is locked
            // throughout.
            if (node.disc) node.disc->color = !chapterReached ? kLockedTint : reached(index) ? ChapterColor(chapter.number) : kAheadTint;
            if (node.number) node.number->color = chapterReached ? glm::vec4(1.0f) : kFaded;
            if (node.ring) node.ring->SetActive(here);
            for (size_t s = 0; s < node.stars.size(); ++s) {
                if (!node.stars[s]) continue;
                node.stars[s]->GetEntity().SetActive(chapterReached && reached(index));
                // A best of 2 lights stars 0 and 1 and leaves star 2 empty.
                node.stars[s]->sprite = static_cast<int>(s) < best ? kStarOn : kStarOff;
            }
        }
    }
    // The text takes its battle number from fakeLevel, whereas the ring and the reach test use
    // levelIndex.
    if (roundText)
        roundText->text = StarRules::RoundName(round) + "  \u00b7  next: Battle " + std::to_string(level.fakeLevel);
    if (starsText) starsText->text = "\u2605 " + std::to_string(earned) + " / " + std::to_string(possible);
    if (buttonStarsText) buttonStarsText->text = "\u2605 " + std::to_string(earned) + "/" + std::to_string(possible);
    if (chestBadge) chestBadge->SetActive(anyReady);
}

void CampaignMapController::Update() {
    if (!open) return;
    // Unscaled time keeps the pulses independent of the game's time scale.
    clock += engine::Time::UnscaledDelta();
    // Swings between 0.93 and 1.07, about once every 1.26 seconds.
    const float pulse = 1.0f + 0.07f * std::sin(clock * 5.0f);
    for (Row& row : rows)
        if (row.ready && row.chest) row.chest->GetNode().SetLocalScale(glm::vec3(pulse));
    const int current = SaveSystem::saveData.playerData.levelSaveData.levelIndex;
    // The index comes from the save record, so it is checked against the nodes built; with no
    // nodes the ring is skipped.
    if (current >= 1 && static_cast<size_t>(current) <= nodes.size())
        if (engine::Entity* ring = nodes[static_cast<size_t>(current - 1)].ring)
            ring->GetNode().SetLocalScale(glm::vec3(1.0f + 0.08f * std::sin(clock * 4.0f)));
}

void CampaignMapController::Open() {
    if (!canvasGroup) return;
    Refresh();
    open = true;
    canvasGroup->GetEntity().SetActive(true);
    canvasGroup->blocksRaycasts = true;
    // Stops a fade-out still running from Close, whose completion would switch the panel off
    // again. The new fade starts from the present alpha, so reopening halfway does not jump.
    Tweens::Kill(canvasGroup->GetEntity());
    Tweens::Fade(canvasGroup->GetEntity(), canvasGroup->alpha, 1.0f, fadeDuration);
}

void CampaignMapController::Close() {
    if (!canvasGroup) return;
    open = false;
    // The callback holds the group itself rather than this controller. The entity is switched off
    // only when the fade ends, as it must stay active to be seen fading, but it stops taking input
    // at once.
    engine::CanvasGroup* group = canvasGroup;
    Tweens::Kill(group->GetEntity());
    group->blocksRaycasts = false;
    Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeDuration).OnComplete([group] {
        group->GetEntity().SetActive(false);
    });
}

// Finds the chapter by number, checks that it is reached, opens what is due and then shows the
// reward. An unknown number, or a chapter without a row, changes nothing.
void CampaignMapController::OpenChest(int chapter) {
    size_t r = 0;
    while (r < chapters.size() && chapters[r].number != chapter) ++r;
    if (r >= chapters.size() || r >= rows.size()) return;
    const ChapterSpan& span = chapters[r];
    const LevelSaveData& level = SaveSystem::saveData.playerData.levelSaveData;
    // The same rule as in Refresh: from round 2 on, every chapter is reached. It is repeated here
    // so that a request is held to it whatever the button's state.
    if (StarRules::Round(level) == 1 && !span.levels.empty() &&
        *std::min_element(span.levels.begin(), span.levels.end()) > level.levelIndex)
        return;  // a chapter not reached yet
    // Nothing due means no credit, no save and no sound.
    const int gems = StarChests::Open(SaveSystem::saveData.campaignSaveData, span, chestTiers);
    if (gems <= 0) return;
    // Credited at once through the store's balance, which saves the record (the chest with it).
    UnitsStoreManager::e_UpdateCurrency.InvokeIfServed(gems);
    // With no store serving the hook, nothing has saved the opened chest yet.
    if (!UnitsStoreManager::e_UpdateCurrency.IsServed()) SaveSystem::Save();
    GameSounds::Play(Cue::Chest);
    // Must come before the animation below, since it resets the chest's scale and sprite. If
    // another tier remains, the open sprite set afterwards lasts until the next Refresh.
    Refresh();
    Row& row = rows[r];
    if (row.chest) {
        engine::Node& node = row.chest->GetNode();
        row.chest->sprite = "ui/chest_open";
        node.SetLocalScale({1.35f, 0.7f, 1.0f});  // squashed, then springs open
        Tweens::Scale(node, 1.0f, 0.45f).SetEase(engine::Ease::InOutQuad);
        FlyGems(node, gems);
    }
}

// The amount only appears in the text; the number of flying icons is the size of flyingGems,
// whatever the reward.
void CampaignMapController::FlyGems(const engine::Node& from, int gems) {
    const glm::vec3 start = from.Position();
    if (rewardText) {
        engine::Node& node = rewardText->GetNode();
        rewardText->text = "+" + std::to_string(gems);
        node.SetPosition(start + glm::vec3(0.0f, 60.0f, 0.0f));
        // An earlier fade may have left the text transparent. The old tweens are killed before the
        // new ones are added, or the new ones would go too.
        rewardText->color.a = 1.0f;
        Tweens::Kill(rewardText->GetEntity());
        Tweens::MoveY(node, start.y + 140.0f, 1.2f);
        // The fade runs from 0.8 to 1.3 seconds, so the text stays fully visible for most of its
        // 1.2 second rise.
        Tweens::Fade(rewardText->GetEntity(), rewardText->color.a, 0.0f, 0.5f).SetDelay(0.8f);
    }
    if (!gemTarget) return;
    const glm::vec3 target = gemTarget->Position();
    for (size_t i = 0; i < flyingGems.size(); ++i) {
        engine::UIImage* gem = flyingGems[i];
        if (!gem) continue;
        engine::Node& node = gem->GetNode();
        gem->GetEntity().SetActive(true);
        // Offset from the middle of the group: five icons get -2 to 2, so x runs from -80 to 80
        // while y is 54 at the ends and 30 in the centre.
        const float spread = static_cast<float>(i) - static_cast<float>(flyingGems.size() - 1) / 2.0f;
        node.SetPosition(start + glm::vec3(spread * 40.0f, 30.0f + 12.0f * std::abs(spread), 0.0f));
        node.SetLocalScale(glm::vec3(0.6f));
        Tweens::Kill(gem->GetEntity());
        Tweens::Scale(node, 1.0f, 0.3f).SetDelay(0.05f * static_cast<float>(i));
        engine::Entity* owner = &gem->GetEntity();
        // Staggered starts make the icons land one after another: the first at 0.95 seconds, the
        // fifth at 1.23.
        Tweens::Move(node, target, 0.7f)
            .SetDelay(0.25f + 0.07f * static_cast<float>(i))
            .SetEase(engine::Ease::InCubic)
            .OnComplete([owner] {
                // Hidden on arrival and kept, as the same icons are switched on again for the next
                // chest.
                owner->SetActive(false);
                GameSounds::Play(Cue::Gem);
            });
    }
}

}  // namespace game
