#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"

namespace engine {

// Writes a replay while the game runs: tap it into Input (Input::AddTap) and every frame's delta
// time (Time::UnscaledDelta()) and pointer events go to the file as that frame begins. Each frame
// is flushed, so whatever stops the run, the file holds every frame before it. A write that fails,
// or a file that would grow past ReplayFile::kMaxFileBytes, stops the recording with a warning.
class ReplayRecorder : public InputTap {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates the file, or replaces it atomically, with the header; false with the reason in `error`.
    bool Open(const std::filesystem::path& file, const ReplayFile::Header& header, std::string& error);
    void Close();
    bool IsOpen() const { return out != nullptr; }
    std::uint32_t Frames() const { return frames; }

    void OnInputFrame(const std::vector<PointerEvent>& events) override;

private:
    void Stop(const std::string& why);

    std::FILE* out = nullptr;
    std::filesystem::path path;
    std::string record;  // the frame being written, kept for its room
    long progressAt = 0;
    std::size_t headerBytes = 0;
    std::uint32_t frames = 0;
    std::uint32_t streamBytes = 0;
    std::uint32_t streamCrc = 0;
    std::uint32_t lastRecordFrame = 0;
    bool anyRecord = false;
    float lastDelta = 0.0f;
};

}  // namespace engine
