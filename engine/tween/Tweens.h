#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Entity;
class Node;

// Starting tweens. Each tween belongs to an owner entity (the target node's entity, or the entity
// given): when that entity is destroyed (by itself or with its scene) the tween is dropped at once,
// without completion, and its target is never touched again. Inactive owners keep tweening.
//
// A tween reads its start value when it starts: at its first advance after its delay.
// Tweens advance once per frame, after the routines (TweenModule), in the order they were made;
// a tween made during that pass (for example by a completion) takes its first step next frame.
class Tweens {
public:
    // World position, local position, and one axis of either.
    static TweenHandle Move(Node& node, glm::vec3 to, float duration);
    static TweenHandle MoveLocal(Node& node, glm::vec3 to, float duration);
    static TweenHandle MoveX(Node& node, float to, float duration);
    static TweenHandle MoveY(Node& node, float to, float duration);
    static TweenHandle MoveLocalX(Node& node, float to, float duration);
    static TweenHandle MoveLocalY(Node& node, float to, float duration);

    // Local rotation about z to an absolute angle in degrees, the shortest way round.
    static TweenHandle Rotate(Node& node, float zDegrees, float duration);
    // A relative turn about z by `deltaDegrees` (360 is one full turn) added to the local rotation.
    static TweenHandle RotateBy(Node& node, float deltaDegrees, float duration);

    // Local scale: uniform, per axis, or one axis.
    static TweenHandle Scale(Node& node, float to, float duration);
    static TweenHandle Scale(Node& node, glm::vec3 to, float duration);
    static TweenHandle ScaleX(Node& node, float to, float duration);
    static TweenHandle ScaleY(Node& node, float to, float duration);

    // An alpha (a sprite or UI image colour's alpha, a canvas group's alpha) that lives in a component
    // of `owner`; the float is written every step and never after `owner` is destroyed.
    static TweenHandle Fade(Entity& owner, float& alpha, float to, float duration);
    // A plain value from `from` to `to`, handed to `onUpdate` every step (small captures, see TweenHandle).
    static TweenHandle Float(Entity& owner, float from, float to, float duration, std::function<void(float)> onUpdate);

    // Ends every tween of that owner entity (with `complete`: final values and completions).
    // Returns how many ended.
    static int Kill(const Entity& owner, bool complete = false);
    // Drops every tween without completion (the module does this when it shuts down).
    static void KillAll();
    static int ActiveCount();

    // One pass over the tweens: game-time tweens by `deltaTime`, real-time ones by `unscaledDeltaTime`.
    // TweenModule calls this in the frame's tween phase.
    static void Advance(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
