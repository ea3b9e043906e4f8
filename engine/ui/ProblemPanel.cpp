/*
 * Shows a list of content problems in a panel that is built on the first Show and reused
 * afterwards. Show shortens the paths, has Format wrap and limit the lines, then sizes the
 * background and label from the line breaks in the result. Hide clears the text and switches the
 * root off but keeps the entities.
 */
#include "engine/ui/ProblemPanel.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

constexpr float kWidth = 1040.0f;
constexpr float kFontSize = 30.0f;
constexpr float kLineHeight = 35.0f;  // the font's line skip at kFontSize
constexpr float kPadding = 24.0f;

// Breaks a line at spaces (or inside a word longer than `width`) into pieces of at most `width` characters.
std::vector<std::string> Wrap(const std::string& line, size_t width) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (line.size() - start > width) {
        // The search includes the character just past the piece, so a full-width piece can end at
        // a space: "one two three" at width 7 gives "one two" and "three".
        size_t cut = line.rfind(' ', start + width);
        // A space at or before `start` would leave an empty piece or step back, so the text is cut
        // at full width instead.
        if (cut == std::string::npos || cut <= start) cut = start + width;
        pieces.push_back(line.substr(start, cut - start));
        start = line[cut] == ' ' ? cut + 1 : cut;
    }
    pieces.push_back(line.substr(start));
    return pieces;
}

}  // namespace

std::string ProblemPanel::Format(const std::string& title, const std::vector<std::string>& problems,
                                 size_t lineLength, int maxLines) {
    std::vector<std::string> lines = Wrap(title, lineLength);
    lines.push_back("");
    size_t shown = 0;
    for (const std::string& p : problems) {
        // Two characters less, to leave room for the indent of later lines: 54 + 2 makes 56.
        std::vector<std::string> pieces = Wrap(p, lineLength - 2);
        for (size_t i = 1; i < pieces.size(); ++i) pieces[i] = "  " + pieces[i];  // a problem's later lines
        // Holds back one line for the "... and N more" text: with 30 lines, problems may fill up
        // to 29. A problem is listed whole or not at all, and the first that does not fit ends the
        // list.
        if (static_cast<int>(lines.size() + pieces.size()) > maxLines - 1) break;
        lines.insert(lines.end(), pieces.begin(), pieces.end());
        ++shown;
    }
    if (shown < problems.size()) lines.push_back("... and " + std::to_string(problems.size() - shown) + " more");
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + (lines[i].empty() ? std::string(" ") : lines[i]);
    return text;
}

void ProblemPanel::Build() {
    Scene& scene = SceneManager::Persistent();
    root = &scene.CreateEntity("__contentProblems");
    // Off until Show has set the text and sizes.
    root->SetActive(false);
    root->AddComponent<Canvas>().sortingOrder = 1000000;

    Entity& back = scene.CreateEntity("background", &root->GetNode());
    background = &back.AddComponent<UIImage>();
    background->color = {0.10f, 0.06f, 0.12f, 0.9f};
    background->raycastTarget = false;

    Entity& words = scene.CreateEntity("problems", &back.GetNode());
    label = &words.AddComponent<UIText>();
    label->fontSize = kFontSize;
    label->alignment = TextAlignment::Left;
    label->color = {1.0f, 0.86f, 0.80f, 1.0f};
}

void ProblemPanel::Show(const std::string& title, const std::vector<std::string>& problems, const std::string& folder) {
    if (!root) Build();
    std::vector<std::string> shown = problems;
    // The closing slash keeps the match to whole folder names: "data" shortens "data/a.json" to
    // "a.json" but leaves "database/a.json" alone.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (std::string& p : shown)
        if (!prefix.empty() && p.rfind(prefix, 0) == 0) p.erase(0, prefix.size());
    text = Format(title, shown);
    label->SetText(text);
    // Sized to its lines and hung from the top of the screen.
    const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    // Ten lines give 10 * 35 + 48 = 398 pixels, of which the label gets 350.
    const float height = lines * kLineHeight + 2.0f * kPadding;
    background->size = {kWidth, height};
    // The position is the panel's centre, so half the height is taken off to keep the top edge 20
    // pixels below the screen's top.
    background->GetEntity().GetNode().SetLocalPosition({Renderer::kWidth / 2.0f, Renderer::kHeight - 20.0f - height / 2.0f,
                                                       0.0f});
    label->size = {kWidth - 2.0f * kPadding, height - 2.0f * kPadding};
    root->SetActive(true);
}

void ProblemPanel::Hide() {
    text.clear();
    if (root) root->SetActive(false);
}

bool ProblemPanel::Shown() const { return root && root->ActiveSelf(); }

}  // namespace engine
