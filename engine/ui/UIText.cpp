#include "engine/ui/UIText.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIText)

}  // namespace engine
