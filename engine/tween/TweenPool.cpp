/*
 * Runs tweens from creation to their end in recycled slots. Make fills a slot and lists it in
 * `active`; Advance passes each listed live tween to Step, which waits out the delay, calls Begin
 * to read the start value, then Apply for each eased step and Complete at the end. Free ends a
 * tween at once by raising its generation, so old handles and entries stop matching, while Release
 * gives the slot back once no update callback of it is running. Dead entries stay in `active`
 * until Compact, because loops over it work by index.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
// Float sums of frame times fall a hair short of round durations (60 × 1/60 < 1).
constexpr float kTimeSlack = 1e-5f;

// The signed turn in (-180, 180] that takes `from` to `to` the shortest way.
float ShortestTurn(float from, float to) {
    // From 350 to 10: fmod gives -340, and adding 360 gives a turn of 20. A result of exactly -180
    // becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Measures the way in the unit a speed is given in. It needs `from` or `turn` already set, so
// Begin calls it last.
float Distance(const TweenRecord& t) {
    switch (t.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale: return glm::length(t.to - t.from);
        case TweenKind::Angle:
        case TweenKind::AngleBy: return std::fabs(t.turn);
        default: return std::fabs(t.to.x - t.from.x);
    }
}

template <class F>
void RunGuarded(const char* what, F&& f) {
    // A std::exception from a callback is logged here, so the caller still lowers `calling` and
    // Advance still reaches the end of its pass.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + ": " + e.what());
    }
}
}  // namespace

TweenPool& TweenPool::Instance() { return Service<TweenPool>::Get(); }

TweenPool::TweenPool() {
    slots.resize(kInitialSlots);
    freeSlots.reserve(kInitialSlots);
    // Filled backwards, so that pop_back hands out slot 0 first.
    for (std::uint32_t i = kInitialSlots; i > 0; --i) freeSlots.push_back(i - 1);
    active.reserve(kInitialSlots);
    owners.reserve(kInitialSlots);
    Entity::AddDestroyListener(&TweenPool::OnEntityDestroyed);  // once for every pool: it reaches the current one
}

void TweenPool::OnEntityDestroyed(Entity& entity) {
    TweenPool& pool = Instance();
    if (pool.liveCount == 0 || !pool.MayOwn(entity)) return;
    // The tweens are freed without completing: their node may not be touched any more and their
    // completions do not run.
    for (size_t i = 0; i < pool.active.size(); ++i) {
        const Entry e = pool.active[i];
        if (pool.Live(e) && pool.slots[e.index].owner == &entity) pool.Free(e.index);
    }
}

bool TweenPool::MayOwn(const Entity& entity) {
    // A lone destroyed entity is cheaper to walk for; a run of them with no tween made in between (an
    // unload destroys every entity of a scene) sorts the owners once instead of a walk for each.
    if (!ownersFresh) {
        // The first look after a Make answers true and costs a walk; the second sorts, and later
        // ones only search. Make resets both fields, since a new owner missing from the list would
        // turn false into a wrong answer.
        if (++looksSinceMake < 2) return true;
        owners.clear();
        for (const Entry& e : active)
            if (Live(e)) owners.push_back(slots[e.index].owner);
        // std::less orders unrelated pointers consistently, which a plain < does not promise. The
        // search below must use the same order.
        std::sort(owners.begin(), owners.end(), std::less<>());
        ownersFresh = true;
    }
    return std::binary_search(owners.begin(), owners.end(), &entity, std::less<>());
}

TweenHandle TweenPool::Make(TweenKind kind, Entity& owner, Node* node, float duration) {
    // Clearing out dead entries first may spare the vector from growing. During Advance it must
    // not happen, as moving entries would upset the index of the running pass.
    if (!advancing && active.size() == active.capacity()) Compact();
    std::uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    // A reused slot still holds its last tween's values, so they are reset here, apart from the
    // callbacks, which Release has cleared, and the generation, which must carry on to keep old
    // handles stale.
    TweenRecord& t = slots[index];
    t.used = true;
    t.started = false;
    t.kind = kind;
    t.ease = DefaultEase;
    t.speedBased = false;
    t.realTime = false;
    t.owner = &owner;
    t.node = node;
    t.value = nullptr;
    t.from = t.to = glm::vec3(0.0f);
    t.startRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    t.turn = 0.0f;
    t.delay = t.waited = t.elapsed = 0.0f;
    t.duration = duration;
    ++liveCount;
    active.push_back({index, t.generation});
    ownersFresh = false;
    looksSinceMake = 0;
    return TweenHandle(index, t.generation);
}

TweenRecord* TweenPool::Get(TweenHandle h) {
    if (h.generation == 0 || h.index >= slots.size()) return nullptr;
    TweenRecord& t = slots[h.index];
    return t.used && t.generation == h.generation ? &t : nullptr;
}

bool TweenPool::Live(const Entry& e) const {
    const TweenRecord& t = slots[e.index];
    return t.used && t.generation == e.generation;
}

void TweenPool::Begin(TweenRecord& t) {
    t.started = true;
    Node* n = t.node;
    switch (t.kind) {
        case TweenKind::Position: t.from = n->Position(); break;
        case TweenKind::LocalPosition: t.from = n->LocalPosition(); break;
        // Scalar kinds keep their number in from.x whatever the axis, so Apply can work out one
        // `x` for all of them.
        case TweenKind::PositionX: t.from.x = n->Position().x; break;
        case TweenKind::PositionY: t.from.x = n->Position().y; break;
        case TweenKind::LocalX: t.from.x = n->LocalPosition().x; break;
        case TweenKind::LocalY: t.from.x = n->LocalPosition().y; break;
        case TweenKind::Angle:
            t.startRotation = n->LocalRotation();
            t.turn = ShortestTurn(n->LocalAngle(), t.to.x);
            break;
        // `turn` is not shortened here, so an AngleBy of 720 degrees makes two full turns.
        case TweenKind::AngleBy: t.startRotation = n->LocalRotation(); break;
        case TweenKind::Scale: t.from = n->LocalScale(); break;
        case TweenKind::ScaleX: t.from.x = n->LocalScale().x; break;
        case TweenKind::ScaleY: t.from.x = n->LocalScale().y; break;
        case TweenKind::FloatRef: t.from.x = *t.value; break;
        case TweenKind::FloatCall: break;  // `from` was given
    }
    // Until now `duration` held the speed: a distance of 6 at speed 3 becomes 2 seconds.
    if (t.speedBased) {
        const float speed = t.duration;
        if (speed > 0.0f) {
            t.duration = Distance(t) / speed;
        } else {
            Log::Warning("a speed-based tween on '" + t.owner->name + "' has speed " + std::to_string(speed) +
                         "; it ends at once");
            t.duration = 0.0f;
        }
    }
}

void TweenPool::Apply(std::uint32_t index, float k) {
    TweenRecord& t = slots[index];
    Node* n = t.node;
    const float x = t.from.x + (t.to.x - t.from.x) * k;
    switch (t.kind) {
        case TweenKind::Position: n->SetPosition(t.from + (t.to - t.from) * k); break;
        case TweenKind::LocalPosition: n->SetLocalPosition(t.from + (t.to - t.from) * k); break;
        case TweenKind::PositionX: {
            // The other axes are read afresh at each step, so a tween on x and one on y can drive
            // the same node together.
            glm::vec3 p = n->Position();
            p.x = x;
            n->SetPosition(p);
            break;
        }
        case TweenKind::PositionY: {
            glm::vec3 p = n->Position();
            p.y = x;
            n->SetPosition(p);
            break;
        }
        case TweenKind::LocalX: n->SetLocalX(x); break;
        case TweenKind::LocalY: n->SetLocalY(x); break;
        case TweenKind::Angle:
        // Turns from the stored start rotation rather than the current one, so steps do not add up
        // rounding errors.
        case TweenKind::AngleBy: n->SetLocalRotation(Node::AngleZ(t.turn * k) * t.startRotation); break;
        case TweenKind::Scale: n->SetLocalScale(t.from + (t.to - t.from) * k); break;
        case TweenKind::ScaleX: n->SetLocalScale({x, n->LocalScale().y, n->LocalScale().z}); break;
        case TweenKind::ScaleY: n->SetLocalScale({n->LocalScale().x, x, n->LocalScale().z}); break;
        case TweenKind::FloatRef: *t.value = x; break;
        case TweenKind::FloatCall:
            if (!t.onUpdate) break;
            // While `calling` is above 0, Free leaves the slot unreleased, so the function being
            // run is not destroyed and the slot is not reused. The depth reaches 2 when an update
            // completes its own tween; only the outermost call releases.
            ++t.calling;
            RunGuarded("update", [&] { t.onUpdate(x); });
            --t.calling;
            if (!t.used && t.calling == 0) Release(index);  // killed or dropped by its own update
            break;
    }
}

void TweenPool::Step(Entry e, float dt) {
    TweenRecord& t = slots[e.index];
    if (!t.started) {
        t.waited += dt;
        if (t.waited < t.delay) return;
        // Time beyond the delay counts towards the tween: with a delay of 0.5 and 0.49 waited, a
        // step of 0.02 starts it 0.01 seconds in.
        dt = t.waited - t.delay;
        Begin(t);
    }
    t.elapsed += dt;
    // A zero duration completes here too, so the division below never meets one.
    if (t.elapsed + kTimeSlack >= t.duration) {
        Complete(e);
        return;
    }
    Apply(e.index, EaseValue(t.ease, t.elapsed / t.duration));
}

void TweenPool::Complete(Entry e) {
    TweenRecord& t = slots[e.index];
    // A tween completed during its delay has not read its start yet, and an Angle tween would have
    // no turn to apply.
    if (!t.started) Begin(t);
    t.elapsed = t.duration;
    Apply(e.index, 1.0f);
    if (!Live(e)) return;  // its own last update ended it
    // The callback is moved out before Free, which may clear the record. By the time it runs the
    // tween has ended, its handle is inactive and a new tween may take the slot.
    std::function<void()> done = std::move(t.onComplete);
    t.onComplete = nullptr;
    Free(e.index);
    if (done) RunGuarded("completion", done);
}

void TweenPool::Kill(TweenHandle h, bool complete) {
    if (!Get(h)) return;
    if (complete)
        Complete({h.index, h.generation});
    else
        Free(h.index);
}

int TweenPool::KillOwner(const Entity& owner, bool complete) {
    int count = 0;
    const size_t n = active.size();  // tweens started by the completions are not included
    for (size_t i = 0; i < n; ++i) {
        const Entry e = active[i];
        // A completion may have ended a later tween of this owner already; that one is skipped and
        // not counted.
        if (!Live(e) || slots[e.index].owner != &owner) continue;
        Kill(TweenHandle(e.index, e.generation), complete);
        ++count;
    }
    return count;
}

void TweenPool::KillAll() {
    for (size_t i = 0; i < active.size(); ++i)
        if (Live(active[i])) Free(active[i].index);
    // During a pass the list keeps its length, since Advance still indexes it; its own Compact
    // clears the dead entries.
    if (!advancing) active.clear();
}

void TweenPool::Free(std::uint32_t index) {
    TweenRecord& t = slots[index];
    if (!t.used) return;
    t.used = false;
    // Generation 0 means an empty handle, so the counter wraps from its maximum to 1.
    if (++t.generation == 0) t.generation = 1;
    --liveCount;
    if (t.calling == 0) Release(index);
}

void TweenPool::Release(std::uint32_t index) {
    TweenRecord& t = slots[index];
    t.onComplete = nullptr;
    t.onUpdate = nullptr;
    t.owner = nullptr;
    t.node = nullptr;
    t.value = nullptr;
    freeSlots.push_back(index);
}

void TweenPool::Compact() {
    std::erase_if(active, [this](const Entry& e) { return !Live(e); });
}

void TweenPool::Advance(float deltaTime, float unscaledDeltaTime) {
    // An update or completion callback that calls Advance gets no nested pass.
    if (advancing) return;
    advancing = true;
    const size_t n = active.size();  // tweens made during this pass start next frame
    for (size_t i = 0; i < n; ++i) {
        const Entry e = active[i];
        if (!Live(e)) continue;
        const float dt = slots[e.index].realTime ? unscaledDeltaTime : deltaTime;
        // Negative frame times count as 0, so a tween never runs backwards in time.
        Step(e, std::max(dt, 0.0f));
    }
    advancing = false;
    Compact();
}

}  // namespace engine
