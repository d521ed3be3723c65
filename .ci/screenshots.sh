#!/usr/bin/env bash
# CI: the game as a player sees it. Renders the hub and a truck-assembly level
# with `minihaul play --screenshot` under Xvfb and Mesa's software renderer,
# then checks each picture: not blank, the hub's buttons drawn where the
# layout puts them, the level's label showing its text.
#
#   .ci/screenshots.sh [BUILD_DIR]        (default: build; pictures in BUILD_DIR/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
MINIHAUL=${MINIHAUL:-$BUILD/app/minihaul}
CHECK=${CHECK:-$(find "$BUILD" -name mh_screenshot_check -type f -perm -u+x | head -1)}
OUT=$BUILD/screenshots
mkdir -p "$OUT"
[ -x "$MINIHAUL" ] || { [ -n "$CHECK" ] || { 
# The software renderer, whatever GPU the machine has: CI pictures stay comparable.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ALSOFT_DRIVERS=null

LEVEL_SCENE=Game1Level
grep -q "\"$LEVEL_SCENE\"" content/build.json || LEVEL_SCENE=$(sed -n 's/.*"scenes"[^"]*"\([^"]*\)".*/\1/p' content/build.json | head -1)

shoot() {  # NAME SCENE SECONDS [extra play options...]
    local name=$1 scene=$2 seconds=$3
    shift 3
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$MINIHAUL" play --scene "$scene" --seconds "$seconds" --screenshot "$OUT/$name.png" "$@"
}

shoot hub Hub 1
# Eight games on the hub; every label (prefix "") must show text pixels in its rect.
"$CHECK" "$OUT/hub.png" --min-buttons 8 --label ""

shoot level "$LEVEL_SCENE" 1.5 --set levelTruckGame1=3
"$CHECK" "$OUT/level.png" --label "Level"

shoot roadtiles Game4_petnashki 1.5 --set Game4Petnashki=12
"$CHECK" "$OUT/roadtiles.png" --label "LEVEL"

shoot clearbox Game5_ClearBox 2.5 --set Game5ClearBox=9
"$CHECK" "$OUT/clearbox.png" --label "LEVEL"

# The shooter mid-wave: a tap on the prompt, then the fire button held (pixels of the 450x800 window).
printf '0.3 tap 225 400\n0.5 press 355 690\n' > "$OUT/shooter.script"
shoot shooter Game2_SpaceShooter 5 --window 450x800 --script "$OUT/shooter.script"
"$CHECK" "$OUT/shooter.png" --min-buttons 2 --label "Score"
shoot planet Game6_MovePlanet 1.6 --set Game6MovePlanet=3 --seed 5 --script examples/planet/flight.txt
"$CHECK" "$OUT/planet.png" --min-buttons 2 --label "Level"
# The arena and the course on their first frames: stick, buttons and title drawn.
shoot arena ArenaShooter 1.2 --window 450x800 && "$CHECK" "$OUT/arena.png" --min-buttons 4 --label "Arena"
shoot course ObstacleCourse 1.2 --window 450x800 && "$CHECK" "$OUT/course.png" --min-buttons 2 --label "Course"

echo "screenshots: all pass ($OUT)"
