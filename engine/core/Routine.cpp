/*
 * Allocates, steps and ends the coroutines behind Routine, and times their waits. A timed wait
 * fixes its target when built, and Step resumes a routine only once its wait is ready.
 */
#include "engine/core/Routine.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constinit BlockPool<64, 64> frames;  // routine frames up to 4 KiB
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return frames.Take(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { frames.Give(p, size); }

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing tells the exception types apart. Neither branch lets the exception out, so
        // the coroutine reaches its final suspend and counts as done.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

bool Routine::Step() {
    if (Done()) return false;
    promise_type& p = handle.promise();
    // An unfinished wait still means work left, hence true without resuming.
    if (p.wait && !p.wait->Ready()) return true;
    handle.resume();
    return !handle.done();
}

WaitSeconds::WaitSeconds(float seconds) : until(Time::Elapsed() + seconds) {}
bool WaitSeconds::Ready() { return Time::Elapsed() >= until; }
WaitRealSeconds::WaitRealSeconds(float seconds) : until(Time::UnscaledElapsed() + seconds) {}
bool WaitRealSeconds::Ready() { return Time::UnscaledElapsed() >= until; }
NextFrame::NextFrame() : frame(Time::FrameCount()) {}
bool NextFrame::Ready() { return Time::FrameCount() > frame; }

}  // namespace engine
