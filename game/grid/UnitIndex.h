#pragma once
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Node.h"

namespace game {

class BubbleController;

// A bucket grid over the world positions of one side's listed units, for the nearest-unit search.
// Each listed unit's node is watched, so a unit is put back in its bucket only after its placement
// (or an ancestor's) was set; the search then reads a few buckets around the asker instead of every
// unit. It gives exactly the answer of the plain scan of the list: the same positions, the same
// squared distances, the first listed winning a tie. A change of the list itself (any write, seen by
// comparing it with a copy) builds the grid again.
class UnitIndex : public engine::Node::Watcher {
public:
    static constexpr size_t kScanUpTo = 32;  // a list this short is scanned: that is faster than searched

    UnitIndex() = default;
    UnitIndex(const UnitIndex&) = delete;
    UnitIndex& operator=(const UnitIndex&) = delete;
    ~UnitIndex();

    // The closest unit of `units` with hit points left, active, and not of kind Money when
    // `skipMoney`; nullptr when there is none, or when its squared distance is above `reach` (the
    // search then stops as soon as nothing nearer than that can be left).
    BubbleController* Closest(const std::vector<BubbleController*>& units, glm::vec3 pos, bool skipMoney,
                              float reach = std::numeric_limits<float>::infinity());
    // Stops watching; the next search builds the grid again.
    void Clear();

    // The plain scan of the list, in list order.
    static BubbleController* Scan(const std::vector<BubbleController*>& units, glm::vec3 pos, bool skipMoney,
                                  float reach = std::numeric_limits<float>::infinity());

    void NodeMoved(engine::Node& node) override;
    void NodeGone(engine::Node& node) override;

private:
    static constexpr int kCells = 64;         // per axis
    static constexpr float kCellSize = 1.0f;  // a power of two: a cell is found without rounding
    static constexpr int kOutside = -1;       // the cell of a position off the grid (or not finite)

    struct Entry {
        BubbleController* unit = nullptr;
        engine::Node* node = nullptr;  // watched by this index; nullptr once it is gone
        glm::vec3 position{0.0f};
        int cell = kOutside;
        int prev = -1;
        int next = -1;
        bool dirty = false;
    };

    bool Matches(const std::vector<BubbleController*>& units) const;
    void Build(const std::vector<BubbleController*>& units);
    static float CellLow(int cell);  // the lower edge of cells in column or row `cell`
    static bool InCell(float v, int cell);
    void Place(int slot);  // reads the unit's position and links it into its cell
    void Unlink(int slot);
    int& Head(int cell) { return cell == kOutside ? outsideHead : heads[static_cast<size_t>(cell)]; }

    std::vector<BubbleController*> listed;  // the list the grid was built from
    std::vector<Entry> entries;             // one per list slot
    std::vector<int> dirtySlots;
    std::array<int, kCells * kCells> heads{};
    int outsideHead = -1;
    int minCellX = kCells, maxCellX = -1, minCellY = kCells, maxCellY = -1;  // cover every filled cell
    bool built = false;
    bool usable = false;  // false: a unit is listed twice or watched by another index; scan instead
};

}  // namespace game
