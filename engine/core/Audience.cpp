/*
 * Keeps one shared flag in the State service, read and written through static calls.
 */
#include "engine/core/Audience.h"

#include "engine/core/Service.h"

namespace engine {

bool Audience::Present() { return Service<State>::Get().present; }

void Audience::SetPresent(bool present) { Service<State>::Get().present = present; }

}  // namespace engine
