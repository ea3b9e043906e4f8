// Recording and playing back a frame takes nothing from the heap once the first frames are done.
#include <gtest/gtest.h>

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
#include "support/CountingNew.h"
#include "support/TempFolder.h"

namespace {

using engine::PointerEvent;

TEST(ReplayAllocationTest, RecordingAndPlayingAFrameAllocateNothing) {
    test::TempFolder folder;
    const auto file = folder.path / "run.replay";
    engine::World world{engine::WorldDef{}};
    engine::ReplayRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, {}, error)) << error;
    engine::Input::AddTap(recorder);

    // A dragging pointer with a changing frame time, as in a window.
    std::vector<PointerEvent> drag = {{PointerEvent::Kind::Move, {500.0f, 400.0f}},
                                      {PointerEvent::Kind::Move, {510.0f, 420.0f}}};
    // One frame as the recorder sees it: the delta is set and the events queued before BeginFrame
    // hands them to the tap. The delta differs between frames 60 and 61, so the counted frames
    // have changes to record.
    auto frame = [&](int i) {
        engine::Service<engine::Time::State>::Get().unscaledDeltaTime = (i % 3 == 0) ? 1.0f / 60.0f : 1.0f / 55.0f;
        if (i % 60 == 0) engine::Input::QueuePress({540.0f, 300.0f});
        for (const auto& e : drag) engine::Input::QueueMove(e.position);
        if (i % 60 == 30) engine::Input::QueueRelease({600.0f, 900.0f});
        engine::Input::BeginFrame();
    };
    // A warm-up with a press at frame 0 and a release at frame 30, so buffers can reach their
    // working size before counting starts.
    for (int i = 0; i < 60; ++i) frame(i);
    counting = true;
    allocations = 0;
    for (int i = 60; i < 600; ++i) frame(i);
    // Switched off before the check, which may allocate by itself.
    counting = false;
    EXPECT_EQ(allocations, 0) << "recording";
    // Taken off before playback, or the played frames would be handed to the recorder too.
    engine::Input::RemoveTap(recorder);
    recorder.Close();

    engine::ReplayFile replay;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    engine::ReplayPlayer player(replay);
    for (int i = 0; i < 60; ++i) {
        player.BeginFrame();
        engine::Input::BeginFrame();
    }
    counting = true;
    allocations = 0;
    while (!player.Finished()) {
        // The player goes first, so its events are queued when Input starts the same frame.
        player.BeginFrame();
        engine::Input::BeginFrame();
    }
    counting = false;
    EXPECT_EQ(allocations, 0) << "playing back";
}

}  // namespace
