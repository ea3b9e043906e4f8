#include "game/grid/UnitIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "game/frame/GameTypes.h"
#include "game/units/BubbleController.h"

namespace game {
namespace {

// Whether the unit may be a target at all (the cheap checks, before any distance).
bool Eligible(const BubbleController* unit, bool skipMoney) {
    if (!unit || (skipMoney && unit->bubbleType == BubbleType::Money)) return false;
    // Read afresh at every search, so a unit's death needs no update of the grid.
    return unit->currentHitPoints > 0.0f;
}

}  // namespace

UnitIndex::~UnitIndex() { Clear(); }

void UnitIndex::Clear() {
    for (Entry& e : entries)
        if (e.node && e.node->GetWatcher() == this) e.node->Watch(nullptr);
    entries.clear();
    listed.clear();
    dirtySlots.clear();
    built = false;
    usable = false;
}

BubbleController* UnitIndex::Scan(const std::vector<BubbleController*>& units, glm::vec3 pos, bool skipMoney,
                                  float reach) {
    // The cheap checks first, the walk up the hierarchy (active?) only for a unit that would win.
    BubbleController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const size_t count = units.size();
    for (size_t i = 0; i < count; ++i) {
        // The scan mostly waits on memory: ask for the units (and their holders) a few steps ahead early.
        if (i + 8 < count) __builtin_prefetch(units[i + 8]);
        if (i + 4 < count && units[i + 4]) {
            const engine::Node& ahead = units[i + 4]->GetNode();
            __builtin_prefetch(&ahead);
            if (ahead.Parent()) __builtin_prefetch(ahead.Parent());
        }
        BubbleController* unit = units[i];
        if (!Eligible(unit, skipMoney)) continue;
        const float d = SqrDistance(unit->GetNode().Position(), pos);
        if (d < bestDistance && unit->GetEntity().ActiveInHierarchy()) {
            bestDistance = d;
            best = unit;
        }
    }
    return bestDistance <= reach ? best : nullptr;
}

bool UnitIndex::Matches(const std::vector<BubbleController*>& units) const {
    // Compares the pointers in order without following them, so a reordered list counts as changed
    // too. The empty test keeps a null data() away from memcmp.
    return built && units.size() == listed.size() &&
           (units.empty() || std::memcmp(units.data(), listed.data(), units.size() * sizeof(units[0])) == 0);
}

// Watches every node first and places the units in a second pass, so a list that cannot be indexed
// is given up before any cell is filled. `built` stays true in that case: the same list is then
// scanned at each search without another attempt to build.
void UnitIndex::Build(const std::vector<BubbleController*>& units) {
    Clear();
    built = true;
    usable = true;
    listed.assign(units.begin(), units.end());
    entries.resize(units.size());
    dirtySlots.reserve(units.size());
    heads.fill(-1);
    outsideHead = -1;
    // Inverted bounds mean no filled cell; the first Place sets both ends, for instance to 34 and
    // 34.
    minCellX = minCellY = kCells;
    maxCellX = maxCellY = -1;
    for (size_t i = 0; i < units.size(); ++i) {
        Entry& e = entries[i];
        e.unit = units[i];
        if (!e.unit) continue;
        engine::Node& node = e.unit->GetNode();
        if (node.GetWatcher()) {  // listed twice, or in another index's list
            usable = false;
            continue;
        }
        node.Watch(this, static_cast<int>(i));
        e.node = &node;
    }
    if (!usable) return;
    for (size_t i = 0; i < units.size(); ++i)
        if (entries[i].node) Place(static_cast<int>(i));
}

float UnitIndex::CellLow(int cell) { return static_cast<float>(cell - kCells / 2) * kCellSize; }

bool UnitIndex::InCell(float v, int cell) {
    // Cell `cell` spans [low, low + kCellSize); a tiny value may round into its neighbour's cell.
    const float low = CellLow(cell);
    return v >= low && v < low + kCellSize;
}

// Takes x = 2.5, y = -0.5 to column 2 + 32 = 34 and row -1 + 32 = 31, so to cell 31 * 64 + 34 =
// 2018. The range tests come before the casts because converting a float that does not fit an int
// is undefined; NaN fails them and ends in the outside list.
void UnitIndex::Place(int slot) {
    Entry& e = entries[static_cast<size_t>(slot)];
    e.position = e.node->Position();
    const float fx = std::floor(e.position.x / kCellSize) + kCells / 2;
    const float fy = std::floor(e.position.y / kCellSize) + kCells / 2;
    e.cell = kOutside;
    if (fx >= 0.0f && fx < kCells && fy >= 0.0f && fy < kCells && std::isfinite(e.position.z) &&
        InCell(e.position.x, static_cast<int>(fx)) && InCell(e.position.y, static_cast<int>(fy))) {
        const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
        e.cell = cy * kCells + cx;
        // The bounds only widen between builds, as Unlink never shrinks them. They may cover
        // emptied cells, which costs a few empty reads but hides no unit.
        if (cx < minCellX) minCellX = cx;
        if (cx > maxCellX) maxCellX = cx;
        if (cy < minCellY) minCellY = cy;
        if (cy > maxCellY) maxCellY = cy;
    }
    // Linking at the head leaves a bucket in no particular slot order, which is why Closest
    // compares slots on a tie.
    int& head = Head(e.cell);
    e.prev = -1;
    e.next = head;
    if (head >= 0) entries[static_cast<size_t>(head)].prev = slot;
    head = slot;
}

// Must run before Place, while `cell` still names the old bucket: a first entry finds its list
// head through it.
void UnitIndex::Unlink(int slot) {
    Entry& e = entries[static_cast<size_t>(slot)];
    if (e.prev >= 0)
        entries[static_cast<size_t>(e.prev)].next = e.next;
    else
        Head(e.cell) = e.next;
    if (e.next >= 0) entries[static_cast<size_t>(e.next)].prev = e.prev;
    e.prev = e.next = -1;
}

void UnitIndex::NodeMoved(engine::Node& node) {
    const int slot = node.WatchTag();
    if (slot < 0 || static_cast<size_t>(slot) >= entries.size()) return;
    Entry& e = entries[static_cast<size_t>(slot)];
    if (e.node != &node || e.dirty) return;
    // The position is not read here, since a node may move many times between searches. The flag
    // queues a slot once at most, so `dirtySlots` stays within the room Build reserved.
    e.dirty = true;
    dirtySlots.push_back(slot);
}

void UnitIndex::NodeGone(engine::Node& node) {
    const int slot = node.WatchTag();
    if (slot >= 0 && static_cast<size_t>(slot) < entries.size() && entries[static_cast<size_t>(slot)].node == &node)
        entries[static_cast<size_t>(slot)].node = nullptr;
    // Makes Matches fail even if a new unit later gets the same address, and makes Closest rebuild
    // before the relinking loop could place an entry without a node.
    built = false;  // build again before the next search
}

BubbleController* UnitIndex::Closest(const std::vector<BubbleController*>& units, glm::vec3 pos, bool skipMoney,
                                     float reach) {
    if (units.size() <= kScanUpTo) {
        if (built) Clear();
        return Scan(units, pos, skipMoney, reach);
    }
    if (!Matches(units)) Build(units);
    const float qfx = std::floor(pos.x / kCellSize) + kCells / 2;
    const float qfy = std::floor(pos.y / kCellSize) + kCells / 2;
    if (!usable || !(qfx >= 0.0f && qfx < kCells && qfy >= 0.0f && qfy < kCells) || !std::isfinite(pos.z))
        return Scan(units, pos, skipMoney, reach);
    for (int slot : dirtySlots) {
        Entry& e = entries[static_cast<size_t>(slot)];
        e.dirty = false;
        Unlink(slot);
        Place(slot);
    }
    dirtySlots.clear();

    // The least (squared distance, list slot) over the eligible active units: what the scan finds.
    BubbleController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    int bestSlot = 0;
    auto consider = [&](int slot) {
        for (; slot >= 0; slot = entries[static_cast<size_t>(slot)].next) {
            const Entry& e = entries[static_cast<size_t>(slot)];
            if (!Eligible(e.unit, skipMoney)) continue;
            const float d = SqrDistance(e.position, pos);
            if ((d < bestDistance || (best && d == bestDistance && slot < bestSlot)) &&
                e.unit->GetEntity().ActiveInHierarchy()) {
                bestDistance = d;
                best = e.unit;
                bestSlot = slot;
            }
        }
    };
    consider(outsideHead);
    if (minCellX > maxCellX) return bestDistance <= reach ? best : nullptr;  // every unit is off the grid
    // Any unit in the filled cells is at least as far as their rectangle's nearest side, in squared
    // distance rounded as the search rounds it (the differences, their squares and sums only grow).
    const float gapX = std::max({0.0f, CellLow(minCellX) - pos.x, pos.x - CellLow(maxCellX + 1)});
    const float gapY = std::max({0.0f, CellLow(minCellY) - pos.y, pos.y - CellLow(maxCellY + 1)});
    if (gapX * gapX + gapY * gapY > reach) return bestDistance <= reach ? best : nullptr;
    const int qx = static_cast<int>(qfx), qy = static_cast<int>(qfy);
    // The rings that do not reach the filled cells hold nothing: start at the first one that does.
    const int firstRing = std::max({0, minCellX - qx, qx - maxCellX, minCellY - qy, qy - maxCellY});
    for (int r = firstRing;; ++r) {
        const int x0 = qx - r, x1 = qx + r, y0 = qy - r, y1 = qy + r;
        for (int y = std::max(y0, minCellY); y <= std::min(y1, maxCellY); ++y) {
            const int* row = &heads[static_cast<size_t>(y * kCells)];
            if (y == y0 || y == y1) {
                for (int x = std::max(x0, minCellX); x <= std::min(x1, maxCellX); ++x) consider(row[x]);
            } else {
                if (x0 >= minCellX) consider(row[x0]);
                if (x1 <= maxCellX && x1 != x0) consider(row[x1]);
            }
        }
        // Every filled cell seen?
        if (x0 <= minCellX && x1 >= maxCellX && y0 <= minCellY && y1 >= maxCellY) break;
        // A unit outside the cells seen lies beyond one of the square's sides, and its squared
        // distance, rounded as the search rounds it, is at least that side's one.
        const float left = pos.x - CellLow(x0);
        const float right = CellLow(x1 + 1) - pos.x;
        const float below = pos.y - CellLow(y0);
        const float above = CellLow(y1 + 1) - pos.y;
        const float side = std::min(std::min(left * left, right * right), std::min(below * below, above * above));
        if ((best && side > bestDistance) || side > reach) break;
    }
    return bestDistance <= reach ? best : nullptr;
}

}  // namespace game
