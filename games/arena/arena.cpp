/*
 * Makes the arena's components known to the content system by name and checks the portal data in
 * its scenes. registerArenaTypes hands validateArenaContent to ContentValidators. The check works
 * on content as written, not on live objects: it compares file names, object paths and references
 * as text, and gathers errors instead of stopping at the first.
 */
#include "games/arena/arena.h"

#include <string>
#include <vector>

#include "engine/data/content_query.h"
#include "engine/data/registry.h"
#include "games/arena/animation_controller.h"
#include "games/arena/bullet.h"
#include "games/arena/kick_strike.h"
#include "games/arena/mob.h"
#include "games/arena/potal.h"
#include "games/arena/shooter.h"

namespace mh {

void validateArenaContent(ContentLibrary& content, std::vector<DataError>& errors) {
    // The scenes always pair their portals: a portal whose partner does not
    // link back would carry a traveller one way with nobody to hold it.
    const std::vector<FoundComponent> portals = ContentQuery(content).inScenes("Tovrik.Potal");
    for (const FoundComponent& p : portals) {
        if (refOf(p.value("fx")).empty()) errors.push_back(p.error("fx", "expected the portal's burst effect"));
        // An empty link is reported and ends the work on this portal, since the partner search
        // below has nothing to look for.
        const std::string link = refOf(p.value("linkSpot"));
        if (link.empty()) {
            errors.push_back(p.error("linkSpot", "expected the partner portal's object"));
            continue;
        }
        // A partner must sit in the same file, because an object path only identifies an object
        // within its own scene. If A links to B but B links to C, A is reported as not linked back
        // to, and B is judged on its own turn.
        const FoundComponent* partner = nullptr;
        for (const FoundComponent& q : portals)
            if (q.file == p.file && q.objectPath == link) partner = &q;
        if (!partner)
            errors.push_back(
                p.error("linkSpot", "\"" + link + "\" has no Tovrik.Potal: this portal would carry nothing"));
        else if (refOf(partner->value("linkSpot")) != p.objectPath)
            errors.push_back(p.error("linkSpot", "\"" + link + "\" does not link back to \"" + p.objectPath + "\""));
    }
}

void registerArenaTypes() {
    // The flag is set before any registration, so a second call returns without registering types
    // or the validator twice.
    static bool done = false;
    if (done) return;
    done = true;
    using Tovrik::Shooter;
    registerEnum<Shooter::WeaponType>({{"bullet", Shooter::WeaponType::bullet}, {"kick", Shooter::WeaponType::kick}});
    // The physics engine's force modes, by name, for the shooter's `mode`.
    registerEnum<ForceMode>({{"Force", ForceMode::Force},
                             {"Acceleration", ForceMode::Acceleration},
                             {"Impulse", ForceMode::Impulse},
                             {"VelocityChange", ForceMode::VelocityChange}});
    registerType<Shooter>("Tovrik.Shooter");
    registerType<Tovrik::Bullet>("Tovrik.Bullet");
    registerType<Tovrik::AnimationController>("Tovrik.AnimationController");
    registerType<Tovrik::Mob>("Tovrik.Mob");
    registerType<Tovrik::Potal>("Tovrik.Potal");
    registerType<Tovrik::KickStrike>("Tovrik.KickStrike");
    ContentValidators::add("arena portals", validateArenaContent);
}

}  // namespace mh
