#pragma once
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

// The settings panel: Sound and Music switches and a volume slider for each. A change takes effect
// at once; switches are saved to settings.json when pressed, volumes when the slider is let go.
class SettingsPanelController : public engine::Component {
public:
    engine::UIImage* soundSwitchImage = nullptr;
    engine::UIText* soundSwitchText = nullptr;
    engine::Slider* soundSlider = nullptr;
    engine::UIImage* musicSwitchImage = nullptr;
    engine::UIText* musicSwitchText = nullptr;
    engine::Slider* musicSlider = nullptr;
    std::string onSprite = "ui/button_green";
    std::string offSprite = "ui/button_grey";

    static void Describe(engine::TypeBuilder<SettingsPanelController>& t) {
        t.Field("soundSwitchImage", &SettingsPanelController::soundSwitchImage)
            .Field("soundSwitchText", &SettingsPanelController::soundSwitchText)
            .Field("soundSlider", &SettingsPanelController::soundSlider)
            .Field("musicSwitchImage", &SettingsPanelController::musicSwitchImage)
            .Field("musicSwitchText", &SettingsPanelController::musicSwitchText)
            .Field("musicSlider", &SettingsPanelController::musicSlider)
            .Field("onSprite", &SettingsPanelController::onSprite)
            .Field("offSprite", &SettingsPanelController::offSprite)
            .Method("ToggleSound", &SettingsPanelController::ToggleSound)
            .Method("ToggleMusic", &SettingsPanelController::ToggleMusic)
            .Method("Close", &SettingsPanelController::Close);
    }

    void OnEnable() override;
    void OnDisable() override;

    void ToggleSound();
    void ToggleMusic();
    void Close();  // hides the panel
    void SetSoundVolume(float volume, bool save);
    void SetMusicVolume(float volume, bool save);

private:
    void Show();
    void Apply(const engine::AudioSettings& settings, bool save);
};

}  // namespace game
