#include "games/roadtiles/one_road.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/scene.h"
#include "engine/fx/shape.h"
#include "games/roadtiles/move_truck_petnashki.h"
#include "games/roadtiles/road_rotation.h"
#include "games/roadtiles/route_check.h"

namespace mh {

namespace {

using Cell = std::pair<int, int>;  // column (x), row (z) of the tile grid

// Edges in world directions, as bits of a tile's exits.
constexpr std::array<Cell, 4> kEdges = {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};  // north, east, south, west
constexpr int opposite(int edge) { return (edge + 2) % 4; }
constexpr float kEdgeSample = 0.9f;  // how far towards an edge a road must reach, of the half tile

struct Tile {
    SceneObject* object = nullptr;
    unsigned exits = 0;
};

struct Grid {
    Vec3 origin;
    float pitch = 0;
    std::map<Cell, Tile> tiles;

    Cell cellOf(Vec3 p) const {
        return {static_cast<int>(std::lround((p.x - origin.x) / pitch)),
                static_cast<int>(std::lround((p.z - origin.z) / pitch))};
    }
    Vec3 centreOf(Cell c) const { return origin + Vec3{c.first * pitch, 0, c.second * pitch}; }
};

bool isRoadPiece(const SceneObject& o) {
    return o.name() == kRoadPieceName || o.name() == kDecoyRoadPieceName;
}

// Whether a road piece below `o` covers the point, seen from above.
bool roadCovers(const SceneObject& o, float x, float z) {
    if (isRoadPiece(o))
        if (const Shape* s = o.getComponent<Shape>(); s && s->kind == ShapeKind::Box) {
            const Vec3 local = o.transform().inverseTransformPoint({x, o.transform().position().y, z});
            if (std::abs(local.x) <= s->size.x * 0.5f && std::abs(local.z) <= s->size.z * 0.5f) return true;
        }
    for (const SceneObject* child : o.transform().children())
        if (roadCovers(*child, x, z)) return true;
    return false;
}

unsigned exitsOf(const SceneObject& tile, float pitch) {
    const Vec3 c = tile.transform().position();
    const float reach = pitch * 0.5f * kEdgeSample;
    unsigned exits = 0;
    for (int e = 0; e < 4; ++e)
        if (roadCovers(tile, c.x + kEdges[e].first * reach, c.z + kEdges[e].second * reach)) exits |= 1u << e;
    return exits;
}

// The tiles on a grid whose pitch is the nearest distance between two tiles.
std::optional<Grid> gridOf(Scene& scene) {
    std::vector<SceneObject*> objects;
    scene.forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.getComponent<RoadTile>()) objects.push_back(&o);
    });
    Grid grid;
    grid.pitch = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (std::size_t j = i + 1; j < objects.size(); ++j)
            grid.pitch = std::min(grid.pitch,
                                  distance(objects[i]->transform().position(), objects[j]->transform().position()));
    if (objects.size() < 2 || grid.pitch <= 0) return std::nullopt;  // one tile joins one way only
    grid.origin = objects.front()->transform().position();
    for (SceneObject* o : objects) grid.tiles[grid.cellOf(o->transform().position())] = {o, exitsOf(*o, grid.pitch)};
    return grid;
}

// Whether some turn of a tile with these exits joins edges a and b: a tile's
// road joins all its arms, and a turn keeps how its arms stand to each other.
bool joins(unsigned exits, int a, int b) {
    const int arms = std::popcount(exits);
    if (arms > 2) return true;
    if (arms < 2) return false;
    const bool straight = exits == 0b0101u || exits == 0b1010u;
    return straight == (opposite(a) == b);
}

// The edge of `cell` that faces the point.
int edgeTowards(const Grid& grid, Cell cell, Vec3 p) {
    const Vec3 d = p - grid.centreOf(cell);
    if (std::abs(d.x) > std::abs(d.z)) return d.x > 0 ? 1 : 3;
    return d.z > 0 ? 0 : 2;
}

struct Route {
    std::vector<Cell> cells;
    int entry = 0, exit = 0;  // the first tile's edge from the depot, the last one's to the flag
};

// The tiles the truck's markers pass, in driving order.
std::optional<Route> routeOf(Scene& scene, const Grid& grid) {
    MoveTruckPetnashki* truck = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (!truck && o.activeInHierarchy()) truck = o.getComponent<MoveTruckPetnashki>();
    });
    if (!truck) return std::nullopt;
    std::vector<Vec3> chain{truck->transform().position()};
    for (const Ref<SceneObject>& w : truck->waypoints())
        if (w) chain.push_back(w->transform().position());
    Route route;
    std::optional<Vec3> before, after;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Cell c = grid.cellOf(chain[i]);
        const bool onTile = grid.tiles.count(c) && std::abs(chain[i].x - grid.centreOf(c).x) <= grid.pitch / 2 &&
                            std::abs(chain[i].z - grid.centreOf(c).z) <= grid.pitch / 2;
        if (!onTile) {
            if (route.cells.empty()) before = chain[i];
            else if (!after) after = chain[i];
            continue;
        }
        if (route.cells.empty() || route.cells.back() != c) route.cells.push_back(c);
    }
    if (route.cells.empty() || !before || !after) return std::nullopt;
    route.entry = edgeTowards(grid, route.cells.front(), *before);
    route.exit = edgeTowards(grid, route.cells.back(), *after);
    return route;
}

}  // namespace

std::vector<std::string> findSecondRoad(Scene& scene) {
    const std::optional<Grid> grid = gridOf(scene);
    if (!grid) return {};
    const std::optional<Route> route = routeOf(scene, *grid);
    if (!route) return {};
    const Cell goal = route->cells.back();
    std::vector<Cell> path{route->cells.front()};
    std::map<Cell, bool> seen{{path.front(), true}};

    // Whether the last tile can still be reached past the tiles taken: a
    // bound that cuts the walk short, ignoring how the tiles turn.
    auto canReach = [&](Cell from) {
        std::vector<Cell> todo{from};
        std::map<Cell, bool> met{{from, true}};
        while (!todo.empty()) {
            const Cell c = todo.back();
            todo.pop_back();
            if (c == goal) return true;
            for (const Cell& e : kEdges) {
                const Cell n{c.first + e.first, c.second + e.second};
                if (grid->tiles.count(n) && !seen.count(n) && !met.count(n)) {
                    met[n] = true;
                    todo.push_back(n);
                }
            }
        }
        return false;
    };
    std::function<bool(Cell, int)> walk = [&](Cell cell, int entry) {
        const unsigned exits = grid->tiles.at(cell).exits;
        for (int e = 0; e < 4; ++e) {
            if (e == entry || !joins(exits, entry, e)) continue;
            if (cell == goal) {  // a road ends here, into the flag
                if (e == route->exit && path != route->cells) return true;
                continue;
            }
            const Cell next{cell.first + kEdges[e].first, cell.second + kEdges[e].second};
            if (!grid->tiles.count(next) || seen.count(next) || !canReach(next)) continue;
            path.push_back(next);
            seen[next] = true;
            if (walk(next, opposite(e))) return true;
            path.pop_back();
            seen.erase(next);
        }
        return false;
    };
    if (!walk(path.front(), route->entry)) return {};
    std::vector<std::string> names;
    for (const Cell& c : path) names.push_back(grid->tiles.at(c).object->name());
    return names;
}

}  // namespace mh
