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
[ -x "$MINIHAUL" ] || { echo "screenshots: no $MINIHAUL (build first)"; exit 1; }
[ -n "$CHECK" ] || { echo "screenshots: no mh_screenshot_check under $BUILD (build first)"; exit 1; }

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

shoot parking Game11_DrawDrive 3 --set Game11DrawDrive=9 --window 450x800 --script tests/parking/level09_red_path.timeline
"$CHECK" "$OUT/parking.png" --label "LEVEL"

echo "screenshots: hub, roadtiles and $LEVEL_SCENE pass ($OUT)"
