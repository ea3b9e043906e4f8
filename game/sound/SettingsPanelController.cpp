/*
 * Keeps the sound panel's widgets and the engine's audio settings in step. Every change takes a
 * copy of the current settings, alters one value in it and goes through Apply, which hands the
 * copy to the engine, saves it if asked and redraws through Show. Show reads the values back from
 * engine::Audio, so the panel holds no settings of its own that could drift from those in force.
 */
#include "game/sound/SettingsPanelController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Entity.h"
#include "game/sound/GameSounds.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SettingsPanelController)

namespace {
void ShowSwitch(engine::UIImage* image, engine::UIText* text, bool on, const std::string& onSprite,
                const std::string& offSprite) {
    if (image) image->SetSprite(on ? onSprite : offSprite);
    if (text) text->SetText(on ? "ON" : "OFF");
}
// A volume slider greys out while its sound is off (it can still be set for when it comes back on).
void ShowSliderState(engine::Slider* slider, bool on) {
    if (!slider) return;
    // Every call sets one of the two tints outright, so switching back on restores plain white.
    const glm::vec4 tint = on ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.53f, 0.6f, 0.8f);
    if (slider->fill) slider->fill->color = tint;
    if (slider->knob)
        if (auto* knob = slider->knob->GetComponent<engine::UIImage>()) knob->color = tint;
}
}  // namespace

// Dragging calls the setters with save off, so the file is not written for every step of the drag;
// letting go calls them again with save on.
void SettingsPanelController::OnEnable() {
    if (soundSlider) {
        soundSlider->onValueChanged = [this](float v) { SetSoundVolume(v, false); };
        soundSlider->onReleased = [this](float v) { SetSoundVolume(v, true); };
    }
    if (musicSlider) {
        musicSlider->onValueChanged = [this](float v) { SetMusicVolume(v, false); };
        musicSlider->onReleased = [this](float v) { SetMusicVolume(v, true); };
    }
    Show();
}

void SettingsPanelController::OnDisable() {
    // The callbacks capture this, so they are dropped before the sliders can call a panel that is
    // disabled or gone.
    if (soundSlider) soundSlider->onValueChanged = soundSlider->onReleased = nullptr;
    if (musicSlider) musicSlider->onValueChanged = musicSlider->onReleased = nullptr;
}

void SettingsPanelController::ToggleSound() {
    engine::AudioSettings s = engine::Audio::Settings();
    s.sound = !s.sound;
    Apply(s, true);
}

void SettingsPanelController::ToggleMusic() {
    engine::AudioSettings s = engine::Audio::Settings();
    s.music = !s.music;
    Apply(s, true);
}

void SettingsPanelController::Close() { GetEntity().SetActive(false); }

void SettingsPanelController::SetSoundVolume(float volume, bool save) {
    engine::AudioSettings s = engine::Audio::Settings();
    s.soundVolume = volume;
    Apply(s, save);
    if (save) GameSounds::Play(Cue::Coin);  // a sample at the new loudness
}

void SettingsPanelController::SetMusicVolume(float volume, bool save) {
    engine::AudioSettings s = engine::Audio::Settings();
    s.musicVolume = volume;
    Apply(s, save);
}

void SettingsPanelController::Apply(const engine::AudioSettings& settings, bool save) {
    // The engine gets the settings before Show runs, since Show reads them from there.
    engine::Audio::ApplySettings(settings);
    if (save) settings.Save();
    Show();
}

void SettingsPanelController::Show() {
    const engine::AudioSettings& s = engine::Audio::Settings();
    ShowSwitch(soundSwitchImage, soundSwitchText, s.sound, onSprite, offSprite);
    ShowSwitch(musicSwitchImage, musicSwitchText, s.music, onSprite, offSprite);
    // A slider under the pointer is left alone, so the redraw that its own change sets off does
    // not move the knob during the drag.
    if (soundSlider && !soundSlider->IsDragging()) soundSlider->SetValue(s.soundVolume);
    if (musicSlider && !musicSlider->IsDragging()) musicSlider->SetValue(s.musicVolume);
    ShowSliderState(soundSlider, s.sound);
    ShowSliderState(musicSlider, s.music);
}

}  // namespace game
