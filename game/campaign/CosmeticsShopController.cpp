/*
 * Builds a grid of item cards and keeps each one in step with the save record. Start hides the
 * panel, makes the cards and paints them; later presses and balance changes come in through the
 * subscriptions. Refresh derives the look of the cards from the saved data, so whatever changes
 * ownership, worn items or gems must run it afterwards. The lists items and cards run in parallel:
 * the same index means the same item in Build, Refresh and Press.
 */
#include "game/campaign/CosmeticsShopController.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/campaign/CosmeticCard.h"
#include "game/campaign/FindBelow.h"
#include "game/campaign/StarRules.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/UnitsStoreManager.h"
#include "game/sound/GameSounds.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CosmeticsShopController)

using engine::Tweens;

void CosmeticsShopController::Describe(engine::TypeBuilder<CosmeticsShopController>& t) {
    // The optional badge and starsText may be left unset, as Refresh tests both before use.
    t.Field("canvasGroup", &CosmeticsShopController::canvasGroup).Required()
        .Field("content", &CosmeticsShopController::content).Required()
        .Field("cardTemplate", &CosmeticsShopController::cardTemplate).Required()
        .Field("badge", &CosmeticsShopController::badge)
        .Field("starsText", &CosmeticsShopController::starsText)
        .Field("items", &CosmeticsShopController::items)
        .Field("columns", &CosmeticsShopController::columns)
        .Field("firstX", &CosmeticsShopController::firstX)
        .Field("firstY", &CosmeticsShopController::firstY)
        .Field("spacingX", &CosmeticsShopController::spacingX)
        .Field("spacingY", &CosmeticsShopController::spacingY)
        .Field("fadeDuration", &CosmeticsShopController::fadeDuration)
        .Method("Open", &CosmeticsShopController::Open)
        .Method("Close", &CosmeticsShopController::Close);
}

// Apply and Undo work from this one table, so what is subscribed on enable is also what is removed
// on disable.
constinit const Subscriptions<CosmeticsShopController> CosmeticsShopController::kSubscriptions{
    Serve<e_PressCosmetic, &CosmeticsShopController::Press>{},
    Serve<UnitsStoreManager::e_OnUpdateCurrency, &CosmeticsShopController::CheckPrice>{},
};

void CosmeticsShopController::OnEnable() { kSubscriptions.Apply(this); }

void CosmeticsShopController::OnDisable() { kSubscriptions.Undo(this); }

namespace {

const glm::vec4 kDim{0.45f, 0.42f, 0.52f, 1.0f};

int TotalStars() {
    const SaveData& save = SaveSystem::saveData;
    // The cap of 1000 matches the highest level RecordBest accepts. A total above the length of
    // the kept list does no harm, since Best gives 0 past its end.
    const int total = std::clamp(save.playerData.levelSaveData.totalLevel, 1, 1000);
    int sum = 0;
    for (int level = 1; level <= total; ++level) sum += StarRules::Best(save.campaignSaveData, level);
    return sum;
}
}  // namespace

void CosmeticsShopController::Start() {
    if (canvasGroup) {
        // Open fades from the current alpha, so this 0 is where the first fade starts.
        canvasGroup->alpha = 0.0f;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->GetEntity().SetActive(false);
    }
    // Refresh only paints cards that exist, so the cards must be made first.
    Build();
    Refresh(Gems());
}

int CosmeticsShopController::Gems() const {
    // The store's balance in the menu; the saved one where the menu has no store.
    if (UnitsStoreManager::e_GetCurrency.IsServed()) return UnitsStoreManager::e_GetCurrency.Invoke();
    return SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems;
}

void CosmeticsShopController::Build() {
    // With either one missing the card list stays empty; Refresh and Press check its size and go
    // on without pictures or buttons.
    if (!content || !cardTemplate) return;
    // A column count of 0 would divide by zero below.
    const int perRow = std::max(columns, 1);
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Entity& entity = GetScene().Instantiate(cardTemplate->GetEntity(), content);
        entity.name = "look_" + items[i].id;
        // Cards fill left to right, then downwards. With the default layout, index 4 is column 1,
        // row 1, at x = -330 + 330 = 0 and y = 470 - 330 = 140.
        const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        entity.GetNode().SetLocalPosition({firstX + spacingX * static_cast<float>(col), firstY - spacingY * static_cast<float>(row), 0.0f});
        if (CosmeticCard* card = entity.GetComponent<CosmeticCard>()) card->index = static_cast<int>(i);
        // Parts are found by their entity names in the template. Renaming one there leaves its
        // pointer null, and that part is then skipped.
        if (engine::UIText* name = FindComponentBelow<engine::UIText>(entity, "name")) name->text = items[i].name;
        Card card;
        card.picture = FindComponentBelow<engine::UIImage>(entity, "picture");
        card.buttonImage = FindComponentBelow<engine::UIImage>(entity, "button");
        card.button = FindComponentBelow<engine::Button>(entity, "button");
        card.status = FindComponentBelow<engine::UIText>(entity, "status");
        card.gem = FindBelow(entity, "gem");
        if (card.picture) {
            card.picture->sprite = items[i].Sprite();
            // Launchers are wide, banners tall: each keeps its shape in the card.
            card.picture->size = items[i].slot == "banner" ? glm::vec2(96.0f, 168.0f) : glm::vec2(200.0f, 154.0f);
        }
        // Added even when parts are missing, or later cards would no longer match their items.
        cards.push_back(card);
    }
}

// Ownership rests on the id alone, so changing the id of an item makes it unowned for players who
// had it.
bool CosmeticsShopController::Owns(const Cosmetic& item) const {
    const auto& owned = SaveSystem::saveData.campaignSaveData.ownedCosmetics;
    return std::find(owned.begin(), owned.end(), item.id) != owned.end();
}

// Stars are a threshold and are not spent: claiming one item leaves the total as it was for the
// next. The test for stars > 0 keeps items without a star price from counting as earned at any
// total.
bool CosmeticsShopController::Earned(const Cosmetic& item) const { return item.stars > 0 && TotalStars() >= item.stars; }

bool CosmeticsShopController::AnythingOnOffer(int gems) const {
    for (const Cosmetic& item : items) {
        if (Owns(item)) continue;
        if (Earned(item) || (item.gems > 0 && gems >= item.gems)) return true;
    }
    return false;
}

// Uses the balance handed over by the event instead of asking for it again.
void CosmeticsShopController::CheckPrice(int gems) { Refresh(gems); }

void CosmeticsShopController::Refresh(int gems) {
    const CampaignSaveData& campaign = SaveSystem::saveData.campaignSaveData;
    const int stars = TotalStars();
    if (starsText) starsText->text = "\u2605 " + std::to_string(stars) + " earned";
    for (size_t i = 0; i < items.size() && i < cards.size(); ++i) {
        const Cosmetic& item = items[i];
        Card& card = cards[i];
        const bool owned = Owns(item);
        // Each slot keeps a single id, so at most one id per slot can match. Ownership is needed
        // too: an id in the slot alone does not show as worn.
        const bool worn = owned && (item.slot == "launcher" ? campaign.launcherSkin : campaign.arenaBanner) == item.id;
        std::string status, sprite = "ui/button_blue";
        bool interactable = true, showGem = false;
        // Ownership is tested before any price, in the same order as in Press, so an owned item
        // never goes back to showing what it cost.
        if (worn) {
            status = "WORN";
            sprite = "ui/button_green";
        } else if (owned) {
            status = "WEAR";
        } else if (item.stars > 0) {
            // An item at 20 stars shows a grey, locked button with the number 20 while the player
            // has 14, and a green claim button from 20 on.
            interactable = stars >= item.stars;
            status = interactable ? "CLAIM!" : "\u2605 " + std::to_string(item.stars);
            sprite = interactable ? "ui/button_green" : "ui/button_grey";
        } else {
            // Sold for gems: the button can be pressed exactly while the gems cover the price.
            interactable = gems >= item.gems;
            status = std::to_string(item.gems);
            showGem = true;
        }
        if (card.status) card.status->text = status;
        if (card.buttonImage) card.buttonImage->sprite = sprite;
        if (card.button) card.button->interactable = interactable;
        if (card.gem) card.gem->SetActive(showGem);
        if (card.picture) card.picture->color = owned || interactable ? glm::vec4(1.0f) : kDim;
    }
    // Worked out from the items and not from the cards, so the badge is right even when no cards
    // were made.
    if (badge) badge->SetActive(AnythingOnOffer(gems));
}

void CosmeticsShopController::Open() {
    if (!canvasGroup) return;
    // Repainted before it appears, since stars may have been won since the last refresh.
    Refresh(Gems());
    canvasGroup->GetEntity().SetActive(true);
    canvasGroup->blocksRaycasts = true;
    // A closing fade may still be running, and its completion would switch the reopened panel off.
    // The new fade starts from the alpha reached so far, which avoids a jump.
    Tweens::Kill(canvasGroup->GetEntity());
    Tweens::Fade(canvasGroup->GetEntity(), canvasGroup->alpha, 1.0f, fadeDuration);
}

void CosmeticsShopController::Close() {
    if (!canvasGroup) return;
    engine::CanvasGroup* group = canvasGroup;
    Tweens::Kill(group->GetEntity());
    // Input is cut off at once, while the entity stays active until the fade ends so that it can
    // be seen fading.
    group->blocksRaycasts = false;
    // The callback captures the group's pointer and not the controller, so it reads no member when
    // the fade ends.
    Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeDuration).OnComplete([group] {
        group->GetEntity().SetActive(false);
    });
}

// Wearing an item replaces whatever its slot held; taking it off leaves the slot empty. Nothing is
// saved here, so the caller must see to that.
void CosmeticsShopController::Wear(const Cosmetic& item, bool on) {
    CampaignSaveData& campaign = SaveSystem::saveData.campaignSaveData;
    std::string& worn = item.slot == "launcher" ? campaign.launcherSkin : campaign.arenaBanner;
    worn = on ? item.id : std::string();
}

// Checks ownership and price itself and does not rely on the button having been disabled. A
// refused press returns before anything is changed, saved or animated.
void CosmeticsShopController::Press(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    const Cosmetic& item = items[static_cast<size_t>(index)];
    // Below, a slot that is not the launcher is taken to be the banner, so other values must stop
    // here.
    if (item.slot != "launcher" && item.slot != "banner") return;
    CampaignSaveData& campaign = SaveSystem::saveData.campaignSaveData;
    if (Owns(item)) {
        const std::string& worn = item.slot == "launcher" ? campaign.launcherSkin : campaign.arenaBanner;
        // The reference points at the very string Wear rewrites; the comparison is made before the
        // call, so it sees the old value. Pressing the worn item takes it off.
        Wear(item, worn != item.id);
        GameSounds::Play(Cue::Tap);
        SaveSystem::Save();
    } else if (item.stars > 0) {
        if (!Earned(item)) return;
        campaign.ownedCosmetics.push_back(item.id);
        Wear(item, true);
        GameSounds::Play(Cue::Unlock);
        SaveSystem::Save();
    } else if (item.gems > 0) {
        // Spent only through the store's balance, which saves the record.
        if (!UnitsStoreManager::e_UpdateCurrency.IsServed() || Gems() < item.gems) return;
        campaign.ownedCosmetics.push_back(item.id);  // first, so that the balance's save keeps it
        Wear(item, true);
        UnitsStoreManager::e_UpdateCurrency.Invoke(-item.gems);  // the spend has its own sound
    } else {
        return;
    }
    // The balance is read again because a purchase has just lowered it.
    Refresh(Gems());
    if (static_cast<size_t>(index) < cards.size() && cards[static_cast<size_t>(index)].picture) {
        engine::Node& node = cards[static_cast<size_t>(index)].picture->GetNode();
        // The pop starts from a fixed 1.3 and ends at 1, so quick repeated presses do not make the
        // picture grow further.
        node.SetLocalScale(glm::vec3(1.3f));
        Tweens::Scale(node, 1.0f, 0.3f).SetEase(engine::Ease::InOutQuad);
    }
}

}  // namespace game
