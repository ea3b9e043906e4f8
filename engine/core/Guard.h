#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Thrown to abandon the current step of a component (for example when a service it relies on is
// missing); the engine logs it and goes on with the next component.
class StepAbandoned : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one callback of a component; an exception ends that callback only and is logged as an error.
template <class F>
void Guard(const Component& c, const char* phase, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(c.Type().name + "." + phase + ": " + e.what());
    }
}

}  // namespace engine
