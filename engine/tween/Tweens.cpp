/*
 * Creates tweens as records in the shared TweenPool and hands back their handles. Node tweens go
 * through the OnNode helpers, which take the owner from the node's entity; Fade and Float have no
 * node, so their caller names the owner. Each starter first has the pool make the record, then
 * fills in the target values through Get. No motion happens here: Advance passes both time steps
 * to the pool, which does the stepping.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Entity.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {
TweenHandle OnNode(TweenKind kind, Node& node, glm::vec3 to, float duration) {
    TweenPool& pool = TweenPool::Instance();
    TweenHandle h = pool.Make(kind, node.GetEntity(), &node, duration);
    // The handle was made just above, so its record is dereferenced without a check.
    pool.Get(h)->to = to;
    return h;
}
// Scalar kinds keep their single value in x; y and z are only filler.
TweenHandle OnNode(TweenKind kind, Node& node, float to, float duration) {
    return OnNode(kind, node, glm::vec3(to, 0.0f, 0.0f), duration);
}
}  // namespace

TweenHandle Tweens::Move(Node& node, glm::vec3 to, float duration) {
    return OnNode(TweenKind::Position, node, to, duration);
}
TweenHandle Tweens::MoveLocal(Node& node, glm::vec3 to, float duration) {
    return OnNode(TweenKind::LocalPosition, node, to, duration);
}
TweenHandle Tweens::MoveX(Node& node, float to, float duration) { return OnNode(TweenKind::PositionX, node, to, duration); }
TweenHandle Tweens::MoveY(Node& node, float to, float duration) { return OnNode(TweenKind::PositionY, node, to, duration); }
TweenHandle Tweens::MoveLocalX(Node& node, float to, float duration) { return OnNode(TweenKind::LocalX, node, to, duration); }
TweenHandle Tweens::MoveLocalY(Node& node, float to, float duration) { return OnNode(TweenKind::LocalY, node, to, duration); }

TweenHandle Tweens::Rotate(Node& node, float zDegrees, float duration) {
    return OnNode(TweenKind::Angle, node, zDegrees, duration);
}
TweenHandle Tweens::RotateBy(Node& node, float deltaDegrees, float duration) {
    // The amount goes into `turn` and `to` stays zero, because this is a relative turn and not an
    // end angle: 360 means once round, not a return to angle 0.
    TweenHandle h = OnNode(TweenKind::AngleBy, node, 0.0f, duration);
    TweenPool::Instance().Get(h)->turn = deltaDegrees;
    return h;
}

// Spreads the value over all three axes: 2 becomes (2, 2, 2). The scalar OnNode would give (2, 0,
// 0) instead.
TweenHandle Tweens::Scale(Node& node, float to, float duration) { return OnNode(TweenKind::Scale, node, glm::vec3(to), duration); }
TweenHandle Tweens::Scale(Node& node, glm::vec3 to, float duration) { return OnNode(TweenKind::Scale, node, to, duration); }
TweenHandle Tweens::ScaleX(Node& node, float to, float duration) { return OnNode(TweenKind::ScaleX, node, to, duration); }
TweenHandle Tweens::ScaleY(Node& node, float to, float duration) { return OnNode(TweenKind::ScaleY, node, to, duration); }

TweenHandle Tweens::Fade(Entity& owner, float& alpha, float to, float duration) {
    TweenPool& pool = TweenPool::Instance();
    TweenHandle h = pool.Make(TweenKind::FloatRef, owner, nullptr, duration);
    TweenRecord* t = pool.Get(h);
    // The pool keeps this address, so the float must stay in place for as long as the tween lives.
    t->value = &alpha;
    t->to.x = to;
    return h;
}

TweenHandle Tweens::Float(Entity& owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenPool& pool = TweenPool::Instance();
    TweenHandle h = pool.Make(TweenKind::FloatCall, owner, nullptr, duration);
    TweenRecord* t = pool.Get(h);
    // With no node or float to read a start value from, the caller has to supply it.
    t->from.x = from;
    t->to.x = to;
    t->onUpdate = std::move(onUpdate);
    return h;
}

int Tweens::Kill(const Entity& owner, bool complete) { return TweenPool::Instance().KillOwner(owner, complete); }
void Tweens::KillAll() { TweenPool::Instance().KillAll(); }
int Tweens::ActiveCount() { return TweenPool::Instance().ActiveCount(); }
void Tweens::Advance(float deltaTime, float unscaledDeltaTime) { TweenPool::Instance().Advance(deltaTime, unscaledDeltaTime); }

}  // namespace engine
