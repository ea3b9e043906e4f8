#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/SaveStatus.h"

namespace engine {
class Entity;
class UIText;
}  // namespace engine

namespace game {

// The one word the game says about the player's progress going astray: a small panel telling that
// the old save could not be read and where it is kept, or that progress is not being saved and why.
// Each trouble is told once a run; the player closes the panel.
class SaveNoticeController : public engine::Component {
public:
    engine::Entity* panel = nullptr;
    engine::UIText* titleText = nullptr;
    engine::UIText* messageText = nullptr;
    float checkInterval = 1.0f;  // seconds of real time between two looks at the save's state

    static void Describe(engine::TypeBuilder<SaveNoticeController>& t);

    void Start() override;
    void Update() override;
    // The panel's button.
    void Close();

    // The panel's title and text for a state; empty when there is nothing to tell.
    static std::string Title(const SaveStatus& status);
    static std::string Message(const SaveStatus& status);
    // `text` broken into lines of at most `width` characters, at spaces or after a '/'.
    static std::string Wrap(const std::string& text, std::size_t width);

private:
    void Check();
    float sinceCheck = 0.0f;
    // What was told in this run (a scene change, or the same trouble again, shows no second panel).
    static inline SaveStatus told;
};

}  // namespace game
