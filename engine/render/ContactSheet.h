#pragma once
#include <string>
#include <vector>

namespace engine {

class Engine;

// One PNG of labelled thumbnails: each listed scene is loaded, run for one frame, drawn offscreen and
// scaled into a grid, its name under it. For reviewing a set of levels at a glance.
class ContactSheet {
public:
    static constexpr int kColumns = 5;
    static constexpr int kThumbWidth = 270;   // a quarter of the 1080 x 1920 canvas
    static constexpr int kThumbHeight = 480;
    static constexpr int kLabelHeight = 56;
    static constexpr int kGap = 16;

    // Writes the sheet of the scenes with these build indices; false with the reason in `error`.
    // A non-empty caption (one per scene, optional) is written in small type under the scene's name.
    static bool Write(Engine& engine, const std::vector<int>& sceneIndices, const std::string& file,
                      std::string& error, const std::vector<std::string>& captions = {});
};

}  // namespace engine
