#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class ShooterController;

// Shows the player what the launcher will do with the aim: the dotted path fades while the pointer
// is back in the launcher's dead band (a release there shoots nothing and keeps the unit loaded), and
// pulses while a drag released over the UI is still armed (the next release outside the UI shoots).
class AimCueController : public engine::Component {
public:
    ShooterController* shooter = nullptr;
    float deadBandAlpha = 0.2f;   // the path's alpha while the aim is held back in the dead band
    float fadeSpeed = 6.0f;       // alpha per second of real time towards the aim's state
    float armedPulseAlpha = 0.35f;  // the lowest alpha of the armed pulse
    float armedPulseRate = 1.6f;    // pulses per second

    static void Describe(engine::TypeBuilder<AimCueController>& t);

    void Update() override;

    // The alpha the path is shown with this frame (1 when nothing is to be shown).
    float PathAlpha() const { return shown; }

private:
    void ApplyToDots(float alpha) const;
    float faded = 1.0f;
    float pulseTime = 0.0f;
    float shown = 1.0f;
};

}  // namespace game
