// The road-tile levels as `minihaul levels` plays them: idle turns no
// tile; naive taps tiles (or anywhere) at random; the expert is the
// road-tile bot. Nothing loses a level, but a second road is a dead end: a
// chain of tiles other than the route that can be turned to join depot and
// flag looks finished on screen and the truck never drives it. Random taps
// find such a chain only by luck, so the naive player's reach (every turn
// of every tile) is searched instead.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/fx/shape.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/roadtiles/road_rotation.h"
#include "games/roadtiles/roadtiles.h"
#include "games/roadtiles/roadtiles_bot.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kBound = 90;  // the longest drive and a round of taps

// Every tile a player can turn, route or not: they look alike.
std::vector<Vec2> tiles(Harness& h) {
    std::vector<Vec2> points;
    h.scene().forEachObject([&](SceneObject& o) {
        Vec2 at;
        if (o.activeInHierarchy() && o.getComponent<RoadTile>() && onScreen(o.transform().position(), at))
            points.push_back(at);
    });
    return points;
}

// Sides of a cell: north, east, south, west (+z, +x, -z, -x).
using Cell = std::pair<long, long>;  // twice the centre over the tile size: neighbours are 2 apart
constexpr std::array<Cell, 4> kSide{{{0, 2}, {2, 0}, {0, -2}, {-2, 0}}};

struct TileShape {
    std::string name;
    bool route = false;
    int exits = 0;      // sides its road reaches
    bool bend = false;  // two exits side by side
};

// Whether a road surface of `tile` (any box but its ground and dashes)
// covers the world point (x, z).
bool roadAt(const SceneObject& tile, Vec3 world) {
    for (const SceneObject* piece : tile.transform().children()) {
        const Shape* s = piece->getComponent<Shape>();
        if (!s || s->kind != ShapeKind::Box || piece->name() == "Ground" || piece->name() == "Mark") continue;
        const Vec3 local =
            piece->transform().inverseTransformPoint({world.x, piece->transform().position().y, world.z});
        if (std::abs(local.x) <= s->size.x * 0.5f && std::abs(local.z) <= s->size.z * 0.5f) return true;
    }
    return false;
}

// Whether a tile of this shape can be turned to join side a to side b.
bool joins(const TileShape& t, int a, int b) {
    if (a == b) return false;
    const bool opposite = (a + 2) % 4 == b;
    if (t.exits >= 3) return true;
    if (t.exits == 2) return t.bend != opposite;
    return false;
}

class SecondRoad {
public:
    explicit SecondRoad(Harness& h) {
        std::vector<SceneObject*> found;
        h.scene().forEachObject([&](SceneObject& o) {
            if (o.activeInHierarchy() && o.getComponent<RoadTile>()) found.push_back(&o);
        });
        // The tile size: the nearest two centres along a row or a column.
        for (const SceneObject* a : found)
            for (const SceneObject* b : found) {
                const Vec3 d = b->transform().position() - a->transform().position();
                const float along = std::abs(d.x) < 0.1f ? std::abs(d.z) : std::abs(d.z) < 0.1f ? std::abs(d.x) : 0;
                if (along > 0.1f && (size_ == 0 || along < size_)) size_ = along;
            }
        for (const SceneObject* o : found) {
            TileShape t{.name = o->name(), .route = o->getComponent<RoadTile>()->kind().counted};
            std::array<bool, 4> open{};
            for (int side = 0; side < 4; ++side) {
                // Just inside the edge, in the tile's own frame (it turns with its road).
                const float in = size_ / 4 - 1;
                const Vec3 edge{kSide[side].first * in, 0, kSide[side].second * in};
                open[side] = roadAt(*o, o->transform().transformPoint(edge));
                t.exits += open[side];
            }
            for (int side = 0; side < 4; ++side)
                t.bend = t.bend || (t.exits == 2 && open[side] && open[(side + 1) % 4]);
            if (t.route) ++routeTiles_;
            tiles_[cellOf(o->transform().position())] = t;
        }
        const SceneObject* depot = h.scene().findByName("Depot");
        const SceneObject* flag = h.scene().findByName("Flag");
        ready_ = size_ > 0 && depot && flag;
        if (ready_) depot_ = cellOf(depot->transform().position()), flag_ = cellOf(flag->transform().position());
    }

    // The names of a chain of tiles, other than the route, that can be
    // turned to join depot and flag; empty when there is none.
    std::vector<std::string> find() {
        if (!ready_) return {};
        for (int side = 0; side < 4; ++side) {
            const Cell first = step(depot_, side);
            if (tiles_.count(first) && walk(first, (side + 2) % 4)) return names();
        }
        return {};
    }

private:
    Cell cellOf(Vec3 p) const { return {std::lround(2 * p.x / size_), std::lround(2 * p.z / size_)}; }
    static Cell step(Cell c, int side) { return {c.first + kSide[side].first, c.second + kSide[side].second}; }

    // Depth first over simple chains entering `cell` from side `from`.
    bool walk(Cell cell, int from) {
        if (++visits_ > kMostVisits) return false;
        const TileShape& t = tiles_[cell];
        path_.push_back(cell);
        for (int to = 0; to < 4; ++to) {
            if (!joins(t, from, to)) continue;
            const Cell next = step(cell, to);
            if (next == flag_ && !isRoute()) return true;
            if (!tiles_.count(next) || std::find(path_.begin(), path_.end(), next) != path_.end()) continue;
            if (walk(next, (to + 2) % 4)) return true;
        }
        path_.pop_back();
        return false;
    }

    // The designed route: every route tile and nothing else.
    bool isRoute() const {
        int route = 0;
        for (const Cell& c : path_) {
            if (!tiles_.at(c).route) return false;
            ++route;
        }
        return route == routeTiles_;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Cell& c : path_) out.push_back(tiles_.at(c).name + (tiles_.at(c).route ? "" : " (off the route)"));
        return out;
    }

    static constexpr long kMostVisits = 200000;  // the largest grid is 5 by 6
    std::map<Cell, TileShape> tiles_;
    Cell depot_, flag_;
    float size_ = 0;
    int routeTiles_ = 0;
    bool ready_ = false;
    long visits_ = 0;
    std::vector<Cell> path_;
};

std::string secondRoad(Harness& h) {
    const std::vector<std::string> chain = SecondRoad(h).find();
    if (chain.empty()) return {};
    std::string text = "a second road joins depot and flag through";
    for (const std::string& n : chain) text += " " + n;
    return text + ": turned so, it looks finished and nothing drives it";
}

LevelRun playRoadTiles(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = std::string(kRoadTilesScene),
                               .levelKey = std::string(keys::Game4Petnashki),
                               .hand = NaiveHand::Taps,
                               .bound = kBound,
                               .targets = tiles,
                               .deadEnd = secondRoad};
        return playLevelAs(h, scene, player, level, seed);
    }
    const RoadTilesBotLevel r = playRoadTilesLevel(h, level);
    return {.decided = r.won, .won = r.won, .actions = r.taps, .seconds = r.seconds, .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(roadtiles) {
    registry.addLevels("roadtiles", {.name = "roadtiles",
                                     .first = 1,
                                     .last = kRoadTilesLastLevel,
                                     .canLose = false,
                                     .bound = kBound,
                                     .curve = LevelCurve::ExpertTime,
                                     .play = playRoadTiles});
}

}  // namespace mh
