/*
 * Keeps reset functions in a function-local vector, made on first use, so statics can register in
 * whatever order they initialise.
 */
#include "engine/core/RunState.h"

#include <vector>

namespace engine {
namespace {
std::vector<RunState::Reset>& Resets() {
    static std::vector<RunState::Reset> resets;
    return resets;
}
}  // namespace

bool RunState::Register(Reset reset) {
    Resets().push_back(reset);
    return true;
}

void RunState::ResetAll() {
    for (Reset reset : Resets()) reset();
}

}  // namespace engine
