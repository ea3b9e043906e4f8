// The replay file: what a recorder writes, a player plays back frame by frame; a file cut short by a
// crash still plays; another version, a damaged, truncated or oversized file is refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/world/World.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "support/TempFolder.h"

namespace {

using engine::PointerEvent;
using engine::ReplayFile;
using Kind = PointerEvent::Kind;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    // Binary, so that no line ending is translated and every byte counts as it is.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary: it is closed at the end of the statement, so the bytes can be
    // read back right after.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

bool Same(const std::vector<PointerEvent>& a, const std::vector<PointerEvent>& b) {
    if (a.size() != b.size()) return false;
    // Order counts, and positions must be equal exactly, without a tolerance.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].position != b[i].position) return false;
    return true;
}

// Collects what Input is handed each frame.
struct Capture : engine::InputTap {
    std::vector<std::vector<PointerEvent>> frames;
    // Copies the events and adds an entry for a quiet frame too, so the index is the frame number.
    void OnInputFrame(const std::vector<PointerEvent>& events) override { frames.push_back(events); }
};

ReplayFile::Header SampleHeader() {
    ReplayFile::Header h;
    h.gameVersion = "1.2.3";
    h.seed = 4242;
    h.scene = "Level 3";
    h.save = std::string(R"({"playerData":{}})");
    return h;  // no settings file
}

// A recorded run of `frames` frames: delta(i) and events(i) say what each frame had.
struct Script {
    // Both vectors have one entry per frame and must stay equally long, as RecordFrames reads them
    // with the same index.
    std::vector<float> deltas;
    std::vector<std::vector<PointerEvent>> events;
};

Script SampleScript() {
    Script s;
    for (int i = 0; i < 120; ++i) {
        // The delta changes at frames 40 and 41 only: 1/60 for frames 0 to 39, one long frame of
        // 0.05, then 1/59.5 to the end.
        s.deltas.push_back(i < 40 ? 1.0f / 60.0f : i < 41 ? 0.05f : 1.0f / 59.5f);
        s.events.emplace_back();
    }
    // Six events in four frames, with a first frame, two frames in a row and a long quiet stretch
    // among them.
    s.events[0] = {{Kind::Move, {10.0f, 20.0f}}};
    s.events[7] = {{Kind::Press, {540.0f, 300.0f}}, {Kind::Move, {541.5f, 310.25f}}};
    s.events[8] = {{Kind::Move, {600.0f, 1200.0f}}};
    s.events[90] = {{Kind::Release, {600.0f, 1200.0f}}, {Kind::Press, {0.0f, 1920.0f}}};
    return s;
}

void RecordFrames(engine::ReplayRecorder& recorder, const Script& s, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        // OnInputFrame is given only the events; the frame's delta goes through the time service,
        // so it must be set first. The range leaves out `to`, which lets a test carry on where it
        // stopped.
        engine::Service<engine::Time::State>::Get().unscaledDeltaTime = s.deltas[i];
        recorder.OnInputFrame(s.events[i]);
    }
}

class ReplayFileTest : public testing::Test {
protected:
    engine::World world{engine::WorldDef{}};

    // A whole small replay file's bytes.
    std::string Sample() {
        engine::ReplayRecorder recorder;
        std::string error;
        EXPECT_TRUE(recorder.Open(file, SampleHeader(), error)) << error;
        const Script s = SampleScript();
        RecordFrames(recorder, s, 0, s.deltas.size());
        recorder.Close();
        return ReadAll(file);
    }

    test::TempFolder folder;
    // Built from the folder's path, so it must be declared after the folder.
    fs::path file = folder.path / "run.replay";
};

TEST_F(ReplayFileTest, PlaysBackEveryFramesDeltaAndEventsAsRecorded) {
    const Script s = SampleScript();
    WriteAll(file, Sample());
    ReplayFile replay;
    std::string error;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    EXPECT_EQ(replay.header.gameVersion, "1.2.3");
    EXPECT_EQ(replay.header.seed, 4242u);
    EXPECT_EQ(replay.header.scene, "Level 3");
    EXPECT_EQ(replay.header.save, SampleHeader().save);
    EXPECT_FALSE(replay.header.settings.has_value());
    ASSERT_EQ(replay.frameCount, s.deltas.size());

    engine::ReplayPlayer player(replay);
    Capture seen;
    engine::Input::AddTap(seen);
    std::vector<float> deltas;
    while (!player.Finished()) {
        // Read before BeginFrame, while the player still stands at the frame about to be played.
        deltas.push_back(player.Delta());
        player.BeginFrame();
        engine::Input::BeginFrame();
    }
    engine::Input::RemoveTap(seen);
    ASSERT_EQ(seen.frames.size(), s.deltas.size());
    for (size_t i = 0; i < s.deltas.size(); ++i) {
        // Compares the bits, so even a last-digit rounding of the delta would fail.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(deltas[i]), std::bit_cast<std::uint32_t>(s.deltas[i])) << "frame " << i;
        EXPECT_TRUE(Same(seen.frames[i], s.events[i])) << "frame " << i;
    }
}

TEST_F(ReplayFileTest, QuietFramesWithAnUnchangedDeltaTakeNoSpace) {
    engine::ReplayRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, SampleHeader(), error)) << error;
    Script s;
    s.deltas.assign(5000, 1.0f / 60.0f);
    s.events.resize(5000);
    // The first frame brings the only delta there is. The 4999 after it may change bytes already
    // in the file but must not lengthen it, and they still count as frames.
    RecordFrames(recorder, s, 0, 1);
    const auto afterOne = fs::file_size(file);
    RecordFrames(recorder, s, 1, 5000);
    EXPECT_EQ(fs::file_size(file), afterOne);
    EXPECT_EQ(recorder.Frames(), 5000u);
}

TEST_F(ReplayFileTest, ARecordingNeverClosedHoldsEveryFrameUpToTheLast) {
    engine::ReplayRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, SampleHeader(), error)) << error;
    const Script s = SampleScript();
    // Stops past frame 90, so all six events (1 + 2 + 1 + 2) are in. The recorder is still open
    // while the file is read, so each frame must have reached the file without Close.
    RecordFrames(recorder, s, 0, 95);  // the run stops here without closing the file, as a crash would
    ReplayFile replay;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    EXPECT_EQ(replay.frameCount, 95u);
    EXPECT_EQ(replay.events.size(), 6u);

    // A frame half written when the run stopped is not part of it.
    const std::string bytes = ReadAll(file);
    // The length is given because the bytes contain a zero, which would otherwise end the string.
    // They announce an event whose kind and position never follow.
    WriteAll(file, bytes + std::string("\x02\x00\x01", 3));
    ASSERT_TRUE(replay.Load(file, error)) << error;
    EXPECT_EQ(replay.frameCount, 95u);
}

TEST_F(ReplayFileTest, EveryCutAndEveryChangedByteIsRefused) {
    const std::string bytes = Sample();
    ReplayFile replay;
    std::string error;
    // Starts with no bytes at all and ends one byte short of the whole file.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(replay.Parse(bytes.substr(0, n), error)) << "cut at " << n;
        EXPECT_NE(error.find("truncated"), std::string::npos) << "cut at " << n << ": " << error;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        // Flips a single bit, so the byte differs whatever it was. Which message comes depends on
        // where the byte lies, hence the choice of four below.
        changed[i] = static_cast<char>(changed[i] ^ 0x10);
        EXPECT_FALSE(replay.Parse(changed, error)) << "byte " << i;
        EXPECT_TRUE(error.find("damaged") != std::string::npos || error.find("truncated") != std::string::npos ||
                    error.find("format version") != std::string::npos || error.find("not a replay file") != std::string::npos)
            << "byte " << i << ": " << error;
        // The same object is parsed into each time, so a refusal must not leave frames behind.
        EXPECT_EQ(replay.frameCount, 0u);
    }
    // The untouched bytes still parse, so it was the change that got the others refused, and a
    // replay object can be used again after a failure.
    EXPECT_TRUE(replay.Parse(bytes, error)) << error;
}

TEST_F(ReplayFileTest, RefusesOtherFilesWithAClearMessage) {
    std::string otherVersion = Sample();
    otherVersion[8] = 2;  // the format version follows the magic
    std::string error;
    ReplayFile replay;

    WriteAll(file, otherVersion);
    EXPECT_FALSE(replay.Load(file, error));
    EXPECT_EQ(error, file.string() + ": the replay has format version 2; this game reads version 1");

    WriteAll(file, "10 press 540 300\n");
    EXPECT_FALSE(replay.Load(file, error));
    EXPECT_EQ(error, file.string() + ": not a replay file");

    WriteAll(file, Sample());
    // One byte over the limit, with a good recording at the front, so that only the size can be
    // the reason.
    fs::resize_file(file, ReplayFile::kMaxFileBytes + 1);
    EXPECT_FALSE(replay.Load(file, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    EXPECT_FALSE(replay.Load(folder.path / "missing.replay", error));
    EXPECT_NE(error.find("no such replay file"), std::string::npos) << error;
}

// Streams that pass their checksum but make no sense (a fuzzer or a hand-made file) are refused too.
TEST_F(ReplayFileTest, RefusesFramesThatMakeNoSense) {
    // Puts a valid header and a progress record with the right length and checksum before the
    // stream, so a refusal has to come from the frames themselves. The name hides the fixture's
    // path of the same name.
    auto file = [](std::uint32_t frames, const std::string& stream) {
        std::string out = ReplayFile::EncodeHeader(SampleHeader());
        const auto progress =
            ReplayFile::EncodeProgress(frames, static_cast<std::uint32_t>(stream.size()), ReplayFile::Crc32(stream));
        out.append(progress.data(), progress.size());
        return out + stream;
    };
    auto f32 = [](float v) {
        // Writes the float's four bytes lowest first: 1.0f, which is 0x3f800000, becomes 00 00 80
        // 3f.
        const auto bits = std::bit_cast<std::uint32_t>(v);
        return std::string{static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 24)};
    };
    // The start of nearly every case: a first frame that carries a delta, as the first frame must.
    // What follows it is then the only thing wrong.
    const std::string delta = std::string("\x01\x00", 2) + f32(1.0f / 60.0f);
    // One event is nine bytes: its kind, then x and y.
    const std::string press = std::string("\x00", 1) + f32(10.0f) + f32(10.0f);
    // `frames` is the total the progress record claims. A stream must fit it: with 5 frames a gap
    // of 7 after frame 0 points to frame 8, past the last one, frame 4.
    const struct {
        const char* what;
        std::uint32_t frames;
        std::string stream;
    } cases[] = {
        {"no flags", 2, delta + std::string("\x00\x00", 2)},
        {"unknown flags", 2, delta + std::string("\x04\x00", 2)},
        {"first frame without a delta", 1, std::string("\x02\x00\x01", 3) + press},
        {"a delta of NaN", 1, std::string("\x01\x00", 2) + f32(std::numeric_limits<float>::quiet_NaN())},
        {"a negative delta", 1, std::string("\x01\x00", 2) + f32(-0.01f)},
        {"a frame past the last", 5, delta + std::string("\x02\x07\x01", 3) + press},
        {"no events in an event frame", 2, delta + std::string("\x02\x00\x00", 3)},
        {"too many events", 2, delta + std::string("\x02\x00\xff\xff\x03", 5) + press},
        {"an unknown event kind", 2, delta + std::string("\x02\x00\x01\x03", 4) + f32(1.0f) + f32(1.0f)},
        {"an event off the canvas", 2, delta + std::string("\x02\x00\x01\x00", 4) + f32(1081.0f) + f32(1.0f)},
        {"an event at infinity", 2, delta + std::string("\x02\x00\x01\x00", 4) + f32(INFINITY) + f32(1.0f)},
        {"a frame gap of more than 32 bits", 2, delta + std::string("\x02\xff\xff\xff\xff\x7f\x01", 7) + press},
        {"an event cut short", 2, delta + std::string("\x02\x00\x01\x00", 4) + f32(1.0f)},
        {"too many frames", ReplayFile::kMaxFrames + 1, delta},
        {"frames but no records", 3, ""},
    };
    for (const auto& c : cases) {
        // A new replay and message for each case, so that an earlier error cannot pass for this
        // one.
        ReplayFile replay;
        std::string error;
        EXPECT_FALSE(replay.Parse(file(c.frames, c.stream), error)) << c.what;
        EXPECT_TRUE(error.find("damaged") != std::string::npos || error.find("too large") != std::string::npos)
            << c.what << ": " << error;
    }
    ReplayFile replay;
    std::string error;
    // The counterpart that must be accepted: after frame 0 a gap of 1 skips frame 1 and puts the
    // event in frame 2, the last of three.
    EXPECT_TRUE(replay.Parse(file(3, delta + std::string("\x02\x01\x01", 3) + press), error)) << error;
    EXPECT_EQ(replay.frameCount, 3u);
}

}  // namespace
