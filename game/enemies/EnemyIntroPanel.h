#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"


namespace game {

// The one-time introduction of an enemy behaviour: the first battle of a save that holds a bomber,
// a healer or an armoured enemy stops and shows "New enemy: ..." with an OK button. What a save has
// met is kept in its metEnemies list, so each panel shows once per save.
class EnemyIntroPanel : public engine::Component {
public:
    // A behaviour of the battle announces itself as it starts ("Bomber", "Healer", "Armoured").
    static inline Hook<void(std::string_view kind)> e_MeetEnemy{"EnemyIntroPanel.e_MeetEnemy"};

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::UIText* titleText = nullptr;
    engine::UIText* bodyText = nullptr;
    engine::UIImage* icon = nullptr;
    float fadeDuration = 0.25f;

    static void Describe(engine::TypeBuilder<EnemyIntroPanel>& t) {
        t.Field("canvasGroup", &EnemyIntroPanel::canvasGroup)
            .Required()
            .Field("titleText", &EnemyIntroPanel::titleText)
            .Field("bodyText", &EnemyIntroPanel::bodyText)
            .Field("icon", &EnemyIntroPanel::icon)
            .Field("fadeDuration", &EnemyIntroPanel::fadeDuration)
            .Method("Dismiss", &EnemyIntroPanel::Dismiss);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void MeetEnemy(std::string_view kind);
    // The OK button: the behaviour is met for good (saved), time runs again.
    void Dismiss();
    bool IsShowing() const { return showing >= 0; }

    struct Intro {
        const char* kind;
        const char* title;
        const char* body;
        const char* sprite;
    };
    static const std::array<Intro, 3> kIntros;
    static bool HasMet(std::string_view kind);

private:
    static const Subscriptions<EnemyIntroPanel> kSubscriptions;
    void Show(int intro);

    std::array<bool, 3> waiting{};  // met in this battle, not yet shown
    int showing = -1;
    engine::TweenHandle fade;
};

}  // namespace game
