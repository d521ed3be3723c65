// The shipped truck levels: the content check over the real files and over
// broken ones, and every level laid out so a finger can play it.
#include <algorithm>

#include "engine/core/camera.h"
#include "engine/fx/shape.h"
#include "engine/fx/sprite.h"
#include "engine/model/model.h"
#include "engine/model/model_asset.h"
#include "engine/physics/physics.h"
#include "games/assembly/assembly.h"
#include "games/assembly/game_manager_game1.h"
#include "games/assembly/game_manager_game2.h"
#include "tests/assembly/assembly_fixture.h"

namespace mh::test {
namespace {

// Runs the level check twice, over the shipped content where it expects no errors, and over a
// hand-written scene where it expects exactly five. `mentions` looks for one error by exact field
// name plus a fragment of its full text. The last test loads each level of both variants through a
// Harness and reduces what it finds to axis-aligned boxes in world units. Those boxes are then
// compared with the camera's view, with the truck and with each other, so the scene must be loaded
// and stepped before any box is taken.
bool mentions(const std::vector<DataError>& errors, const std::string& field, const std::string& words) {
    return std::any_of(errors.begin(), errors.end(), [&](const DataError& e) {
        return e.field == field && e.text().find(words) != std::string::npos;
    });
}

TEST(AssemblyContent, ShippedLevelTablesPassTheCheck) {
    registerGameTypes();
    ContentLibrary content(MINIHAUL_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    // Both scenes must be listed: the broken-content test below leaves Game2Level out of its build
    // list and gets no error for it, so a dropped scene would otherwise go unnoticed here.
    ASSERT_GE(content.buildIndexOf("Game1Level"), 0);
    ASSERT_GE(content.buildIndexOf("Game2Level"), 0);
    std::vector<DataError> errors;
    validateAssemblyLevels(content, errors);
    // One failure per error, so a single run lists every problem.
    for (const auto& e : errors) ADD_FAILURE() << e.text();
}

// The table has four entries: 0 is sound, 1 is one part short of `_endPart`, 2 is null, and 3 has
// enough parts but no targets.
TEST_F(AssemblyTest, ContentCheckNamesEachBrokenTemplate) {
    writeFile(dir / "build.json", R"({"scenes": ["Game1Level"]})");
    writeTemplate("t/full", "{\"name\": \"full\", \"children\": [" + markerJson("T", 0, 0) + "," +
                                partJson("A", 1, 1, 1, "T") + "," + partJson("B", 2, 2, 1, "T") + "]}");
    writeTemplate("t/short", "{\"name\": \"short\", \"children\": [" + markerJson("T", 0, 0) + "," +
                                 partJson("A", 1, 1, 1, "T") + "]}");
    // A leaves `partTop` out and B sets it to null; each must be reported under its own object
    // path.
    writeTemplate("t/aimless", R"({"name": "aimless", "children": [
        {"name": "A", "components": [{"type": "PartBottom"}]},
        {"name": "B", "components": [{"type": "PartBottom", "fields": {"partTop": null}}]}]})");
    // The stored level number is the index into `_levelGame`, so 32 levels starting at 1 need 33
    // entries. These four therefore also trigger the length error.
    writeFile(dir / "scenes" / "Game1Level.json", sceneJson(R"({"name": "LevelController", "components": [
        {"type": "GameManagerGame1", "fields": {"_endPart": 2, "_levelGame": [
            {"template": "t/full"}, {"template": "t/short"}, null, {"template": "t/aimless"}]}}]})"));
    ContentLibrary content(dir.string());
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    std::vector<DataError> errors;
    validateAssemblyLevels(content, errors);
    EXPECT_TRUE(mentions(errors, "_levelGame", "expected 33 templates")) << errors.size();
    EXPECT_TRUE(mentions(errors, "_levelGame[1]", "\"t/short\" has 1 parts, expected _endPart = 2"));
    EXPECT_TRUE(mentions(errors, "_levelGame[2]", "expected a truck template"));
    EXPECT_TRUE(mentions(errors, "partTop", "aimless.json: object 'aimless/A'"));
    EXPECT_TRUE(mentions(errors, "partTop", "aimless.json: object 'aimless/B'"));
    EXPECT_FALSE(mentions(errors, "_levelGame[0]", "parts"));
    EXPECT_FALSE(mentions(errors, "_levelGame[3]", "parts"));  // two parts, though neither has a target
    // The exact count catches extra errors that the checks above would not look for.
    EXPECT_EQ(errors.size(), 5u);
}

// An axis-aligned rectangle in world units, with min no greater than max on either axis once
// something has been added.
struct Box {
    Vec2 min, max;
    // Strict comparisons, so boxes that only share an edge do not overlap: 0..1 and 1..2 fail at 1
    // < 1.
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // Edges count as inside, so a box may touch the border.
    bool inside(const Box& o) const {
        return min.x >= o.min.x && max.x <= o.max.x && min.y >= o.min.y && max.y <= o.max.y;
    }
    void add(const Box& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
};

Box boxAround(const SceneObject& o, Vec2 size) {
    const Vec3 c = o.transform().position();
    const Vec3 s = o.transform().lossyScale();
    const Vec2 half{std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
    return {c.xy() - half, c.xy() + half};
}

// A model's vertices as placed (the levels stretch models but never turn them).
Box boxAround(const Model& m) {
    // Bounds need not be centred on the model's origin, so their scaled midpoint shifts the box.
    // With x bounds 0..2, scale -0.5 and position 3, the centre is 2.5 and the half-width 0.5,
    // giving 2..3.
    const Vec3 s = m.transform().lossyScale(), p = m.transform().position();
    const Vec3 lo = m.model.asset->boundsMin, hi = m.model.asset->boundsMax;
    const Vec2 c{p.x + (lo.x + hi.x) / 2 * s.x, p.y + (lo.y + hi.y) / 2 * s.y};
    const Vec2 half{std::fabs((hi.x - lo.x) * s.x) / 2, std::fabs((hi.y - lo.y) * s.y) / 2};
    return {c - half, c + half};
}

// Everything drawn under `root`: sprites, discs and models.
Box drawnBox(const SceneObject& root) {
    // Starts inside out, so the first box added replaces both corners.
    Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (Model* m : root.getComponentsInChildren<Model>()) {
        // An unset model is reported by path and then skipped, because boxAround reads the bounds
        // through its asset.
        EXPECT_TRUE(m->model) << m->object().path();
        if (m->model) b.add(boxAround(*m));
    }
    for (Sprite* s : root.getComponentsInChildren<Sprite>()) b.add(boxAround(s->object(), s->size));
    for (Shape* s : root.getComponentsInChildren<Shape>()) b.add(boxAround(s->object(), s->size.xy()));
    return b;
}

// Every level, as the player first sees it: all its parts and targets on
// screen below the HUD, the loose parts clear of each other and of the truck.
TEST(AssemblyContent, EveryLevelFitsTheScreenWithTraysClearOfTheTruck) {
    registerGameTypes();
    Harness h;
    ASSERT_TRUE(h.ok()) << h.error();
    struct Variant {
        const char* scene;
        const AssemblyVariant& v;
        int parts;
    } variants[] = {{"Game1Level", GameManagerGame1::kVariant, 8}, {"Game2Level", GameManagerGame2::kVariant, 6}};
    for (const Variant& variant : variants) {
        for (int level = 1; level <= variant.v.lastLevel; ++level) {
            SCOPED_TRACE(testing::Message() << variant.scene << " level " << level);
            // The level number has to be stored before the load, since the manager reads it when
            // it starts and builds that level.
            h.prefs().setInt(variant.v.levelKey, level);
            ASSERT_TRUE(h.loadScene(variant.scene));
            h.step(1);
            const Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            // Screen y runs downward while world y runs upward, so the lower left corner is pixel
            // (0, height) and the upper right is (width, 0).
            const Vec3 low = camera->screenToWorldPoint({0, Input::screenSize().y, 0});
            const Vec3 high = camera->screenToWorldPoint({Input::screenSize().x, 0, 0});
            const Box screen{{low.x, low.y}, {high.x, high.y - 1.4f}};  // the HUD keeps the top band
            SceneObject* truck = nullptr;
            // The truck sits two levels below BuildPoint, under the level's own root. The parent
            // is tested first because a root object has none.
            h.scene().forEachObject([&](SceneObject& o) {
                if (o.name() == "Truck" && o.transform().parent() &&
                    o.transform().parent()->transform().parent() == h.find("BuildPoint"))
                    truck = &o;
            });
            ASSERT_NE(truck, nullptr);
            const Box truckBox = drawnBox(*truck);
            EXPECT_TRUE(truckBox.inside(screen));
            std::vector<Box> trays;
            h.scene().forEachObject([&](SceneObject& o) {
                auto* part = o.getComponent<PartBottom>();
                if (!part) return;
                // A fatal assertion here leaves only the lambda: the walk goes on to the next
                // object, and the tray count at the end comes up short as well.
                ASSERT_NE(part->target(), nullptr) << o.path();
                // Dressed: a model in place of the flat panels, on the part and on its target.
                EXPECT_FALSE(o.getComponentsInChildren<Model>().empty()) << o.path();
                EXPECT_TRUE(o.getComponentsInChildren<Sprite>().empty()) << o.path();
                EXPECT_FALSE(part->target()->getComponentsInChildren<Model>().empty()) << o.path();
                // Uses the collider, the area a finger can grab, rather than what is drawn.
                const Box tray = boxAround(o, o.getComponent<BoxCollider2D>()->size);
                EXPECT_TRUE(tray.inside(screen)) << o.path();
                EXPECT_FALSE(tray.overlaps(truckBox)) << o.path();
                // Each tray is compared with those already collected, so every pair is tested
                // once: 28 pairs for eight parts.
                for (const Box& other : trays) EXPECT_FALSE(tray.overlaps(other)) << o.path();
                trays.push_back(tray);
            });
            EXPECT_EQ(static_cast<int>(trays.size()), variant.parts);
        }
    }
}

}  // namespace
}  // namespace mh::test
