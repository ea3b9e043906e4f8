#include "game/autoplay/ShotPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

namespace game {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// Distance along a unit ray to the first touch of a circle; 0 when the start is inside.
float RayCircle(glm::vec2 origin, glm::vec2 dir, glm::vec2 centre, float radius) {
    const glm::vec2 m = origin - centre;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return 0.0f;
    const float b = glm::dot(m, dir);
    if (b >= 0.0f) return kNone;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.0f) return kNone;
    return -b - std::sqrt(disc);
}

// Distance along a unit ray to a box; 0 when the start is inside.
float RayBox(glm::vec2 origin, glm::vec2 dir, glm::vec2 lo, glm::vec2 hi) {
    float near = 0.0f;
    float far = kNone;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(dir[axis]) < 1e-8f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return kNone;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return kNone;
    }
    return near;
}

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

glm::vec2 ShotPlanner::DirectionAt(float degreesFromUp) {
    const float r = glm::radians(degreesFromUp);
    return {std::sin(r), std::cos(r)};
}

ShotPlanner::Obstacles ShotPlanner::Prepare() const {
    Obstacles out;
    out.fromLaunch.reserve(world.units.size());
    out.byHeight.reserve(world.units.size());
    for (const ShotWorld::Circle& c : world.units) {
        const float r = world.radius + c.radius;
        const float nearest = glm::length(world.launch - c.centre) - r;
        const float lowest = c.centre.y - r;
        if (!std::isfinite(nearest) || !std::isfinite(lowest) || !std::isfinite(r)) return {};
        out.fromLaunch.push_back({c.centre, r, nearest});
        out.byHeight.push_back({c.centre, r, lowest});
        out.largest = std::max(out.largest, r);
    }
    const auto byKey = [](const Obstacle& a, const Obstacle& b) { return a.key < b.key; };
    std::sort(out.fromLaunch.begin(), out.fromLaunch.end(), byKey);
    std::sort(out.byHeight.begin(), out.byHeight.end(), byKey);
    return out;
}

ShotPlanner::Landing ShotPlanner::Trace(glm::vec2 direction) const { return Trace(direction, nullptr); }

ShotPlanner::Landing ShotPlanner::Trace(glm::vec2 direction, const Obstacles* obstacles) const {
    Landing landing;
    const float length = glm::length(direction);
    if (length <= 0.00001f) return landing;
    glm::vec2 velocity = direction / length * world.speed;  // in the world
    glm::vec2 pos = world.launch;                           // in the grid's frame
    for (int bounce = 0; bounce <= kMaxBounces; ++bounce) {
        // Seen from the grid, the shot moves at its own velocity less the grid's drift.
        const glm::vec2 relative = velocity - world.drift;
        const float speed = glm::length(relative);
        if (speed <= 0.00001f) return landing;
        const glm::vec2 u = relative / speed;

        float edge = kNone;
        bool side = true;
        if (u.x > 1e-6f) edge = (world.rightEdge - world.radius - pos.x) / u.x;
        if (u.x < -1e-6f) edge = (world.leftEdge + world.radius - pos.x) / u.x;
        if (u.y > 1e-6f) {
            const float top = (world.topEdge - world.radius - pos.y) / u.y;
            if (top < edge) {
                edge = top;
                side = false;
            }
        }
        if (edge < 1e-4f) edge = 1e-4f;  // already touching: rebound at once

        // A unit's touch is at least -b - R along (b the start's offset along the ray, R the summed radii):
        // one surely beyond the rebound point or the nearest touch so far is skipped before the root. The
        // least distance is the same in any order, so the answer is too.
        float hit = kNone;
        // The units in an order in which the least distance of a touch only grows: once one cannot
        // be touched before the rebound point or the nearest touch so far, none after it can (the
        // margins cover the rounding of both distances).
        const auto nearestFirst = [&](const Obstacle* from, const Obstacle* to, auto leastTouch) {
            for (const Obstacle* c = from; c != to; ++c) {
                if (leastTouch(*c) - 1e-2f > std::min(edge, hit)) break;
                if (-glm::dot(pos - c->centre, u) - c->radius > std::min(edge, hit) + 1e-3f) continue;
                hit = std::min(hit, RayCircle(pos, u, c->centre, c->radius));
            }
        };
        if (obstacles && !obstacles->fromLaunch.empty() && bounce == 0) {
            const std::vector<Obstacle>& list = obstacles->fromLaunch;
            nearestFirst(list.data(), list.data() + list.size(), [](const Obstacle& c) { return c.key; });
        } else if (obstacles && !obstacles->byHeight.empty() && u.y > 0.05f) {
            // Going up, a touch is no nearer than the climb to the circle's lowest point; a circle
            // wholly below the start is never touched (nor holds the start).
            const std::vector<Obstacle>& list = obstacles->byHeight;
            const float below = pos.y - 2.0f * obstacles->largest - 1e-2f;
            const Obstacle* from = std::lower_bound(list.data(), list.data() + list.size(), below,
                                                    [](const Obstacle& c, float y) { return c.key < y; });
            nearestFirst(from, list.data() + list.size(), [&](const Obstacle& c) { return (c.key - pos.y) / u.y; });
        } else {
            for (const ShotWorld::Circle& c : world.units) {
                const float r = world.radius + c.radius;
                if (-glm::dot(pos - c.centre, u) - r > std::min(edge, hit) + 1e-3f) continue;
                hit = std::min(hit, RayCircle(pos, u, c.centre, r));
            }
        }
        for (const ShotWorld::Box& b : world.gates) {
            const glm::vec2 grow(world.radius);
            hit = std::min(hit, RayBox(pos, u, b.min - grow, b.max + grow));
        }

        if (hit <= edge && hit < kNone) {
            landing.hit = true;
            landing.contact = pos + u * hit;
            landing.heading = u;
            landing.bounces = bounce;
            landing.cell = NearestEmptyCell(landing.contact);
            return landing;
        }
        if (edge == kNone) return landing;
        pos += u * edge;
        if (side) velocity.x = -velocity.x;
        else velocity.y = -velocity.y;
    }
    return landing;
}

ShotPlanner::ShotPlanner(const ShotWorld& world) : world(world) {
    constexpr int kMaxBuckets = 4096;
    glm::vec2 lo(kNone), hi(-kNone);
    int empty = 0;
    for (const ShotWorld::Cell& cell : world.cells) {
        if (cell.occupant >= 0) continue;
        if (!std::isfinite(cell.position.x) || !std::isfinite(cell.position.y)) return;
        lo = glm::min(lo, cell.position);
        hi = glm::max(hi, cell.position);
        ++empty;
    }
    if (empty == 0) return;
    const glm::vec2 span = (hi - lo) / kBucket;
    if (span.x >= kMaxBuckets || span.y >= kMaxBuckets) return;
    const int across = static_cast<int>(span.x) + 1;
    const int down = static_cast<int>(span.y) + 1;
    if (across * down > kMaxBuckets) return;
    bucketOrigin = lo;
    columns = across;
    rows = down;
    const auto bucketOf = [&](glm::vec2 p) {
        const int x = std::clamp(static_cast<int>((p.x - lo.x) / kBucket), 0, columns - 1);
        const int y = std::clamp(static_cast<int>((p.y - lo.y) / kBucket), 0, rows - 1);
        return y * columns + x;
    };
    bucketStart.assign(static_cast<size_t>(columns * rows) + 1, 0);
    for (const ShotWorld::Cell& cell : world.cells)
        if (cell.occupant < 0) ++bucketStart[static_cast<size_t>(bucketOf(cell.position)) + 1];
    for (size_t b = 1; b < bucketStart.size(); ++b) bucketStart[b] += bucketStart[b - 1];
    bucketCells.resize(static_cast<size_t>(empty));
    std::vector<int> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (int i = 0; i < static_cast<int>(world.cells.size()); ++i)
        if (world.cells[i].occupant < 0) bucketCells[static_cast<size_t>(fill[static_cast<size_t>(bucketOf(world.cells[i].position))]++)] = i;

    // The zones cover every cell and a margin: a flight stops next to a unit or the wall, by a cell.
    // Far from the origin the rounding of a point's place outgrows the zones' slack: no zones there.
    constexpr float kZoneFar = 1.0e3f;
    glm::vec2 zoneLo(kNone), zoneHi(-kNone);
    for (const ShotWorld::Cell& cell : world.cells) {
        if (!std::isfinite(cell.position.x) || !std::isfinite(cell.position.y)) continue;
        zoneLo = glm::min(zoneLo, cell.position);
        zoneHi = glm::max(zoneHi, cell.position);
    }
    zoneLo -= kZoneMargin;
    zoneHi += kZoneMargin;
    if (!(glm::all(glm::lessThan(glm::abs(zoneLo), glm::vec2(kZoneFar))) &&
          glm::all(glm::lessThan(glm::abs(zoneHi), glm::vec2(kZoneFar)))))
        return;
    const glm::vec2 zoneSpan = (zoneHi - zoneLo) / kZone;
    const int zonesAcross = static_cast<int>(zoneSpan.x) + 1;
    const int zonesDown = static_cast<int>(zoneSpan.y) + 1;
    if (zonesAcross * zonesDown > 4 * kMaxBuckets) return;
    zoneOrigin = zoneLo;
    zoneColumns = zonesAcross;
    zoneRows = zonesDown;
    zoneLists.assign(static_cast<size_t>(zoneColumns * zoneRows), {-1, -1});
}

void ShotPlanner::ListNearby(size_t zone) const {
    // The zone a little wider than its square, for the rounding of a point's place on the way to
    // it, of a cell's on the way to its bucket and of the distances below.
    constexpr float kSlack = 1e-2f;
    const glm::vec2 square(static_cast<float>(zone % static_cast<size_t>(zoneColumns)),
                           static_cast<float>(zone / static_cast<size_t>(zoneColumns)));
    const glm::vec2 lo = zoneOrigin + square * kZone - kSlack;
    const glm::vec2 hi = lo + (kZone + 2.0f * kSlack);
    // The empty cells in the buckets that overlap a box.
    const auto inBuckets = [&](glm::vec2 from, glm::vec2 to, auto&& visit) {
        const glm::vec2 a = (from - bucketOrigin) / kBucket;
        const glm::vec2 b = (to - bucketOrigin) / kBucket;
        const int x0 = std::max(static_cast<int>(std::floor(a.x)), 0), x1 = std::min(static_cast<int>(std::floor(b.x)), columns - 1);
        const int y0 = std::max(static_cast<int>(std::floor(a.y)), 0), y1 = std::min(static_cast<int>(std::floor(b.y)), rows - 1);
        for (int by = y0; by <= y1; ++by)
            for (int bx = x0; bx <= x1; ++bx) {
                const size_t bucket = static_cast<size_t>(by * columns + bx);
                for (int k = bucketStart[bucket]; k < bucketStart[bucket + 1]; ++k) visit(bucketCells[static_cast<size_t>(k)]);
            }
    };
    // Every point of the zone has an empty cell within `reach` (of those close by; of all when
    // none is), so its nearest is no farther.
    float reach = kNone;
    const auto farthest = [&](int i) {
        const glm::vec2 p = world.cells[static_cast<size_t>(i)].position;
        const glm::vec2 far = glm::max(glm::abs(p - lo), glm::abs(p - hi));
        reach = std::min(reach, glm::dot(far, far));
    };
    inBuckets(lo - 0.5f * kBucket, hi + 0.5f * kBucket, farthest);
    if (reach == kNone)
        for (const int i : bucketCells) farthest(i);
    const float limit = std::sqrt(reach) + kSlack;
    const int first = static_cast<int>(zoneCells.size());
    inBuckets(lo - limit - kSlack, hi + limit + kSlack, [&](int i) {
        const glm::vec2 p = world.cells[static_cast<size_t>(i)].position;
        const glm::vec2 gap = glm::max(glm::max(lo - p, p - hi), glm::vec2(0.0f));
        if (glm::dot(gap, gap) <= limit * limit) zoneCells.push_back({p, i});
    });
    zoneLists[zone] = {first, static_cast<int>(zoneCells.size())};
}

int ShotPlanner::NearestEmptyCellScanned(glm::vec2 point) const {
    int best = -1;
    float bestDistance = kNone;
    for (int i = 0; i < static_cast<int>(world.cells.size()); ++i) {
        const ShotWorld::Cell& cell = world.cells[i];
        if (cell.occupant >= 0) continue;
        const glm::vec2 d = cell.position - point;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int ShotPlanner::NearestEmptyCell(glm::vec2 point) const {
    if (zoneColumns > 0) {
        const glm::vec2 at = (point - zoneOrigin) / kZone;
        // False for NaN too.
        if (at.x >= 0.0f && at.y >= 0.0f && at.x < static_cast<float>(zoneColumns) && at.y < static_cast<float>(zoneRows)) {
            const size_t zone = static_cast<size_t>(static_cast<int>(at.y)) * static_cast<size_t>(zoneColumns) +
                                static_cast<size_t>(static_cast<int>(at.x));
            if (zoneLists[zone].first < 0) ListNearby(zone);
            // The zone's list holds the nearest; the first listed wins a tie, as in the scan.
            int best = -1;
            float bestDistance = kNone;
            for (int k = zoneLists[zone].first; k < zoneLists[zone].second; ++k) {
                const Nearby& c = zoneCells[static_cast<size_t>(k)];
                const glm::vec2 d = c.position - point;
                const float distance = glm::dot(d, d);
                if (distance < bestDistance || (distance == bestDistance && c.cell < best)) {
                    bestDistance = distance;
                    best = c.cell;
                }
            }
            return best;
        }
    }
    return NearestEmptyCellByRings(point);
}

int ShotPlanner::NearestEmptyCellByRings(glm::vec2 point) const {
    if (columns == 0) return NearestEmptyCellScanned(point);
    const glm::vec2 at = (point - bucketOrigin) / kBucket;
    constexpr float kFar = 1.0e4f;  // also false for NaN
    if (!(std::fabs(at.x) < kFar && std::fabs(at.y) < kFar)) return NearestEmptyCellScanned(point);
    const int px = static_cast<int>(std::floor(at.x));
    const int py = static_cast<int>(std::floor(at.y));
    const int lastRing = std::max(std::max(std::abs(px), std::abs(px - (columns - 1))),
                                  std::max(std::abs(py), std::abs(py - (rows - 1))));
    // The same answer as looking at every cell in list order: the least distance, then the first
    // listed. Rings of buckets around the point's go outward until no cell farther out can be as
    // near (a cell k rings out is more than k - 1 buckets away; the margin covers the rounding).
    int best = -1;
    float bestDistance = kNone;
    const auto look = [&](int bx, int by) {
        const size_t b = static_cast<size_t>(by * columns + bx);
        for (int k = bucketStart[b]; k < bucketStart[b + 1]; ++k) {
            const int i = bucketCells[static_cast<size_t>(k)];
            const glm::vec2 d = world.cells[static_cast<size_t>(i)].position - point;
            const float distance = glm::dot(d, d);
            if (distance < bestDistance || (distance == bestDistance && i < best)) {
                bestDistance = distance;
                best = i;
            }
        }
    };
    for (int ring = 0; ring <= lastRing; ++ring) {
        const float reach = static_cast<float>(ring - 1) * kBucket - 1e-3f;
        if (best >= 0 && reach > 0.0f && bestDistance < reach * reach * 0.999f) break;
        const int y0 = std::max(py - ring, 0), y1 = std::min(py + ring, rows - 1);
        const int x0 = std::max(px - ring, 0), x1 = std::min(px + ring, columns - 1);
        for (int by = y0; by <= y1; ++by) {
            if (by == py - ring || by == py + ring) {
                for (int bx = x0; bx <= x1; ++bx) look(bx, by);
            } else {
                if (px - ring >= 0 && px - ring < columns) look(px - ring, by);
                if (ring > 0 && px + ring >= 0 && px + ring < columns) look(px + ring, by);
            }
        }
    }
    return best;
}

bool ShotPlanner::IsStable(glm::vec2 direction, const Landing& landing) const { return IsStable(direction, landing, nullptr); }

bool ShotPlanner::IsStable(glm::vec2 direction, const Landing& landing, const Obstacles* obstacles) const {
    if (!landing.hit || landing.cell < 0) return false;
    // The physics notices a touch up to one step late, a little deeper along the path.
    for (float late : {0.12f, 0.24f})
        if (NearestEmptyCell(landing.contact + landing.heading * late) != landing.cell) return false;
    // The aim is a pointer position, and rebounds are worked out from the last frame's velocity.
    for (float degrees : {-0.6f, 0.6f}) {
        const Landing near = Trace(Rotate(direction, degrees), obstacles);
        if (!near.hit || near.cell != landing.cell) return false;
    }
    return true;
}

int ShotPlanner::LikeNeighbours(int cell, const ShotUnit& unit) const {
    const int count = static_cast<int>(world.cells.size());
    if (cell < 0 || cell >= count) return 0;
    std::vector<char> seen(world.cells.size(), 0);
    std::vector<int> open{cell};
    seen[cell] = 1;
    int like = 0;
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (int n : world.cells[at].neighbours) {
            if (n < 0 || n >= count || seen[n]) continue;
            seen[n] = 1;
            const int o = world.cells[n].occupant;
            if (o < 0) continue;
            const ShotWorld::Occupant& other = world.occupants[o];
            if (!other.isPlayer || !other.settled || other.kind != unit.kind || other.level != unit.level) continue;
            ++like;
            open.push_back(n);
        }
    }
    return like;
}

float ShotPlanner::Score(int cell, const ShotUnit& unit, bool* merge) const { return Score(cell, unit, merge, WorstThreat()); }

const ShotWorld::Cell* ShotPlanner::WorstThreat() const {
    // The settled enemy the reader ranked highest.
    const ShotWorld::Cell* threat = nullptr;
    float worst = -kNone;
    for (const ShotWorld::Cell& c : world.cells) {
        if (c.occupant < 0) continue;
        const ShotWorld::Occupant& o = world.occupants[c.occupant];
        if (o.isPlayer || !o.settled || o.threat <= worst) continue;
        worst = o.threat;
        threat = &c;
    }
    return threat;
}

float ShotPlanner::Score(int cell, const ShotUnit& unit, bool* merge, const ShotWorld::Cell* threat) const {
    if (merge) *merge = false;
    if (cell < 0 || cell >= static_cast<int>(world.cells.size())) return -kNone;
    const ShotWorld::Cell& here = world.cells[cell];
    float score = 0.0f;
    if (unit.canMerge) {
        const int like = LikeNeighbours(cell, unit);
        if (like >= 2) {
            score += 1000.0f;
            if (merge) *merge = true;
        } else if (like == 1) {
            score += 150.0f;
        }
    }

    if (threat) score += 400.0f / (1.0f + glm::length(threat->position - here.position));

    for (int n : here.neighbours) {
        if (n < 0 || n >= static_cast<int>(world.cells.size())) continue;
        const int o = world.cells[n].occupant;
        if (o >= 0 && !world.occupants[o].isPlayer) score += 30.0f;
    }
    return score;
}

ShotPlanner::Shot ShotPlanner::Plan(const ShotUnit& unit) const {
    Fan fan;
    return Plan(unit, fan);
}

ShotPlanner::Shot ShotPlanner::Plan(const ShotUnit& unit, Fan& fan) const {
    const Obstacles obstacles = Prepare();
    if (fan.landings.empty()) {
        for (float angle = -kMaxAngle; angle <= kMaxAngle + 1e-3f; angle += kAngleStep) {
            const glm::vec2 direction = DirectionAt(angle);
            fan.directions.push_back(direction);
            fan.landings.push_back(Trace(direction, &obstacles));
        }
        fan.stable.assign(fan.landings.size(), -1);
    }
    const ShotWorld::Cell* threat = WorstThreat();
    std::vector<float> cellScore(world.cells.size(), std::numeric_limits<float>::quiet_NaN());
    std::vector<char> cellMerge(world.cells.size(), 0);
    std::vector<float> totals(fan.landings.size(), -kNone);  // -infinity where nothing lands
    bool unordered = false;  // a total that is not a number
    size_t i = 0;
    for (float angle = -kMaxAngle; angle <= kMaxAngle + 1e-3f; angle += kAngleStep, ++i) {
        const Landing& landing = fan.landings[i];
        if (!landing.hit || landing.cell < 0) continue;
        if (std::isnan(cellScore[landing.cell])) {
            bool merge = false;
            cellScore[landing.cell] = Score(landing.cell, unit, &merge, threat);
            cellMerge[landing.cell] = merge ? 1 : 0;
        }
        // Direct, near-vertical shots first among equals; an unsure landing only as a last resort.
        totals[i] = cellScore[landing.cell] - 2.0f * landing.bounces - 0.01f * std::fabs(angle);
        if (std::isnan(totals[i])) unordered = true;
    }
    const auto shotAt = [&](size_t at) {
        Shot shot;
        const Landing& landing = fan.landings[at];
        shot.found = true;
        shot.direction = fan.directions[at];
        shot.cell = landing.cell;
        shot.score = cellScore[landing.cell];
        shot.merge = cellMerge[landing.cell] != 0;
        shot.bounces = landing.bounces;
        return shot;
    };
    const auto stable = [&](size_t at) {
        if (fan.stable[at] < 0) fan.stable[at] = IsStable(fan.directions[at], fan.landings[at], &obstacles) ? 1 : 0;
        return fan.stable[at] != 0;
    };

    // The best shot is the first of the highest totals, an unsure landing's lowered by 10000. Taken
    // highest first (the first listed of equals), the first sure landing is that shot when every
    // unsure one taken before it stays below it once lowered, as those not taken then do; only
    // those taken are asked whether they are sure. Otherwise the fan is gone through in order.
    if (!unordered) {
        constexpr int kTries = 16;
        std::vector<char> taken(totals.size(), 0);
        std::vector<size_t> unsure;
        for (int tries = 0; tries < kTries; ++tries) {
            size_t top = totals.size();
            for (size_t k = 0; k < totals.size(); ++k)
                if (!taken[k] && totals[k] > -kNone && (top == totals.size() || totals[k] > totals[top])) top = k;
            if (top == totals.size()) break;
            taken[top] = 1;
            if (!stable(top)) {
                unsure.push_back(top);
                continue;
            }
            const float sure = totals[top];
            bool holds = sure - 10000.0f < sure;
            for (const size_t u : unsure) holds = holds && totals[u] - 10000.0f < sure;
            if (holds) return shotAt(top);
            break;
        }
    }
    Shot best;
    float bestTotal = -kNone;
    for (size_t k = 0; k < totals.size(); ++k) {
        if (!fan.landings[k].hit || fan.landings[k].cell < 0) continue;
        float total = totals[k];
        if (total <= bestTotal) continue;
        if (!stable(k)) total -= 10000.0f;
        if (total <= bestTotal) continue;
        bestTotal = total;
        best = shotAt(k);
    }
    return best;
}

}  // namespace game
