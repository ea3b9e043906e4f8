/*
 * Pauses the game to introduce each kind of enemy the first time it is met. MeetEnemy only marks a
 * kind in waiting; Update opens the marked ones one at a time, in table order, and Dismiss records
 * the kind and lets time run again. The index in showing, -1 for none, keeps a second intro from
 * opening over the first.
 */
#include "game/enemies/EnemyIntroPanel.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(EnemyIntroPanel)

constinit const Subscriptions<EnemyIntroPanel> EnemyIntroPanel::kSubscriptions{
    Serve<e_MeetEnemy, &EnemyIntroPanel::MeetEnemy>{},
};

// The first string must equal what the enemies send to e_MeetEnemy. It is also what the save
// record keeps, so renaming a kind would show its intro again. Positions match those in waiting.
const std::array<EnemyIntroPanel::Intro, 3> EnemyIntroPanel::kIntros{{
    {"Bomber", "New enemy: Bomber",
     "Beaten, it blows up and hurts\nyour units next to it. Strike it\nfrom afar, or cut it loose:\na bomber that falls is harmless.",
     "enemies/bomb"},
    {"Healer", "New enemy: Healer",
     "Every few seconds it mends the\nenemies next to it, never above\ntheir strength at the start.\nBeat it first.",
     "enemies/heal_badge"},
    {"Armoured", "New enemy: Armoured",
     "Its iron plate takes the first\nthree blows whole. Break the\nplate, then strike.", "enemies/plate_0"},
}};

bool EnemyIntroPanel::HasMet(std::string_view kind) {
    const auto& met = SaveSystem::saveData.metEnemies;
    return std::find(met.begin(), met.end(), kind) != met.end();
}

void EnemyIntroPanel::OnEnable() {
    waiting.fill(false);
    showing = -1;
    kSubscriptions.Apply(this);
}

void EnemyIntroPanel::OnDisable() {
    kSubscriptions.Undo(this);
    // Otherwise the game would stay frozen once the panel is gone. The kind is not recorded as
    // met, so it can be introduced again.
    if (showing >= 0) engine::Time::SetScale(1.0f);
    showing = -1;
}

// Unknown kinds are ignored, and several enemies of one kind set the same mark.
void EnemyIntroPanel::MeetEnemy(std::string_view kind) {
    for (size_t i = 0; i < kIntros.size(); ++i)
        if (kind == kIntros[i].kind && !HasMet(kind)) waiting[i] = true;
}

void EnemyIntroPanel::Update() {
    if (showing >= 0) return;
    for (size_t i = 0; i < waiting.size(); ++i)
        if (waiting[i]) {
            waiting[i] = false;
            Show(static_cast<int>(i));
            return;
        }
}

void EnemyIntroPanel::Show(int intro) {
    showing = intro;
    const Intro& it = kIntros[static_cast<size_t>(intro)];
    if (titleText) titleText->SetText(it.title);
    if (bodyText) bodyText->SetText(it.body);
    if (icon) icon->sprite = it.sprite;
    engine::Time::SetScale(0.0f);
    canvasGroup->alpha = 0.0f;
    canvasGroup->GetEntity().SetActive(true);
    // A fade-out left from Dismiss would switch the panel off when it completes.
    fade.Kill();
    // Time stands still here, so the fade has to run independently of the time scale.
    fade = engine::Tweens::Fade(canvasGroup->GetEntity(), canvasGroup->alpha, 1.0f, fadeDuration).SetUpdate(true);
}

void EnemyIntroPanel::Dismiss() {
    if (showing < 0) return;
    SaveSystem::saveData.metEnemies.push_back(kIntros[static_cast<size_t>(showing)].kind);
    // Saved at once, so the intro does not return if the game is closed mid-battle.
    SaveSystem::Save();
    showing = -1;
    engine::Time::SetScale(1.0f);
    engine::CanvasGroup* group = canvasGroup;
    fade.Kill();
    fade = engine::Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeDuration).SetUpdate(true).OnComplete([group] {
        group->GetEntity().SetActive(false);
    });
}

}  // namespace game
