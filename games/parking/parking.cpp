/*
 * Checks the parking scene's content and registers the parking component types. The check loads
 * the scene in a headless harness once to find the level generator and test its template table,
 * then loads it again for each level from 0 to the last. Each load is examined for its drawing
 * surface, its trucks and spots, and the room around each truck for a press. Findings are appended
 * to one shared error list, and a problem in one level does not stop the checks of the next as
 * long as the generator can still be found.
 */
#include "games/parking/parking.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/layers.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/parking/camera_orbit.h"
#include "games/parking/car_object.h"
#include "games/parking/game_manager_game11.h"
#include "games/parking/ground.h"
#include "games/parking/input_manager.h"
#include "games/parking/level_generator_game11.h"
#include "games/parking/park_truck.h"
#include "shell/content_checks.h"
#include "shell/level_store.h"

namespace mh {

namespace {

// One constant serves both the registration and the error reports, so the two cannot drift apart.
constexpr const char* kGenerator = "LevelGeneratorGame11DrawDrive";
constexpr double kCameraSettles = 1.5;  // seconds: the orbit eases to its first distance

// Returns false on a wrong size or an invalid template, and the caller then stops. checkLevel
// depends on this: it indexes the table by level and reads the template's description without
// testing either.
bool checkTable(const LevelGeneratorGame11DrawDrive& generator, const std::string& file,
                std::vector<DataError>& errors) {
    const std::vector<Template>& table = generator.levelTable();
    const std::string object = generator.object().path();
    // Element 0 counts too, so a last level of 24 needs 25 templates.
    const std::size_t needed = kParkingLastLevel + 1;
    if (table.size() != needed) {
        errors.push_back({file, object, kGenerator, "_levelCar",
                          "expected " + std::to_string(needed) + " templates (element 0 and levels 1-" +
                              std::to_string(kParkingLastLevel) + "), got " + std::to_string(table.size())});
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].valid()) {
            errors.push_back(
                {file, object, kGenerator, "_levelCar[" + std::to_string(i) + "]", "expected a level template"});
            // The loop goes on after a bad element, so one run reports them all.
            ok = false;
        }
    return ok;
}

// Each truck has exactly one spot of its own; no two trucks share a name,
// since a spot knows its truck by name.
void checkSpots(Harness& h, const std::string& where, std::vector<DataError>& errors) {
    // The trucks are gathered first, then the whole scene is walked again for each one to count
    // the spots that point at it.
    std::vector<CarObject*> trucks;
    std::set<std::string> names;
    h.scene().forEachObject([&](SceneObject& o) {
        if (CarObject* t = o.getComponent<CarObject>()) trucks.push_back(t);
    });
    for (CarObject* t : trucks) {
        if (!t->object().compareTag("Truck"))
            errors.push_back({where, t->object().path(), "CarObject", "", "a truck must be tagged \"Truck\""});
        // insert() refuses a name already in the set, so the first holder of a name passes and
        // each later one is reported: three trucks with one name give two errors.
        if (!names.insert(t->object().name()).second)
            errors.push_back({where, t->object().path(), "", "", "two trucks share this name"});
        int spots = 0;
        h.scene().forEachObject([&](SceneObject& o) {
            if (ParkTruck* s = o.getComponent<ParkTruck>(); s && s->truck() == &t->object()) ++spots;
        });
        // Both directions fail here: 0 means no spot points at the truck, 2 or more means several
        // do.
        if (spots != 1)
            errors.push_back({where, t->object().path(), "ParkTruck", "targetTruck",
                              "expected one spot for this truck, found " + std::to_string(spots)});
    }
    if (trucks.empty() || static_cast<int>(trucks.size()) > kParkingMaxTrucks)
        errors.push_back(
            {where, "", "CarObject", "",
             "expected 1-" + std::to_string(kParkingMaxTrucks) + " trucks, found " + std::to_string(trucks.size())});
}

// A truck's box, as a world box around its collider, moved by `shift`.
Bounds shiftedBox(const BoxCollider& box, Vec3 shift) {
    // Only the centre of the copy moves. The size stays that of the world box, so the truck's
    // present rotation is accounted for.
    Bounds b = box.bounds();
    b.center = b.center + shift;
    return b;
}

// The boxes must overlap on all three axes, and the comparisons are strict, so boxes that just
// touch do not count: x from 0 to 2 against x from 2 to 4 fails on 2 < 2.
bool overlap(const Bounds& a, const Bounds& b) {
    const Vec3 lo = a.min(), hi = a.max(), blo = b.min(), bhi = b.max();
    return lo.x < bhi.x && blo.x < hi.x && lo.y < bhi.y && blo.y < hi.y && lo.z < bhi.z && blo.z < hi.z;
}

// The camera as the level opens, and the same pose seen from the other end
// of the lot (the second preset): the eyes a press on a truck comes from.
std::vector<Vec3> openingEyes(Harness& h) {
    const Camera* camera = Camera::main();
    const CameraOrbit* orbit = h.scene().findComponent<CameraOrbit>();
    if (!camera) return {};
    const Vec3 eye = camera->transform().position();
    // Without an orbit or a pivot object the world origin is the point to turn about.
    const Vec3 pivot = orbit && orbit->pivotObject() ? orbit->pivotObject()->transform().position() : Vec3::zero();
    const Vec3 d = eye - pivot;
    // Negating x and z but not y is a half turn about the vertical through the pivot: with the
    // pivot at the origin, an eye at (3, 10, -8) gives a second one at (-3, 10, 8).
    return {eye, pivot + Vec3{-d.x, d.y, -d.z}};
}

// Where a press on the truck can put its first point, as shifts from where
// the truck stands: the ground under every point of its box, seen from each eye.
std::vector<Vec3> firstPointShifts(const BoxCollider& box, const std::vector<Vec3>& eyes, float ground) {
    // Fractions of the box's full size, so ±0.5 lies on its faces. Five per axis make 125 points
    // for each eye.
    constexpr float kSamples[] = {-0.5f, -0.25f, 0, 0.25f, 0.5f};
    const Transform& t = box.object().transform();
    std::vector<Vec3> shifts;
    for (const Vec3& eye : eyes)
        for (float u : kSamples)
            for (float v : kSamples)
                for (float w : kSamples) {
                    const Vec3 q = t.transformPoint(box.center + scale(box.size, {u, v, w}));
                    // An eye level with the point would divide by zero below, and from a lower eye
                    // the line through the point climbs away from the ground.
                    if (eye.y <= q.y) continue;
                    // Extends the line from the eye through q down to the ground height. With the
                    // eye at 10, the ground at 0 and q at height 2, the factor is 10 / 8 = 1.25,
                    // so a point 4 units away sideways lands 5 units away. This is why a press on
                    // the top of a truck can put the first point well off the truck.
                    const Vec3 p = eye + (q - eye) * ((eye.y - ground) / (eye.y - q.y));
                    // The height is dropped, so the shifted box stays at the truck's own height.
                    shifts.push_back({p.x - t.position().x, 0, p.z - t.position().z});
                }
    return shifts;
}

// A press on a truck sets its first point on the ground under the finger,
// and the truck drives off from there: from either preset view, every such
// place must be clear of every other truck and barrier, or the first step of
// a good path crashes.
void checkFirstPointReach(Harness& h, const std::string& where, std::vector<DataError>& errors) {
    const std::vector<Vec3> eyes = openingEyes(h);
    std::vector<const Collider*> obstacles;
    std::vector<const BoxCollider*> trucks;
    h.scene().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        // The truck under test is in this list as well. The loop below leaves it out by comparing
        // objects.
        if (o.compareTag("Truck") || o.compareTag("Barrier"))
            for (const Collider* c : o.getComponents<Collider>()) obstacles.push_back(c);
        if (const BoxCollider* box = o.getComponent<BoxCollider>(); box && o.getComponent<CarObject>())
            trucks.push_back(box);
    });
    const unsigned surface = Layers::mask(kParkingSurfaceLayer);
    for (const BoxCollider* box : trucks) {
        RaycastHit below;
        const Vec3 at = box->object().transform().position();
        // The ray runs from 50 above the truck to 50 below and sees only the surface layer, so it
        // passes through the truck itself. With no surface there, no ground height is known and
        // the truck is skipped.
        if (!Physics::raycast(at + Vec3::up() * 50, Vec3::down(), below, 100, surface)) continue;
        const std::vector<Vec3> shifts = firstPointShifts(*box, eyes, below.point.y);
        const Collider* blocked = nullptr;
        float reach = 0;
        // The loop runs on after a blocker is found because the message needs the largest shift of
        // all. The first obstacle met is the one named.
        for (const Vec3& shift : shifts) {
            reach = std::max(reach, shift.length());
            for (const Collider* c : obstacles)
                if (!blocked && &c->object() != &box->object() && overlap(shiftedBox(*box, shift), c->bounds()))
                    blocked = c;
        }
        if (blocked)
            errors.push_back({where, box->object().path(), "CarObject", "",
                              "a press on this truck can set it on \"" + blocked->object().path() +
                                  "\" (its first point lies up to " + std::to_string(reach) +
                                  " units from it): move them apart"});
    }
}

void checkLevel(Harness& h, const LevelGeneratorGame11DrawDrive& generator, int level, std::vector<DataError>& errors) {
    // Copied before the load, and the generator is not touched after it, since loading replaces
    // the scene it was found in.
    const std::string where = generator.levelTable()[static_cast<std::size_t>(level)].desc()->file;
    // The level counter has to be stored before the load for the scene to open on this level.
    h.prefs().setInt(keys::Game11DrawDrive, level);
    if (!h.loadScene(std::string(kParkingScene))) {
        errors.push_back({where, "", "", "", "level " + std::to_string(level) + " does not load"});
        return;
    }
    Ground* ground = h.scene().findComponent<Ground>();
    if (!ground)
        errors.push_back({where, "", "Ground", "", "level " + std::to_string(level) + ": no drawing surface"});
    else if (ground->object().layer() != Layers::index(kParkingSurfaceLayer))
        errors.push_back({where, ground->object().path(), "Ground", "",
                          "the drawing surface must lie on the layer \"" + std::string(kParkingSurfaceLayer) + "\""});
    checkSpots(h, where, errors);
    // The eyes are taken from the camera's actual position, so it must have come to rest before
    // the reach check.
    h.runFor(kCameraSettles);
    checkFirstPointReach(h, where, errors);
}

}  // namespace

void validateParkingContent(ContentLibrary& content, std::vector<DataError>& errors) {
    // A build without the parking scene has nothing to check, and that is no error.
    if (content.buildIndexOf(kParkingScene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + std::string(kParkingScene) + ".json";
    std::vector<DataError> loadErrors;
    if (!content.sceneByName(std::string(kParkingScene), loadErrors)) return;  // the loader reports it
    Harness h(content.contentDir());
    if (!h.ok() || !h.loadScene(std::string(kParkingScene))) return;
    const LevelGeneratorGame11DrawDrive* generator = h.scene().findComponent<LevelGeneratorGame11DrawDrive>();
    if (!generator) {
        errors.push_back({file, "", kGenerator, "", "expected the level generator in the scene"});
        return;
    }
    // The restart panel says why the level was lost: both texts, and the label they go to.
    checkLossReasons(content, "GameManagerGame11DrawDrive", {"crashReason", "missedReason"}, errors);
    if (!checkTable(*generator, file, errors)) return;
    const std::vector<Template> table = generator->levelTable();
    // Starts at 0 because element 0 must build a level too, not just fill a slot.
    for (int level = 0; level <= kParkingLastLevel; ++level) {
        // Looked up afresh each time, as the previous checkLevel loaded the scene again. If none
        // is found, the remaining levels are skipped.
        const LevelGeneratorGame11DrawDrive* g = h.scene().findComponent<LevelGeneratorGame11DrawDrive>();
        if (!g) return;
        checkLevel(h, *g, level, errors);
    }
}

void registerParkingTypes() {
    // The guard makes repeated calls harmless: without it the types would be registered again and
    // the content check added twice.
    static bool done = false;
    if (done) return;
    done = true;
    InputManager::registerEnums();
    registerType<CarObject>("CarObject");
    registerType<Ground>("Ground");
    registerType<ParkTruck>("ParkTruck");
    registerType<LevelGeneratorGame11DrawDrive>(kGenerator);
    registerType<GameManagerGame11DrawDrive>("GameManagerGame11DrawDrive");
    registerType<InputManager>("InputManager");
    registerType<SnapPoint>("SnapPoint");
    registerType<AdsorbentPoint>("AdsorbentPoint");
    registerType<CameraOrbit>("CameraOrbit");
    ContentValidators::add("parking levels", validateParkingContent);
}

}  // namespace mh
