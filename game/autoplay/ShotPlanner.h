#pragma once
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/frame/GameTypes.h"

namespace game {

// The battlefield as the built-in player sees it at the moment it aims: the units a shot can hit,
// the wall, the side edges it rebounds from and the cells it can come to rest in. Positions are
// world units; the grid and everything in it drift together (the wall creeps down).
struct ShotWorld {
    struct Occupant {
        bool isPlayer = false;
        BubbleType kind = BubbleType::Dagger;
        int level = 1;
        bool settled = true;  // resting in its cell: neither merging, dying nor sliding away
        float threat = 0.0f;  // how urgently it should be fought (enemies only; higher is worse)
    };
    struct Cell {
        glm::vec2 position{0.0f};
        int occupant = -1;  // index into occupants, or -1 when empty
        std::vector<int> neighbours;
    };
    struct Circle {
        glm::vec2 centre{0.0f};
        float radius = 0.5f;
    };
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };

    glm::vec2 launch{0.0f};
    float radius = 0.5f;        // of the shot unit
    float speed = 12.0f;        // of the shot unit
    glm::vec2 drift{0.0f};      // velocity of the grid
    float leftEdge = -5.4f;     // the side edges a shot rebounds from
    float rightEdge = 5.4f;
    float topEdge = 9.6f;
    std::vector<Circle> units;  // what stops a shot
    std::vector<Box> gates;     // the wall stops it too
    std::vector<Cell> cells;
    std::vector<Occupant> occupants;
};

// The unit on the launcher (or one about to be bought).
struct ShotUnit {
    BubbleType kind = BubbleType::Dagger;
    int level = 1;
    bool canMerge = false;
};

// Where a shot goes: it flies straight, rebounds off the side edges and stops at the first unit or
// wall it touches; it then rests in the empty cell nearest to that point.
class ShotPlanner {
public:
    struct Landing {
        bool hit = false;
        glm::vec2 contact{0.0f};  // centre of the shot unit at first touch, in the grid's frame
        glm::vec2 heading{0.0f};  // its direction of travel there
        int bounces = 0;
        int cell = -1;
    };
    struct Shot {
        bool found = false;
        glm::vec2 direction{0.0f, 1.0f};  // the aim, a unit vector
        int cell = -1;
        float score = 0.0f;
        bool merge = false;
        int bounces = 0;
    };

    // The flights over the fan of directions, and which of them are stable: they depend on the
    // world alone, so the plans for several units in one world can share them. Empty until a plan
    // fills it; clear it when the world changes.
    struct Fan {
        std::vector<glm::vec2> directions;
        std::vector<Landing> landings;
        std::vector<signed char> stable;  // -1 until asked
        void Clear() {
            directions.clear();
            landings.clear();
            stable.clear();
        }
    };

    static constexpr float kMaxAngle = 80.0f;   // degrees either side of straight up
    static constexpr float kAngleStep = 0.5f;
    static constexpr int kMaxBounces = 4;

    // Indexes the world's empty cells: make a new planner after changing the cells.
    explicit ShotPlanner(const ShotWorld& world);

    // The flight of a shot aimed along `direction` (need not be unit length).
    Landing Trace(glm::vec2 direction) const;
    // The empty cell nearest to a point (the first listed wins a tie), or -1 when none is empty.
    int NearestEmptyCell(glm::vec2 point) const;
    // Whether small errors of aim and of the moment of contact still bring the unit to the same cell.
    bool IsStable(glm::vec2 direction, const Landing& landing) const;
    // How much resting in the cell is worth for the unit: a merge, then a pair, then the nearness of
    // the worst threat and of enemies to fight.
    float Score(int cell, const ShotUnit& unit, bool* merge = nullptr) const;
    // Player units of the unit's kind and level linked to the cell through each other.
    int LikeNeighbours(int cell, const ShotUnit& unit) const;
    // The best shot over a fan of directions; stable landings are preferred, then direct ones.
    Shot Plan(const ShotUnit& unit) const;
    // The same, with the flights kept in (or taken from) `fan`.
    Shot Plan(const ShotUnit& unit, Fan& fan) const;

    static glm::vec2 DirectionAt(float degreesFromUp);

private:
    // A unit made ready for a plan's many flights: the circle a shot touches it at, and the least
    // distance of a touch from the launch point (or its circle's lowest point).
    struct Obstacle {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;  // the shot's and the unit's
        float key = 0.0f;
    };
    // The units nearest the launch point first (for every flight's first stretch), and lowest
    // first (for the later stretches that go up); both empty when a position is not finite, and
    // then every unit is looked at.
    struct Obstacles {
        std::vector<Obstacle> fromLaunch;
        std::vector<Obstacle> byHeight;
        float largest = 0.0f;  // radius
    };
    Obstacles Prepare() const;
    Landing Trace(glm::vec2 direction, const Obstacles* obstacles) const;
    bool IsStable(glm::vec2 direction, const Landing& landing, const Obstacles* obstacles) const;
    // The settled enemy the reader ranked highest, or nullptr.
    const ShotWorld::Cell* WorstThreat() const;
    float Score(int cell, const ShotUnit& unit, bool* merge, const ShotWorld::Cell* threat) const;
    int NearestEmptyCellScanned(glm::vec2 point) const;
    int NearestEmptyCellByRings(glm::vec2 point) const;
    void ListNearby(size_t zone) const;

    const ShotWorld& world;
    // The empty cells in square buckets (`kBucket` wide) from `bucketOrigin`, row by row: bucket b
    // holds bucketCells[bucketStart[b] .. bucketStart[b + 1]), in list order. Without buckets
    // (no empty cell, or cells too far apart) every cell is looked at.
    static constexpr float kBucket = 1.0f;
    glm::vec2 bucketOrigin{0.0f};
    int columns = 0;
    int rows = 0;
    std::vector<int> bucketStart;
    std::vector<int> bucketCells;

    // Square zones (`kBucket` wide, from `zoneOrigin`, row by row) over the cells and a margin
    // around them. A zone lists the empty cells that can be the nearest to a point in it: those no
    // farther from the zone than an empty cell close by is from its farthest point. Each list is
    // made the first time a point falls in its zone; no zones without buckets.
    struct Nearby {
        glm::vec2 position{0.0f};
        int cell = -1;
    };
    static constexpr float kZone = 0.5f;
    static constexpr float kZoneMargin = 2.0f;
    glm::vec2 zoneOrigin{0.0f};
    int zoneColumns = 0;
    int zoneRows = 0;
    mutable std::vector<std::pair<int, int>> zoneLists;  // into zoneCells; first -1 until made
    mutable std::vector<Nearby> zoneCells;
};

}  // namespace game
