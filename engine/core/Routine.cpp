#include "engine/core/Routine.h"

#include <array>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Size-classed free lists for routine frames (64-byte steps up to 4 KiB).
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;
// Never destroyed: frames of routines still alive at exit go back here, and the blocks stay
// reachable for leak checkers.
std::array<std::vector<void*>, kClasses>& FreeLists() {
    static auto* lists = new std::array<std::vector<void*>, kClasses>();
    return *lists;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + kStep - 1) / kStep;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = FreeLists()[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    list.reserve(list.capacity() + 8);
    return ::operator new(cls * kStep);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t cls = (size + kStep - 1) / kStep;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeLists()[cls].push_back(p);  // capacity was reserved when the block was made
}

void Routine::promise_type::unhandled_exception() {
    try {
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
