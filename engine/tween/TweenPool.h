#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Entity;
class Node;

// What a tween drives.
enum class TweenKind : std::uint8_t {
    Position, LocalPosition, PositionX, PositionY, LocalX, LocalY,
    Angle, AngleBy, Scale, ScaleX, ScaleY, FloatRef, FloatCall
};

// One tween's record in the pool. Scalar kinds use the x of `from` and `to`.
struct TweenRecord {
    std::uint32_t generation = 1;
    bool used = false;
    bool started = false;
    int calling = 0;  // depth of its running update callbacks: release the slot only afterwards
    TweenKind kind = TweenKind::FloatRef;
    Ease ease = DefaultEase;
    bool speedBased = false;
    bool realTime = false;
    Entity* owner = nullptr;
    Node* node = nullptr;
    float* value = nullptr;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float turn = 0.0f;  // degrees, for the two rotation kinds
    float delay = 0.0f;
    float waited = 0.0f;
    float duration = 0.0f;  // or a speed, until a speed-based tween starts
    float elapsed = 0.0f;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
};

// Every tween of the run lives here: slots in a deque (stable addresses, so callbacks may start
// tweens while a record is in use), recycled through a free list, and a list of live entries in
// start order. It grows only beyond its first 512 slots.
class TweenPool {
public:
    static TweenPool& Instance();  // the running world's pool
    TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    TweenHandle Make(TweenKind kind, Entity& owner, Node* node, float duration);
    TweenRecord* Get(TweenHandle handle);
    void Kill(TweenHandle handle, bool complete);
    int KillOwner(const Entity& owner, bool complete);
    void KillAll();
    int ActiveCount() const { return liveCount; }
    void Advance(float deltaTime, float unscaledDeltaTime);

    static constexpr std::uint32_t kInitialSlots = 512;

private:
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    static void OnEntityDestroyed(Entity& entity);
    bool Live(const Entry& e) const;
    void Step(Entry e, float dt);
    void Begin(TweenRecord& t);
    void Apply(std::uint32_t index, float eased);
    void Complete(Entry e);
    void Free(std::uint32_t index);
    void Release(std::uint32_t index);
    void Compact();
    // Whether `entity` may own a live tween: false is sure, true means look.
    bool MayOwn(const Entity& entity);

    std::deque<TweenRecord> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Entry> active;
    // The owners of the live tweens, sorted, as they were when last sorted; a tween made since makes it
    // stale (one that ended leaves an owner too many, which only costs a look).
    std::vector<const Entity*> owners;
    bool ownersFresh = false;
    int looksSinceMake = 0;
    int liveCount = 0;
    bool advancing = false;
};

}  // namespace engine
