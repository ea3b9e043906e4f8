#pragma once
#include <string>
#include <vector>

namespace engine {

class Entity;
class UIImage;
class UIText;

// A panel over the game that lists content problems (a scene edit that could not be loaded).
// It lives among the entities kept across scene loads, draws above every canvas and takes no presses.
class ProblemPanel {
public:
    static constexpr int kMaxLines = 30;
    static constexpr size_t kLineLength = 56;  // characters per line at the panel's font size

    // Paths under `folder` (the data folder) are shown relative to it.
    void Show(const std::string& title, const std::vector<std::string>& problems, const std::string& folder = {});
    void Hide();
    bool Shown() const;
    const std::string& Text() const { return text; }

    // The problems as the panel lists them: wrapped at `lineLength`, at most `maxLines` lines.
    static std::string Format(const std::string& title, const std::vector<std::string>& problems,
                              size_t lineLength = kLineLength, int maxLines = kMaxLines);

private:
    void Build();

    Entity* root = nullptr;
    UIImage* background = nullptr;
    UIText* label = nullptr;
    std::string text;
};

}  // namespace engine
