#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/ProblemPanel.h"
#include "engine/core/Engine.h"

namespace engine {

// Live reload for level authoring (--watch). A few times a second (real time) it looks at the files the
// running scene was built from: its scene file and every template it read. When one of them changes the
// scene is checked first; a good one is rebuilt in place (the save record and settings are static and
// stay), and `Reloaded scene "NAME"` is logged. A broken one leaves the old scene running: its problems are
// logged and drawn over the game until the next good save reloads it.
class ContentWatcher : public EngineModule {
public:
    static constexpr float kPollInterval = 0.25f;  // seconds of real time

    void BeginFrame() override;
    // Looks at the files now (tests; BeginFrame calls it on its interval).
    void Poll();

    const std::vector<std::string>& Problems() const { return problems; }
    const ProblemPanel& Panel() const { return panel; }

private:
    struct Watched {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool exists = false;
    };
    void Watch(const std::vector<std::filesystem::path>& files);
    bool Changed() const;
    void Check(bool reload);

    int watchedScene = -1;
    const void* watchedInstance = nullptr;  // the scene object, so a reload of the same index is noticed
    float nextPoll = 0.0f;
    std::vector<Watched> watched;
    std::vector<std::string> problems;
    ProblemPanel panel;
};

}  // namespace engine
