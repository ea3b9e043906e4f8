#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Entity;
class UIText;
}  // namespace engine

namespace game {

// The one word the game says about the player's progress going astray: a small panel, shown once a
// run, telling that the old save could not be read and where it was kept. The player closes it.
class SaveNoticeController : public engine::Component {
public:
    engine::Entity* panel = nullptr;
    engine::UIText* messageText = nullptr;

    static void Describe(engine::TypeBuilder<SaveNoticeController>& t);

    void Start() override;
    // The panel's button.
    void Close();

    // The panel's text for a save that could not be read and was moved to `keptAt`.
    static std::string SetAsideMessage(const std::filesystem::path& keptAt);
    // `text` broken into lines of at most `width` characters, at spaces or after a '/'.
    static std::string Wrap(const std::string& text, std::size_t width);

private:
    // The set-aside file already told of in this run (a scene change shows no second panel).
    static inline std::optional<std::filesystem::path> told;
};

}  // namespace game
