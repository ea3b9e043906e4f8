#include "game/sound/SoundEventsController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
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

void SoundEventsController::OnEnable() {
    UIManager::e_OnBuyUnit.Add<&SoundEventsController::OnBuyUnit>(this);
    UIManager::e_UpdateCurrency.Add<&SoundEventsController::OnCurrency>(this);
    ShooterController::e_OnStartAim.Add<&SoundEventsController::OnStartAim>(this);
    ShooterController::e_OnChangeShooter.Add<&SoundEventsController::OnChangeShooter>(this);
    BubblesManager::e_RemoveUnit.Add<&SoundEventsController::OnRemoveUnit>(this);
    DangerZoneController::e_OnDangerZoneStateChange.Add<&SoundEventsController::OnDangerState>(this);
    EndUIController::e_ShowEndPanel.Add<&SoundEventsController::OnShowEndPanel>(this);
    UnitsStoreManager::e_UpdateCurrency.Add<&SoundEventsController::OnStoreCurrency>(this);
    UnitsStoreManager::e_OnUnitPurchase.Add<&SoundEventsController::OnUnitPurchase>(this);
    engine::Button::SetPressObserver(&OnButtonPress);
    pressListener = this;
    inDanger = false;
}

void SoundEventsController::OnDisable() {
    UIManager::e_OnBuyUnit.Remove<&SoundEventsController::OnBuyUnit>(this);
    UIManager::e_UpdateCurrency.Remove<&SoundEventsController::OnCurrency>(this);
    ShooterController::e_OnStartAim.Remove<&SoundEventsController::OnStartAim>(this);
    ShooterController::e_OnChangeShooter.Remove<&SoundEventsController::OnChangeShooter>(this);
    BubblesManager::e_RemoveUnit.Remove<&SoundEventsController::OnRemoveUnit>(this);
    DangerZoneController::e_OnDangerZoneStateChange.Remove<&SoundEventsController::OnDangerState>(this);
    EndUIController::e_ShowEndPanel.Remove<&SoundEventsController::OnShowEndPanel>(this);
    UnitsStoreManager::e_UpdateCurrency.Remove<&SoundEventsController::OnStoreCurrency>(this);
    UnitsStoreManager::e_OnUnitPurchase.Remove<&SoundEventsController::OnUnitPurchase>(this);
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

// Sent every frame: a warning when a unit enters the zone, repeated while one stays in it.
void SoundEventsController::OnDangerState(bool nowInDanger) {
    const float now = engine::Time::time;
    if (nowInDanger && (!inDanger || now - lastWarning >= dangerRepeat)) {
        GameSounds::Play(Cue::Danger);
        lastWarning = now;
    }
    inDanger = nowInDanger;
}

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
