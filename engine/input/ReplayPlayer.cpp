/*
 * Queues a replay's recorded pointer events into Input as their frames come up; one cursor into
 * the records serves both Delta, which only peeks, and BeginFrame, which moves it on.
 */
#include "engine/input/ReplayPlayer.h"

#include "engine/input/Input.h"

namespace engine {

float ReplayPlayer::Delta() const {
    // This frame's record is still unplayed when the caller asks, so its delta is read ahead.
    if (next < replay.records.size() && replay.records[next].frame == frame) return replay.records[next].delta;
    return delta;
}

void ReplayPlayer::BeginFrame() {
    if (Finished()) return;
    if (next < replay.records.size() && replay.records[next].frame == frame) {
        const ReplayFile::Record& r = replay.records[next++];
        delta = r.delta;
        for (std::uint32_t i = 0; i < r.eventCount; ++i) {
            const PointerEvent& e = replay.events[r.firstEvent + i];
            switch (e.kind) {
            case PointerEvent::Kind::Press: Input::QueuePress(e.position); break;
            case PointerEvent::Kind::Move: Input::QueueMove(e.position); break;
            case PointerEvent::Kind::Release: Input::QueueRelease(e.position); break;
            }
        }
    }
    ++frame;
}

}  // namespace engine
