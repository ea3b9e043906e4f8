#include "game/sound/SoundEventsController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/frame/GameManager.h"
#include "game/front/DangerZoneController.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"
#include "game/meta/UnitsStoreManager.h"
#include "game/shooting/ShooterController.h"
#include "game/sound/GameSounds.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SoundEventsController)

namespace {
void OnButtonPress(bool accepted) { GameSounds::Play(accepted ? Cue::Tap : Cue::Refused); }
const SoundEventsController* pressListener = nullptr;  // the one that set the buttons' observer
}  // namespace

constinit const Subscriptions<SoundEventsController> SoundEventsController::kSubscriptions{
    Serve<UIManager::e_OnBuyUnit, &SoundEventsController::OnBuyUnit>{},
    Serve<UIManager::e_UpdateCurrency, &SoundEventsController::OnCurrency>{},
    Serve<ShooterController::e_OnStartAim, &SoundEventsController::OnStartAim>{},
    Serve<ShooterController::e_OnChangeShooter, &SoundEventsController::OnChangeShooter>{},
    Serve<BubblesManager::e_RemoveUnit, &SoundEventsController::OnRemoveUnit>{},
    Serve<DangerZoneController::e_OnDangerZoneStateChange, &SoundEventsController::OnDangerState>{},
    Serve<GameManager::e_GameOver, &SoundEventsController::OnGameOver>{},
    Serve<EndUIController::e_ShowEndPanel, &SoundEventsController::OnShowEndPanel>{},
    Serve<UnitsStoreManager::e_UpdateCurrency, &SoundEventsController::OnStoreCurrency>{},
    Serve<UnitsStoreManager::e_OnUnitPurchase, &SoundEventsController::OnUnitPurchase>{},
};

void SoundEventsController::OnEnable() {
    kSubscriptions.Apply(this);
    engine::Button::SetPressObserver(&OnButtonPress);
    pressListener = this;
    inDanger = false;
    battleOver = false;
}

void SoundEventsController::OnDisable() {
    kSubscriptions.Undo(this);
    // A listener of the next scene may already have taken over the buttons.
    if (pressListener == this) {
        engine::Button::SetPressObserver(nullptr);
        pressListener = nullptr;
    }
    if (ducked) engine::Audio::Duck(false);
    ducked = false;
}

void SoundEventsController::OnBuyUnit(BubbleType, engine::Node*) { GameSounds::Play(Cue::Purchase); }

// Arrivals of flying coins and gems (and the first battle's bonus); payments are negative.
void SoundEventsController::OnCurrency(bool isMoney, int amount) {
    if (amount > 0) GameSounds::Play(isMoney ? Cue::Coin : Cue::Gem);
}

void SoundEventsController::OnStartAim() { GameSounds::Play(Cue::Aim); }

// A unit in the launcher has landed; none means the loaded unit has just been shot.
void SoundEventsController::OnChangeShooter(BubbleController* bubble) { GameSounds::Play(bubble ? Cue::Land : Cue::Shot); }

void SoundEventsController::OnRemoveUnit(BubbleController*) { GameSounds::Play(Cue::Pop); }

// Sent every frame: a warning when a unit enters the zone, repeated while one stays in it, until
// the battle has ended.
void SoundEventsController::OnDangerState(bool nowInDanger) {
    if (battleOver) return;
    const float now = engine::Time::Elapsed();
    if (nowInDanger && (!inDanger || now - lastWarning >= dangerRepeat)) {
        GameSounds::Play(Cue::Danger);
        lastWarning = now;
    }
    inDanger = nowInDanger;
}

void SoundEventsController::OnGameOver(bool, BubbleController*) { battleOver = true; }

void SoundEventsController::OnShowEndPanel(bool win) {
    GameSounds::Play(win ? Cue::Victory : Cue::Defeat);
    if (!ducked) engine::Audio::Duck(true);
    ducked = true;
}

void SoundEventsController::OnStoreCurrency(int amount) {
    if (amount < 0) GameSounds::Play(Cue::Upgrade);
}

void SoundEventsController::OnUnitPurchase(BubbleType) { GameSounds::Play(Cue::Unlock); }

}  // namespace game
