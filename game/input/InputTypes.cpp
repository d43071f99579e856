#include "game/input/InputTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "game/input/InputManager.h"
#include "game/input/InputRecorder.h"

namespace zarvik {

void RegisterInputTypes() {
    zk::ComponentRegistry::Register<InputManager>();
    zk::ComponentRegistry::Register<InputRecorder>();
}

}  // namespace zarvik
