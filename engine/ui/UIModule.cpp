/*
 * Passes each frame's start to the UI's pointer handling for buttons.
 */
#include "engine/ui/UIModule.h"

#include "engine/ui/UI.h"

namespace engine {

void UIModule::BeginFrame() { UI::ProcessPointer(); }

}  // namespace engine
