/*
 * Lets a bound method switch another entity on or off; without a target, all three calls do
 * nothing.
 */
#include "engine/ui/ActiveToggle.h"

#include "engine/core/Entity.h"

namespace engine {

void ActiveToggle::Show() {
    if (target) target->SetActive(true);
}

void ActiveToggle::Hide() {
    if (target) target->SetActive(false);
}

void ActiveToggle::Toggle() {
    if (target) target->SetActive(!target->ActiveSelf());
}

ENGINE_REGISTER_COMPONENT(ActiveToggle)

}  // namespace engine
