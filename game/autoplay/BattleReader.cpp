/*
 * Copies the live battlefield into the plain data the shot planner works on, and judges which
 * buttons could be pressed and what they lead to. Attach gathers raw pointers into a scene, and
 * Read follows them on each call, so Detach or a new Attach has to come before that scene is
 * destroyed. Read is const but reuses mutable scratch lists and remembers neighbour lookups
 * between calls, so one reader must not be read from two threads at once. The button and
 * coordinate helpers are static and need no attached scene.
 */
#include "game/enemies/EnemyIntroPanel.h"
#include "game/autoplay/BattleReader.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UI.h"
#include "game/frame/GameManager.h"
#include "game/frame/PlayButtonController.h"
#include "game/front/DangerZoneController.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"
#include "game/shooting/ShooterController.h"
#include "game/tutorial/TutorialFinish.h"
#include "game/tutorial/TutorialObjectController.h"
#include "game/units/BubbleController.h"

namespace game {

namespace {

// Used when there is no main camera, with the view centred on the origin. ZoneY takes its negative
// as the bottom of that view.
constexpr float kDefaultOrthographicSize = 9.6f;

// The unit a holder holds, read the way the grid's own searches read it (without their clean-up).
BubbleController* HeldUnit(const BubbleHolder& holder) {
    BubbleController* unit = holder.bubbleController;
    if (!unit || !unit->GetEntity().ActiveInHierarchy()) return nullptr;
    // A unit that names another holder is counted there, not here, or it would fill two cells. One
    // that names no holder yet still counts for this one.
    if (unit->bubbleHolder && unit->bubbleHolder != &holder) return nullptr;
    return unit;
}

// What a unit's contact circle looks like in the world, or radius 0 when it has none that counts.
ShotWorld::Circle ContactCircle(const BubbleController& unit) {
    ShotWorld::Circle c;
    const glm::vec3 p = unit.GetNode().Position();
    c.centre = glm::vec2(p.x, p.y);
    c.radius = 0.0f;
    const engine::Collider2D* collider = unit.bubbleCollider;
    if (!collider) collider = unit.GetEntity().GetComponent<engine::Collider2D>();
    // The centre is already set, so the caller must go by the radius: 0 means nothing to collide
    // with.
    if (!collider || !collider->IsActiveAndEnabled() || collider->isTrigger) return c;
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(collider)) {
        const glm::vec3 s = circle->GetNode().LossyScale();
        // The larger axis decides, without its sign, so a mirrored node keeps a positive size:
        // radius 0.5 at scale (-1.2, 1) gives 0.6.
        c.radius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
    } else {
        const engine::Bounds2D b = collider->Bounds();
        // Other shapes are approximated by half the longer side of their bounds, so a box of 1 by
        // 0.6 becomes a circle of radius 0.5.
        c.radius = 0.5f * std::max(b.Size().x, b.Size().y);
    }
    return c;
}

template <class T>
T* First(engine::Scene& scene) {
    for (const auto& e : scene.Entities())
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace

// Clears the old state first, since the lists below are appended to. A part the scene lacks stays
// null, and Read and ZoneY handle that.
void BattleReader::Attach(engine::Scene& scene) {
    Detach();
    shooter = First<ShooterController>(scene);
    grid = First<BubblesGridManager>(scene);
    registry = First<BubblesManager>(scene);
    wall = First<PushingWallController>(scene);
    zone = First<DangerZoneController>(scene);
    game = First<GameManager>(scene);
    hud = First<UIManager>(scene);
    for (const auto& e : scene.Entities()) {
        if (auto* b = e->GetComponent<engine::Button>()) buttons.push_back(b);
        if (e->CompareTag("Wall"))
            if (auto* c = e->GetComponent<engine::Collider2D>()) edges.push_back(c);
    }
}

// The cached lists must go as well: they compare holders by address, and a later scene could reuse
// one. unitRadius and unitSpeed are left as they are.
void BattleReader::Detach() {
    shooter = nullptr;
    grid = nullptr;
    registry = nullptr;
    wall = nullptr;
    zone = nullptr;
    game = nullptr;
    hud = nullptr;
    edges.clear();
    buttons.clear();
    listedHolders.clear();
    neighbourCells.clear();
    cellOfHolder.clear();
}

float BattleReader::ZoneY() const {
    if (zone) return zone->GetNode().Position().y;
    return -kDefaultOrthographicSize;
}

// A unit can arrive both through its cell and through the registry, and `seen` keeps it from being
// added twice. It is noted before the state checks, so a rejected unit is not examined again
// either.
void BattleReader::AddUnit(ShotWorld& out, BubbleController* unit, const BubbleController* loaded,
                           std::vector<const BubbleController*>& seen) const {
    if (!unit || unit == loaded || !unit->GetEntity().ActiveInHierarchy()) return;
    if (std::find(seen.begin(), seen.end(), unit) != seen.end()) return;
    seen.push_back(unit);
    // Units in flight, dying or merging are not treated as obstacles.
    if (unit->isShot || unit->IsDying() || unit->isMerging) return;
    const ShotWorld::Circle c = ContactCircle(*unit);
    if (c.radius > 0.0f) out.units.push_back(c);
}

// A binary search, valid only while cellOfHolder is sorted by address. std::less orders unrelated
// pointers reliably, which a bare < does not promise. Null is never stored, so it gives -1.
int BattleReader::CellOf(const BubbleHolder* holder) const {
    const auto it = std::lower_bound(cellOfHolder.begin(), cellOfHolder.end(), holder,
                                     [](const auto& entry, const BubbleHolder* h) { return std::less<>()(entry.first, h); });
    return it != cellOfHolder.end() && it->first == holder ? it->second : -1;
}

void BattleReader::Read(ShotWorld& out, const BubbleController* loaded) const {
    // A fresh world, its lists emptied but keeping their room.
    std::vector<ShotWorld::Circle> units = std::move(out.units);
    std::vector<ShotWorld::Box> gates = std::move(out.gates);
    std::vector<ShotWorld::Cell> cells = std::move(out.cells);
    std::vector<ShotWorld::Occupant> occupants = std::move(out.occupants);
    out = ShotWorld{};
    out.units = std::move(units);
    out.units.clear();
    out.gates = std::move(gates);
    out.gates.clear();
    out.cells = std::move(cells);  // emptied below, the cells' neighbour lists keeping theirs
    out.occupants = std::move(occupants);
    out.occupants.clear();
    out.radius = unitRadius;
    out.speed = unitSpeed;
    // Without a loaded unit, or where it gives no usable size or force, the reader's remembered
    // radius and speed stand.
    if (loaded) {
        const ShotWorld::Circle c = ContactCircle(*loaded);
        if (c.radius > 0.0f) out.radius = c.radius;
        if (loaded->shootingForce > 0.0f) out.speed = loaded->shootingForce;
    }
    if (shooter) {
        const glm::vec3 p = shooter->ReturnLaunchPoint()->Position();
        out.launch = glm::vec2(p.x, p.y);
    }

    // The outline the shots rebound from; without one, the edges of the view.
    bool edgeFound = false;
    for (const engine::Collider2D* e : edges) {
        if (!e->IsActiveAndEnabled()) continue;
        const engine::Bounds2D b = e->Bounds();
        if (b.Size().x <= 0.0f) continue;
        // Several colliders narrow the field to the part they share: spans of -5.4 to 5.4 and -5
        // to 5.2 give -5 to 5.2. The first one found sets the values, so the defaults take no part
        // in the comparison.
        out.leftEdge = edgeFound ? std::max(out.leftEdge, b.min.x) : b.min.x;
        out.rightEdge = edgeFound ? std::min(out.rightEdge, b.max.x) : b.max.x;
        out.topEdge = edgeFound ? std::min(out.topEdge, b.max.y) : b.max.y;
        edgeFound = true;
    }
    if (!edgeFound) {
        const glm::vec2 lo = ScreenToWorld({0.0f, 0.0f});
        const glm::vec2 hi = ScreenToWorld({1080.0f, 1920.0f});
        out.leftEdge = lo.x;
        out.rightEdge = hi.x;
        out.topEdge = hi.y;
    }

    if (wall) {
        out.drift = glm::vec2(wall->direction) * wall->currentSpeed;
        const engine::Collider2D* gate = wall->wallCollider;
        if (!gate) gate = wall->GetEntity().GetComponent<engine::Collider2D>();
        // Without a solid collider the drift is still passed on, but no box blocks the shots.
        if (gate && gate->IsActiveAndEnabled() && !gate->isTrigger) {
            const engine::Bounds2D b = gate->Bounds();
            out.gates.push_back({b.min, b.max});
        }
    }

    std::vector<const BubbleController*>& seen = seenUnits;
    seen.clear();
    const float zoneY = ZoneY();
    // The table is rebuilt only when the grid's list differs in content or order, so an unchanged
    // grid costs one comparison.
    if (grid && !std::equal(grid->bubblesHolders.begin(), grid->bubblesHolders.end(), listedHolders.begin(), listedHolders.end())) {
        // A holder listed twice keeps the cell of its first listing.
        listedHolders.assign(grid->bubblesHolders.begin(), grid->bubblesHolders.end());
        // These entries hold cell numbers of the old table and would point at wrong cells after a
        // rebuild.
        neighbourCells.clear();
        cellOfHolder.clear();
        for (BubbleHolder* h : grid->bubblesHolders)
            if (h) cellOfHolder.emplace_back(h, static_cast<int>(cellOfHolder.size()));
        // Equal addresses are ordered by cell number, so the std::unique below keeps the first
        // listing.
        std::sort(cellOfHolder.begin(), cellOfHolder.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? std::less<>()(a.first, b.first) : a.second < b.second;
        });
        const size_t listed = cellOfHolder.size();
        cellOfHolder.erase(std::unique(cellOfHolder.begin(), cellOfHolder.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; }),
                           cellOfHolder.end());
        // Dropping duplicates leaves gaps in the numbering. Holders A, B, A, C get 0 to 3; the
        // second A goes, and C must move from 3 to 2 to fit the three cells made below. Hence the
        // sort by number, the renumbering, and the sort back by address that CellOf needs.
        if (cellOfHolder.size() != listed) {
            std::sort(cellOfHolder.begin(), cellOfHolder.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            for (size_t i = 0; i < cellOfHolder.size(); ++i) cellOfHolder[i].second = static_cast<int>(i);
            std::sort(cellOfHolder.begin(), cellOfHolder.end(),
                      [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
        }
    }
    if (grid) {
        out.cells.resize(cellOfHolder.size());
        for (ShotWorld::Cell& cell : out.cells) {
            cell.position = glm::vec2(0.0f);
            cell.occupant = -1;
            cell.neighbours.clear();
        }
        // The neighbours' cells as the last read found them, while the holders and their
        // neighbours are the same ones in the same order.
        size_t next = 0;
        for (BubbleHolder* h : grid->bubblesHolders) {
            if (!h) continue;
            // CellOf cannot give -1 here, because the table was built from this same list.
            ShotWorld::Cell& cell = out.cells[static_cast<size_t>(CellOf(h))];
            const glm::vec3 p = h->GetNode().Position();
            cell.position = glm::vec2(p.x, p.y);
            for (BubbleHolder* n : h->allNeighbours) {
                if (next == neighbourCells.size()) neighbourCells.emplace_back(nullptr, kUnread);
                std::pair<const BubbleHolder*, int>& known = neighbourCells[next++];
                // Entries are matched by their place in the walk, so a changed neighbour shows up
                // as a different pointer and is looked up again. kUnread is separate from -1,
                // which is a valid remembered answer for a neighbour outside the grid. It also
                // forces the first lookup of a null neighbour, which would otherwise match a new
                // entry.
                if (known.first != n || known.second == kUnread) known = {n, CellOf(n)};
                if (known.second >= 0) cell.neighbours.push_back(known.second);
            }
            BubbleController* unit = HeldUnit(*h);
            if (!unit) continue;
            ShotWorld::Occupant o;
            o.isPlayer = unit->isPlayer;
            o.kind = unit->bubbleType;
            o.level = unit->level;
            o.settled = !unit->isMerging && !unit->IsDying();
            if (!unit->isPlayer) {
                // Closest to the danger zone first; a level counts for two world units of nearness.
                // Money enemies pay out and never lose the battle: they are no threat.
                const float height = unit->GetNode().Position().y - zoneY;
                // A level 3 enemy 6 units above the zone scores -6 + 4 = -2, level with a level 1
                // enemy at 2 units.
                o.threat = unit->bubbleType == BubbleType::Money ? -1000.0f : -height + 2.0f * (unit->level - 1);
            }
            // Taken before the push, so the size is the index the new occupant will get.
            cell.occupant = static_cast<int>(out.occupants.size());
            out.occupants.push_back(o);
            AddUnit(out, unit, loaded, seen);
        }
    } else {
        out.cells.clear();
    }
    // Adds units that sit in no cell, such as those between holders. They become circles to hit,
    // but not occupants.
    if (registry) {
        for (BubbleController* u : registry->enemyUnits) AddUnit(out, u, loaded, seen);
        for (BubbleController* u : registry->playerUnits) AddUnit(out, u, loaded, seen);
    }
}

// The first call with a known target decides, in binding order. For EndUIController the method
// must match too; otherwise the search goes on to the next call.
BattleReader::Role BattleReader::RoleOf(const engine::Button& button) {
    for (const auto& call : button.onClick.calls) {
        engine::Component* target = call.target;
        if (!target) continue;
        if (dynamic_cast<TutorialObjectController*>(target) || dynamic_cast<TutorialFinish*>(target)) return Role::Tutorial;
        if (dynamic_cast<EnemyIntroPanel*>(target)) return Role::Tutorial;
        if (dynamic_cast<PlayButtonController*>(target)) return Role::Play;
        if (dynamic_cast<EndUIController*>(target) && call.method && call.method->name == "Next") return Role::NextBattle;
    }
    return Role::Other;
}

bool BattleReader::Tappable(const engine::Button& button) {
    if (!button.IsInteractable() || !button.GetEntity().ActiveInHierarchy()) return false;
    // Wait until it has faded in, as a person would.
    float alpha = 1.0f;
    // Groups multiply up the hierarchy, so two that are nearly opaque can still fail together:
    // 0.95 * 0.9 = 0.855, below the 0.9 needed.
    for (const engine::Entity* e = &button.GetEntity(); e; e = e->Parent())
        if (const auto* group = e->GetComponent<engine::CanvasGroup>()) alpha *= group->alpha;
    if (alpha < 0.9f) return false;
    const glm::vec2 at = ScreenCentre(button);
    if (at.x < 0.0f || at.y < 0.0f || at.x > 1080.0f || at.y > 1920.0f) return false;
    // The hit has to lead back to this very button, so a panel in front of its centre makes the
    // answer false.
    return engine::UI::ButtonOf(engine::UI::Raycast(at)) == &button;
}

// Takes the node's position directly as canvas pixels, with no camera involved, which is why
// Tappable can compare it with 1080 by 1920.
glm::vec2 BattleReader::ScreenCentre(const engine::Button& button) {
    const glm::vec3 p = button.GetNode().Position();
    return {p.x, p.y};
}

glm::vec2 BattleReader::WorldToScreen(glm::vec2 world) {
    const glm::vec3 w(world, 0.0f);
    if (const engine::Camera* camera = engine::Camera::Main()) return glm::vec2(camera->WorldToScreenPoint(w));
    return glm::vec2(engine::Camera::WorldToScreen(w, glm::vec3(0.0f), kDefaultOrthographicSize));
}

// The way back from WorldToScreen, with the same fallback view. Read uses it to find the field's
// edges when no wall is active.
glm::vec2 BattleReader::ScreenToWorld(glm::vec2 screen) {
    const glm::vec3 s(screen, 0.0f);
    if (const engine::Camera* camera = engine::Camera::Main()) return glm::vec2(camera->ScreenToWorldPoint(s));
    return glm::vec2(engine::Camera::ScreenToWorld(s, glm::vec3(0.0f), kDefaultOrthographicSize));
}

}  // namespace game
