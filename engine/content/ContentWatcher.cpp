/*
 * Polls the files behind the active scene and rebuilds it when one changes. BeginFrame limits how
 * often Poll runs; Poll either takes up a newly loaded scene or compares stored stamps with the
 * disk, and both paths lead to Check. Check gets the errors and file list from
 * Content::CheckScene, stores new stamps through Watch, then reloads or shows the panel.
 */
#include "engine/content/ContentWatcher.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A missing file gets the fixed time last_write_time returns on failure and size 0, so two stamps
// of it compare equal until it appears.
void Stamp(const fs::path& path, fs::file_time_type& time, std::uintmax_t& size, bool& exists) {
    std::error_code ec;
    time = fs::last_write_time(path, ec);
    exists = !ec;
    size = exists ? fs::file_size(path, ec) : 0;
    if (ec) size = 0;
}

}  // namespace

void ContentWatcher::BeginFrame() {
    // A different active scene is taken up at once, without waiting out the interval.
    if (Time::UnscaledElapsed() < nextPoll && SceneManager::ActiveScene() == watchedInstance) return;
    nextPoll = Time::UnscaledElapsed() + kPollInterval;
    Poll();
}

void ContentWatcher::Poll() {
    Scene* scene = SceneManager::ActiveScene();
    if (!scene) return;
    // The index is compared too, as a new scene can be allocated at the address of the old one.
    if (scene != watchedInstance || scene->BuildIndex() != watchedScene) {
        // A scene was loaded (by the game or by a reload): watch what it was built from.
        watchedInstance = scene;
        watchedScene = scene->BuildIndex();
        watched.clear();
        Check(false);
        return;
    }
    if (Changed()) Check(true);
}

void ContentWatcher::Watch(const std::vector<fs::path>& files) {
    for (const fs::path& f : files) {
        auto same = [&f](const Watched& w) { return w.path == f; };
        if (std::find_if(watched.begin(), watched.end(), same) != watched.end()) continue;
        watched.push_back({f, {}, 0, false});
    }
    // Files already in the list are stamped again as well, so a broken save is reported once and
    // not at every poll.
    for (Watched& w : watched) Stamp(w.path, w.time, w.size, w.exists);
}

bool ContentWatcher::Changed() const {
    for (const Watched& w : watched) {
        fs::file_time_type time;
        std::uintmax_t size = 0;
        bool exists = false;
        Stamp(w.path, time, size, exists);
        if (exists != w.exists || time != w.time || size != w.size) return true;
    }
    return false;
}

void ContentWatcher::Check(bool reload) {
    const std::string name = SceneManager::NameOf(watchedScene);
    std::vector<std::string> errors;
    std::vector<fs::path> files;
    const bool ok = Content::CheckScene(name, errors, files);
    // A broken file may have lost its template references: keep watching what the old scene used too.
    if (ok) watched.clear();
    Watch(files);
    problems = errors;
    if (!ok) {
        const std::string title = reload ? "Scene \"" + name + "\" was not reloaded: the old one keeps running"
                                         : "Scene \"" + name + "\" has problems";
        Log::Error(title + " (" + std::to_string(errors.size()) + (errors.size() == 1 ? " problem" : " problems") + ")");
        if (reload)
            for (const std::string& e : errors) Log::Error(e);
        panel.Show(title, errors, Content::Root().string());
        return;
    }
    panel.Hide();
    if (!reload) return;
    SceneManager::LoadSceneNow(watchedScene);
    // Without this the next Poll would take the rebuilt scene for a new one and check it again.
    watchedInstance = SceneManager::ActiveScene();
    Log::Info("Reloaded scene \"" + name + "\"");
}

}  // namespace engine
