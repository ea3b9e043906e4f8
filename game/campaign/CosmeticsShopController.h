#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/campaign/Cosmetic.h"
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

// The main menu's looks shop: launcher skins and arena banners, some earned at star totals, some sold
// for gems through the store's balance. Owned ones are worn with a tap. A badge on its button shows
// while something can be claimed or bought.
class CosmeticsShopController : public engine::Component {
public:
    static inline Hook<void(int index)> e_PressCosmetic{"CosmeticsShopController.e_PressCosmetic"};

    engine::CanvasGroup* canvasGroup = nullptr;  // the panel; hidden while closed
    engine::Node* content = nullptr;             // the cards are made under it
    engine::UIImage* cardTemplate = nullptr;
    engine::Entity* badge = nullptr;             // on the menu's looks button
    engine::UIText* starsText = nullptr;
    std::vector<Cosmetic> items;
    int columns = 3;
    float firstX = -330.0f, firstY = 470.0f, spacingX = 330.0f, spacingY = 330.0f;
    float fadeDuration = 0.25f;

    static void Describe(engine::TypeBuilder<CosmeticsShopController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Buttons.
    void Open();
    void Close();
    // A card's button: claims an earned one, buys an affordable one, wears an owned one (or takes it off).
    void Press(int index);
    // Serves UnitsStoreManager.e_OnUpdateCurrency.
    void CheckPrice(int gems);

    bool Owns(const Cosmetic& item) const;
    bool Earned(const Cosmetic& item) const;
    // Something can be claimed, or bought with `gems`.
    bool AnythingOnOffer(int gems) const;

private:
    static const Subscriptions<CosmeticsShopController> kSubscriptions;
    struct Card {
        engine::UIImage* picture = nullptr;
        engine::UIImage* buttonImage = nullptr;
        engine::Button* button = nullptr;
        engine::UIText* status = nullptr;
        engine::Entity* gem = nullptr;
    };
    void Build();
    void Refresh(int gems);
    void Wear(const Cosmetic& item, bool on);
    int Gems() const;

    std::vector<Card> cards;
};

}  // namespace game
