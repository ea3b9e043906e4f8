/*
 * Only registers the component; the header holds its whole definition.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup)

}  // namespace engine
