#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIText.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"
#include "game/hud/CoinUIController.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/hud/UnitUIMovingClone.h"

namespace game {

// The battle HUD: money, gems, kills and the reward flights; it also loads the purchase slots and
// sends a bought unit's icon to the launcher.
class UIManager : public engine::Component {
public:
    static inline Hook<void(bool isMoney, int value, glm::vec3 pos)> e_SpawnCurrency{"UIManager.e_SpawnCurrency"};
    static inline Hook<void(bool isMoney, int amount)> e_UpdateCurrency{"UIManager.e_UpdateCurrency"};
    static inline Hook<void(int money)> e_OnUpdateMoney{"UIManager.e_OnUpdateMoney"};
    static inline Hook<void(BubbleType bubbleType, engine::Node* startPos)> e_OnBuyUnit{"UIManager.e_OnBuyUnit"};
    static inline Hook<int()> e_GetMoney{"UIManager.e_GetMoney"};
    static inline Hook<void(int amount)> e_UpdateKills{"UIManager.e_UpdateKills"};
    static inline Hook<int()> e_GetTotalKills{"UIManager.e_GetTotalKills"};
    static inline Hook<int()> e_GetCollectedGems{"UIManager.e_GetCollectedGems"};

    engine::Node* canvasSpace = nullptr;
    engine::UIText* levelText = nullptr;
    std::int32_t totalKills = 0;
    std::int32_t collectedGems = 0;

    // Money
    std::int32_t money = 0;
    engine::UIText* moneyText = nullptr;
    CoinUIController* coinTemplate = nullptr;
    engine::Node* coinUITarget = nullptr;

    // Gems
    std::int32_t gems = 0;
    engine::UIText* gemsText = nullptr;
    CoinUIController* gemTemplate = nullptr;
    engine::Node* gemUITarget = nullptr;

    // Units
    std::vector<UnitUIGamePlaySlotController*> unitUISlots;
    UnitUIMovingClone* unitUIMovingClone = nullptr;
    engine::Node* unitTargetTransfrom = nullptr;

    static void Describe(engine::TypeBuilder<UIManager>& t) {
        t.Field("canvasSpace", &UIManager::canvasSpace)
            .Field("levelText", &UIManager::levelText)
            .Field("money", &UIManager::money)
            .Field("moneyText", &UIManager::moneyText)
            .Field("coinTemplate", &UIManager::coinTemplate)
            .Field("coinUITarget", &UIManager::coinUITarget)
            .Field("gems", &UIManager::gems)
            .Field("gemsText", &UIManager::gemsText)
            .Field("gemTemplate", &UIManager::gemTemplate)
            .Field("gemUITarget", &UIManager::gemUITarget)
            .Field("unitUISlots", &UIManager::unitUISlots)
            .Field("unitUIMovingClone", &UIManager::unitUIMovingClone)
            .Field("unitTargetTransfrom", &UIManager::unitTargetTransfrom);
    }

    void OnEnable() override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Hook handlers.
    void UpdateCurrency(bool isMoney, int amount);
    void UpdateCollectedGems(bool isMoney, int amount);
    int GetMoney() const;
    void SpawnCurrency(bool isMoney, int value, glm::vec3 pos);
    void UpdateKills(int amount);
    int GetTotalKills() const;
    int GetCollectedGems() const;
    void SendUnitUI(BubbleType bubbleType, engine::Node* startPos);

    // Shows exactly the slots of unlocked kinds.
    void LoadUnits();
    // Flies `amount` icons, each carrying the whole `value`, from a world position to the counter.
    engine::Routine SendToUI(bool isMoney, int amount, int value, glm::vec3 pos);
    // Squashes the counter icon of that currency.
    void ShakeCurrency(bool isMoney);
    // A world position as a position on the HUD canvas (canvas pixels, z = 0).
    static glm::vec3 ReturnWorldToCanvasPosition(glm::vec3 pos);

    // A landed coin or gem icon, kept (inactive) for the next reward of its currency.
    void ReturnIcon(CoinUIController& icon);

private:
    static const Subscriptions<UIManager> kSubscriptions;
    // A copy of the coin or gem template: a landed one again, or a new one.
    CoinUIController* TakeIcon(CoinUIController& prefab, bool isMoney);

    std::vector<CoinUIController*> idleCoins;  // landed icons: rewards come often, copies would churn the heap
    std::vector<CoinUIController*> idleGems;
    size_t coinCopies = 0;  // made so far, so the idle lists have room for all of them
    size_t gemCopies = 0;
};

}  // namespace game
