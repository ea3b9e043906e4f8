/*
 * Registers AimStub, so UnitTemplate's weapon child can name it as a component.
 */
#include "UnitFixture.h"

using test::AimStub;
ENGINE_REGISTER_COMPONENT(AimStub)
