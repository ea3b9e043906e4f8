#include "engine/core/Services.h"

#include <new>

#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Canvas.h"

namespace engine {

Services::Services() = default;
Services::~Services() = default;

void Services::Reset() {
    SceneManager::Reset();  // unloads the scenes as a load does, so their components let go of everything
    Services& services = Get();
    services.~Services();  // while it is being taken down, Get() still reaches the services not yet gone
    new (&services) Services();
}

}  // namespace engine
