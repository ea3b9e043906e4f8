#pragma once
// A test world whose run starts from a given save record. The record is run state: it is reset with
// the rest of the run when the world ends, so no test keeps or restores it by hand.
#include "game/frame/SaveData.h"
#include "support/TestWorld.h"

namespace test {

class GameWorld : public TestWorld {
public:
    explicit GameWorld(game::SaveData save = {}, const engine::WorldDef& def = {});
};

}  // namespace test
