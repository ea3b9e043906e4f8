/*
 * Polls SaveSystem::Status at the start and then at intervals, and opens the panel when a trouble
 * differs from the one last told. The comparison goes through the static told, so it outlives this
 * component and its scene. Title and Message turn one status into text, and Wrap fits reasons and
 * paths to the panel.
 */
#include "game/frame/SaveNoticeController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SaveNoticeController)

void SaveNoticeController::Describe(engine::TypeBuilder<SaveNoticeController>& t) {
    t.Field("panel", &SaveNoticeController::panel).Required()
        .Field("titleText", &SaveNoticeController::titleText)
        .Field("messageText", &SaveNoticeController::messageText).Required()
        .Field("checkInterval", &SaveNoticeController::checkInterval)
        .Method("Close", &SaveNoticeController::Close);
}

void SaveNoticeController::Start() { Check(); }

void SaveNoticeController::Update() {
    // Real time: a write can fail while the game is paused.
    sinceCheck += engine::Time::UnscaledDelta();
    if (sinceCheck < checkInterval) return;
    sinceCheck = 0.0f;
    Check();
}

void SaveNoticeController::Check() {
    const SaveStatus status = SaveSystem::Status();
    const bool trouble = !status.saving || !status.oldSave.empty();
    const bool same = status.saving == told.saving && status.reason == told.reason && status.oldSave == told.oldSave;
    // A trouble already told leaves the panel alone, so closing it is not undone at the next
    // check.
    if (!trouble || same) {
        if (!trouble) told = status;  // saving again: a later failure is told anew
        return;
    }
    told = status;
    if (titleText) titleText->SetText(Title(status));
    if (messageText) messageText->SetText(Message(status));
    if (panel) panel->SetActive(true);
    engine::Log::Info("told the player: " + Title(status));
}

void SaveNoticeController::Close() {
    if (panel) panel->SetActive(false);
}

// Failing saves come before an unread old save; when both hold, Message adds the old save's place
// to its text.
std::string SaveNoticeController::Title(const SaveStatus& status) {
    if (!status.saving) return "Progress not saved";
    if (!status.oldSave.empty()) return "Old save not read";
    return "";
}

std::string SaveNoticeController::Message(const SaveStatus& status) {
    std::string text;
    if (!status.saving) {
        text = "Your progress is not being saved:\n" + Wrap(status.reason, 34) + "\nYou can play on; it is saved again\nas soon as it can be.";
        if (!status.oldSave.empty()) text += "\nThe old save stays as\n" + Wrap(status.oldSave.string(), 34);
    } else if (!status.oldSave.empty()) {
        text = "Your saved progress could not be read,\nso this game starts afresh.\nThe old save is kept as\n" +
               Wrap(status.oldSave.string(), 34);
    }
    return text;
}

// Copies character by character and breaks once the current line exceeds width. At width 5, "ab
// cdef" overflows at 'e', the space becomes the break, and "cde" is carried over.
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
            // The newline goes before the character that overflowed: at width 5, "abcdef" becomes
            // "abcde", then "f".
            out.insert(out.size() - 1, 1, '\n');  // no break in the line: cut it
            lineStart = out.size() - 1;
        }
        // The carried-over text holds no space or slash, since the break was at the last one.
        lastBreak = std::string::npos;
    }
    return out;
}

}  // namespace game
