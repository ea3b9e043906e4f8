#include "game/frame/SaveNoticeController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SaveNoticeController)

void SaveNoticeController::Describe(engine::TypeBuilder<SaveNoticeController>& t) {
    t.Field("panel", &SaveNoticeController::panel).Required()
        .Field("messageText", &SaveNoticeController::messageText).Required()
        .Method("Close", &SaveNoticeController::Close);
}

void SaveNoticeController::Start() {
    const std::optional<std::filesystem::path>& setAside = SaveSystem::SetAsideFile();
    if (!setAside || setAside == told) return;
    told = setAside;
    if (messageText) messageText->SetText(SetAsideMessage(*setAside));
    if (panel) panel->SetActive(true);
    engine::Log::Info("told the player that the save was set aside");
}

void SaveNoticeController::Close() {
    if (panel) panel->SetActive(false);
}

std::string SaveNoticeController::SetAsideMessage(const std::filesystem::path& keptAt) {
    return "Your saved progress could not be read,\nso this game starts afresh.\nThe old save is kept as\n" +
           Wrap(keptAt.string(), 34);
}

std::string SaveNoticeController::Wrap(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0;  // in `out`
    std::size_t lastBreak = std::string::npos;
    for (char c : text) {
        out += c;
        if (c == ' ' || c == '/') lastBreak = out.size();
        if (out.size() - lineStart <= width) continue;
        if (lastBreak != std::string::npos && lastBreak > lineStart) {
            // Break after the last space or slash of the line; a space at the break is dropped.
            if (out[lastBreak - 1] == ' ') {
                out[lastBreak - 1] = '\n';
                lineStart = lastBreak;
            } else {
                out.insert(lastBreak, 1, '\n');
                lineStart = lastBreak + 1;
            }
        } else {
            out.insert(out.size() - 1, 1, '\n');  // no break in the line: cut it
            lineStart = out.size() - 1;
        }
        lastBreak = std::string::npos;
    }
    return out;
}

}  // namespace game
