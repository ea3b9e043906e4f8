#pragma once
#include "game/units/BubbleController.h"

namespace game {

// The ultra unit: never comes to rest in the grid. In flight it kills every enemy unit it touches,
// damages the wall when it reaches it and pops there, or at the top edge.
class UltraBubble : public BubbleController {
public:
    int damage = 0;  // dealt to the wall on arrival

    static void Describe(engine::TypeBuilder<UltraBubble>& t);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void HandleCollisionEnter(engine::Collider2D& collision) override;

private:
    void EndUltra();
};

}  // namespace game
