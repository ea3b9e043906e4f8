/*
 * Declares the end-of-battle screen, which other code opens through a static hook without holding
 * a pointer to it. The hook reaches ShowEndPanel only while a component is enabled, since OnEnable
 * and OnDisable apply and undo the subscription.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace game {

// The victory and defeat panels with the battle's score; their buttons lead on or replay.
class EndUIController : public engine::Component {
public:
    // True shows the victory panel, false the defeat panel.
    static inline Hook<void(bool win)> e_ShowEndPanel{"EndUIController.e_ShowEndPanel"};

    // This and the references below may stay null; ShowEndPanel skips what is not set.
    engine::UIImage* bgImage = nullptr;
    engine::CanvasGroup* victoryCanvasGroup = nullptr;
    engine::CanvasGroup* defeatCanvasGroup = nullptr;
    engine::CanvasGroup* scoreCanvasGroup = nullptr;
    engine::UIText* killsText = nullptr;
    engine::UIText* gemsText = nullptr;

    // The strings are the names by which fields and button methods are known outside the class, so
    // renaming a member does not require changing them.
    static void Describe(engine::TypeBuilder<EndUIController>& t) {
        t.Field("bgImage", &EndUIController::bgImage)
            .Field("victoryCanvasGroup", &EndUIController::victoryCanvasGroup)
            .Field("defeatCanvasGroup", &EndUIController::defeatCanvasGroup)
            .Field("scoreCanvasGroup", &EndUIController::scoreCanvasGroup)
            .Field("killsText", &EndUIController::killsText)
            .Field("gemsText", &EndUIController::gemsText)
            .Method("Next", &EndUIController::Next)
            .Method("Restart", &EndUIController::Restart);
    }

    void OnEnable() override;
    void OnDisable() override;

    void ShowEndPanel(bool win);
    // Panel buttons.
    void Next();
    void Restart();

private:
    static const Subscriptions<EndUIController> kSubscriptions;
};

}  // namespace game
