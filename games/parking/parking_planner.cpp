/*
 * Turns the lot into a grid of open, blocked and truck cells, then searches for an order of the
 * trucks in which each gets a path to its spot. For every truck a fresh obstacle map is built from
 * the grid and the trucks planned before it, and widened by the turning clearance. A* finds a way
 * over the remaining cells, which is then straightened and cut into pointer steps. If one truck
 * has no path, the whole order is dropped and the next one tried.
 */
#include "games/parking/parking_planner.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace mh {

namespace {

// Both codes are negative, so 0 and up are free for truck indexes.
constexpr int kBlocked = -2;
constexpr int kOpen = -1;
constexpr float kTruckHalfWidth = 1.0f;
constexpr float kTruckHalfLength = 2.0f;
constexpr float kPathWidth = 2.0f;  // sync: the others' paths, widened by this much
// Distances from the spot at which the straight final stretch may begin, tried longest first.
constexpr float kEntryLengths[] = {3.0f, 2.0f, 1.0f};

// Cells a planned truck may not have its centre on.
struct Safety {
    // Obstacles go into `blocked`, spread() widens them into `unsafe`, and the queries read only
    // `unsafe`. So all blocking must be done before spread(), or it has no effect. The grid is
    // held by reference and must outlive this object.
    const ParkingGrid& grid;
    std::vector<char> blocked;  // an obstacle covers the cell
    std::vector<char> unsafe;   // within the clearance of an obstacle

    explicit Safety(const ParkingGrid& g) : grid(g), blocked(g.kind.size(), 0), unsafe(g.kind.size(), 0) {}

    void block(int i) { blocked[static_cast<std::size_t>(i)] = 1; }
    // Every cell within `r` of p.
    template <class F>
    void around(Vec2 p, float r, F&& f) const {
        // For r = 2.5 and cells of 0.5 this is 5 + 1 cells. The extra one makes up for p being
        // rounded to its nearest cell.
        const int reach = static_cast<int>(std::ceil(r / grid.cell)) + 1;
        int cx = 0, cz = 0;
        // The result is ignored on purpose: a point off the grid still gets cell numbers, and the
        // loops clamp them.
        grid.cellOf(p, cx, cz);
        for (int iz = std::max(0, cz - reach); iz <= std::min(grid.nz - 1, cz + reach); ++iz)
            for (int ix = std::max(0, cx - reach); ix <= std::min(grid.nx - 1, cx + reach); ++ix)
                if (distance(grid.centre(ix, iz), p) <= r) f(grid.index(ix, iz));
    }
    void blockDisc(Vec2 p, float r) {
        around(p, r, [this](int i) { block(i); });
    }
    // A parked truck: its box along `heading`.
    void blockTruck(Vec2 p, Vec2 heading) {
        // At right angles to the heading. Both must be unit vectors for the dot products below to
        // be distances along and across the truck.
        const Vec2 side{heading.y, -heading.x};
        // A radius of 2.5 takes in the box's corners, which lie about 2.24 from its centre.
        around(p, kTruckHalfLength + 0.5f, [&](int i) {
            const Vec2 d = grid.centre(i % grid.nx, i / grid.nx) - p;
            if (std::abs(dot(d, heading)) <= kTruckHalfLength && std::abs(dot(d, side)) <= kTruckHalfWidth) block(i);
        });
    }
    void spread() {
        for (std::size_t i = 0; i < blocked.size(); ++i)
            if (blocked[i])
                around(grid.centre(static_cast<int>(i) % grid.nx, static_cast<int>(i) / grid.nx), kTurnClearance,
                       [this](int j) { unsafe[static_cast<std::size_t>(j)] = 1; });
    }
    bool safe(int i) const { return !unsafe[static_cast<std::size_t>(i)]; }
    bool safeAt(Vec2 p) const {
        int ix = 0, iz = 0;
        // A point off the grid is unsafe, and the test order keeps its index from being used.
        return grid.cellOf(p, ix, iz) && safe(grid.index(ix, iz));
    }
    bool lineSafe(Vec2 a, Vec2 b) const {
        const float d = distance(a, b);
        // Samples every half cell. The steps rarely end exactly on b, so b is tested separately: a
        // length of 1.1 is sampled up to 1.0, then at its end.
        for (float s = 0; s <= d; s += grid.cell * 0.5f)
            if (!safeAt(lerp(a, b, s / d))) return false;
        return safeAt(b);
    }
};

// A* over the 8-connected grid; the start cell is always allowed (the truck stands there).
bool aStar(const Safety& s, int start, int goal, std::vector<int>& out) {
    const ParkingGrid& g = s.grid;
    std::vector<float> cost(g.kind.size(), 1e30f);
    std::vector<int> from(g.kind.size(), -1);
    using Entry = std::pair<float, int>;
    // `greater` puts the smallest estimate on top. A cell is pushed again when a cheaper way to it
    // turns up; the older entry stays and does no harm, as costs are read from the array.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const Vec2 goalAt = g.centre(goal % g.nx, goal / g.nx);
    cost[static_cast<std::size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const int at = open.top().second;
        open.pop();
        // The estimate is the straight distance to the goal, which, rounding aside, is no longer
        // than the way over the grid, so the goal's cost is settled once it comes up.
        if (at == goal) break;
        const int ax = at % g.nx, az = at / g.nx;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int bx = ax + dx, bz = az + dz;
                if ((dx == 0 && dz == 0) || bx < 0 || bz < 0 || bx >= g.nx || bz >= g.nz) continue;
                const int b = g.index(bx, bz);
                // Only cells being entered are tested, which lets a truck leave a start cell that
                // lies within the clearance. The goal does have to be safe.
                if (!s.safe(b)) continue;
                const float c = cost[static_cast<std::size_t>(at)] + (dx && dz ? 1.4142f : 1.0f) * g.cell;
                if (c >= cost[static_cast<std::size_t>(b)]) continue;
                cost[static_cast<std::size_t>(b)] = c;
                from[static_cast<std::size_t>(b)] = at;
                open.push({c + distance(g.centre(bx, bz), goalAt), b});
            }
    }
    // A goal without a predecessor was not reached, unless it is the start itself, which gives a
    // path of one cell.
    if (from[static_cast<std::size_t>(goal)] < 0 && goal != start) return false;
    out.clear();
    // Walks back from the goal. The start keeps -1, since no way to it costs less than 0, and that
    // ends the walk.
    for (int at = goal; at != -1; at = from[static_cast<std::size_t>(at)]) out.push_back(at);
    std::reverse(out.begin(), out.end());
    return true;
}

// Straightens the grid path where the straight line stays safe, then spaces
// points kPointerStep apart for the pointer.
std::vector<Vec2> smooth(const Safety& s, const std::vector<Vec2>& raw) {
    // From each kept point the farthest one in a safe straight line is taken. The direct neighbour
    // is accepted untested, so the loop advances even from an unsafe start. `raw` must not be
    // empty.
    std::vector<Vec2> corners{raw.front()};
    for (std::size_t i = 0; i + 1 < raw.size();) {
        std::size_t j = raw.size() - 1;
        while (j > i + 1 && !s.lineSafe(raw[i], raw[j])) --j;
        corners.push_back(raw[j]);
        i = j;
    }
    std::vector<Vec2> out{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vec2 a = corners[i - 1], b = corners[i];
        const float d = distance(a, b);
        // Rounding up keeps the gaps within the step: 1.2 units make 3 gaps of 0.4. At least one
        // gap is made, so every corner ends up in the output.
        const int n = std::max(1, static_cast<int>(std::ceil(d / kPointerStep)));
        for (int k = 1; k <= n; ++k) out.push_back(lerp(a, b, static_cast<float>(k) / n));
    }
    return out;
}

bool planVia(const Safety& s, const ParkingTruckInfo& t, Vec2 entry, std::vector<Vec2>& out) {
    const ParkingGrid& grid = s.grid;
    int sx = 0, sz = 0, gx = 0, gz = 0;
    if (!grid.cellOf(t.start, sx, sz) || !grid.cellOf(entry, gx, gz)) return false;
    std::vector<int> cells;
    if (!aStar(s, grid.index(sx, sz), grid.index(gx, gz), cells)) return false;
    // The truck's true position and the entry point stand in for the first and last cell centres,
    // which may be off by up to half a cell on each axis.
    std::vector<Vec2> raw{t.start};
    for (std::size_t i = 1; i + 1 < cells.size(); ++i)
        raw.push_back(grid.centre(cells[i] % grid.nx, cells[i] / grid.nx));
    raw.push_back(entry);
    out = smooth(s, raw);
    // Smoothed apart from the rest so that the entry stays a corner. In one run the path could cut
    // across to the spot at a slant. The first point is left out below because it is the entry
    // again.
    const std::vector<Vec2> last = smooth(s, {entry, t.spot});
    out.insert(out.end(), last.begin() + 1, last.end());
    return true;
}

bool planOne(const ParkingGrid& grid, const std::vector<ParkingTruckInfo>& trucks, bool sync,
             const std::vector<int>& done, int k, const ParkingPlan& plan, std::vector<Vec2>& out) {
    Safety s(grid);
    for (std::size_t i = 0; i < grid.kind.size(); ++i) {
        const int kind = grid.kind[i];
        // Without sync, a truck planned earlier has left its start by the time this one drives.
        // With sync, the starts of all the others stay blocked.
        const bool movedAway = kind >= 0 && !sync && std::find(done.begin(), done.end(), kind) != done.end();
        if (kind == kBlocked || (kind >= 0 && kind != k && !movedAway)) s.block(static_cast<int>(i));
    }
    for (int j : done) {
        const auto& path = plan.paths[static_cast<std::size_t>(j)];
        if (!sync) {
            s.blockTruck(trucks[static_cast<std::size_t>(j)].spot, trucks[static_cast<std::size_t>(j)].spotAxis);
            continue;
        }
        // The discs are widened again by spread(), so this truck's centre keeps up to 2 + 2.5 =
        // 4.5 units from the other path.
        for (Vec2 p : path) s.blockDisc(p, kPathWidth);
    }
    if (sync)
        for (std::size_t j = 0; j < trucks.size(); ++j)
            if (static_cast<int>(j) != k) s.blockDisc(trucks[j].spot, kTruckHalfLength);
    s.spread();
    const ParkingTruckInfo& t = trucks[static_cast<std::size_t>(k)];
    // The last stretch runs straight along the spot, so the truck stands
    // square in it and leaves its neighbours' lanes free.
    for (float length : kEntryLengths)
        for (float side : {-1.0f, 1.0f}) {
            // For a spot at (10, 5) with axis (0, 1) the entries are (10, 2), (10, 8), then (10,
            // 3), (10, 7), then (10, 4), (10, 6). The first that works is taken, even if another
            // would give a shorter path.
            const Vec2 entry = t.spot + t.spotAxis * (side * length);
            if (!s.lineSafe(entry, t.spot)) continue;
            if (planVia(s, t, entry, out)) return true;
        }
    return false;
}

}  // namespace

bool ParkingGrid::cellOf(Vec2 p, int& ix, int& iz) const {
    // Rounds to the nearest centre, so a cell reaches half its size to each side. The numbers are
    // written even when the result is false, and around() uses them.
    ix = static_cast<int>(std::lround((p.x - origin.x) / cell));
    iz = static_cast<int>(std::lround((p.y - origin.y) / cell));
    return ix >= 0 && iz >= 0 && ix < nx && iz < nz;
}

ParkingGrid sampleLot(Vec2 lo, Vec2 hi, const std::vector<std::string>& truckNames, float cell) {
    ParkingGrid g;
    g.cell = cell;
    g.origin = {lo.x - cell, lo.y - cell};  // one ring off the lot, so its edge counts as blocked
    // A lot 20 wide with cells of 0.5 gets 40 + 3 = 43 columns, with centres from one cell before
    // the lot to one cell past it.
    g.nx = static_cast<int>(std::ceil((hi.x - lo.x) / cell)) + 3;
    g.nz = static_cast<int>(std::ceil((hi.y - lo.y) / cell)) + 3;
    // Everything starts blocked, so a cell whose ray hits nothing stays closed.
    g.kind.assign(static_cast<std::size_t>(g.nx * g.nz), kBlocked);
    const unsigned rays = kAllLayers & ~Layers::mask("Ignore Raycast");
    for (int iz = 0; iz < g.nz; ++iz)
        for (int ix = 0; ix < g.nx; ++ix) {
            const Vec2 c = g.centre(ix, iz);
            RaycastHit hit;
            if (!Physics::raycast({c.x, 60, c.y}, Vec3::down(), hit, 200, rays) || !hit.object) continue;
            int& kind = g.kind[static_cast<std::size_t>(g.index(ix, iz))];
            if (hit.object->compareTag("Truck")) {
                const auto it = std::find(truckNames.begin(), truckNames.end(), hit.object->name());
                // A truck that is not in the list has no index to store, so it becomes a fixed
                // obstacle.
                kind = it == truckNames.end() ? kBlocked : static_cast<int>(it - truckNames.begin());
            } else if (hit.object->compareTag("Barrier")) {
                kind = kBlocked;
            } else if (c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y) {
                kind = kOpen;
            }
        }
    return g;
}

bool planParking(const ParkingGrid& grid, const std::vector<ParkingTruckInfo>& trucks, bool sync, ParkingPlan& plan) {
    std::vector<int> order(trucks.size());
    // Starting from ascending order lets next_permutation go through every order: 24 for four
    // trucks. An empty list succeeds at once with an empty plan.
    std::iota(order.begin(), order.end(), 0);
    do {
        plan.order = order;
        // Sized before planning, as planOne fills one path through a reference while reading the
        // finished ones from the same plan.
        plan.paths.assign(trucks.size(), {});
        std::vector<int> done;
        bool ok = true;
        for (int k : order) {
            if (!planOne(grid, trucks, sync, done, k, plan, plan.paths[static_cast<std::size_t>(k)])) {
                ok = false;
                break;
            }
            done.push_back(k);
        }
        if (ok) return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

}  // namespace mh
