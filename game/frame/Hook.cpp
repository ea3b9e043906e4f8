#include "game/frame/Hook.h"

#include "engine/core/RunState.h"

namespace game {
namespace {
// A run that ended while a handler was still in a hook leaves nothing for the next one to call.
[[maybe_unused]] const bool kHooksReset = engine::RunState::Register([] {
    for (HookBase* hook : HookBase::All()) hook->Clear();
});
}  // namespace
}  // namespace game
