// Playing sounds in a steady frame touches no heap: a burst of every effect, ducking and the frame's
// update, once the sounds are loaded.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/platform/Storage.h"
#include "support/CountingNew.h"
#include "support/TempFolder.h"

namespace {

TEST(AudioAllocation, PlayingDuckingAndTheFrameUpdateAllocateNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempFolder data;
    engine::Storage::SetDataFolder(data.path);
    engine::Audio::Start(false, std::filesystem::path(BUBBLE_SOURCE_ASSETS) / "sound" / "sounds.json");
    ASSERT_TRUE(engine::Audio::HasDevice());
    engine::Audio::PlayMusic("battle");
    const char* names[] = {"tap", "coin", "gem", "pop", "shot", "dagger", "sword", "wall_hit", "victory"};
    counting = true;
    for (int frame = 0; frame < 20; ++frame) {
        for (const char* n : names) engine::Audio::Play(n);
        engine::Audio::Duck(frame % 2 == 0);
        engine::Audio::Update();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(engine::Audio::CountsOf("coin").played, 0);
    engine::Audio::Stop();
}

}  // namespace
