#!/usr/bin/env bash
# CI: the game as a player sees it. Renders the hub, a truck-assembly level,
# the car menu, a runner level mid-drive and free drive with `minihaul play
# --screenshot` under Xvfb and Mesa's software renderer, then checks each
# picture: not blank, the buttons drawn where the layout puts them, the
# labels showing their text.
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

# The car runner: its showroom, a level with the finger held (mid-drive) and free drive.
shoot car_menu Game3Menu 1
"$CHECK" "$OUT/car_menu.png" --min-buttons 5 --label "Start"
shoot runner Game3Level 6 --script bench/scripts/runner_hold.txt
"$CHECK" "$OUT/runner.png" --min-buttons 1 --label "Menu"
shoot free_drive Game3FreeDrive 3 --script bench/scripts/free_drive.txt
"$CHECK" "$OUT/free_drive.png" --min-buttons 2 --label "Menu"

echo "screenshots: hub, $LEVEL_SCENE, car menu, runner and free drive pass ($OUT)"
