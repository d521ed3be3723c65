#!/usr/bin/env bash
# CI: the game as a player sees it, on the default 450 x 800 (9:16) phone
# screen. Renders the hub, both truck menus, a truck level mid-play and the
# car menu with `minihaul play --screenshot` under Xvfb and Mesa's software
# renderer, then checks each picture: not blank, the hub's buttons drawn where
# the layout puts them, the labels showing their text. README's pictures are
# these (DOCS_IMAGES=1 copies them to docs/images/).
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

shoot() {  # NAME SCENE SECONDS [extra play options...]
    local name=$1 scene=$2 seconds=$3
    shift 3
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$MINIHAUL" play --scene "$scene" --seconds "$seconds" --window 450x800 --screenshot "$OUT/$name.png" "$@"
}

shoot hub Hub 1
# Eight games and the Sound button on the hub; every label (prefix "") must show text pixels in its rect.
"$CHECK" "$OUT/hub.png" --min-buttons 9 --label ""

# Progress: the levels before the stored one marked done, the way on labelled
# (the second menu on its second page).
shoot truck_menu Game1Menu 0.5 --set levelTruckGame1=6
"$CHECK" "$OUT/truck_menu.png" --min-buttons 16 --label "Continue"
shoot truck_menu2 Game2Menu 0.5 --set levelTruckGame2=14
"$CHECK" "$OUT/truck_menu2.png" --label "Continue"

# Level 1 mid-play: one part on the truck, another in the finger.
python3 tools/screens/mid_play_script.py 1 1 450 800 > "$OUT/mid_play.txt"
shoot level Game1Level 1.2 --set levelTruckGame1=1 --script "$OUT/mid_play.txt"
"$CHECK" "$OUT/level.png" --label "Level"

shoot car_menu Game3Menu 1 --set levelTruckGame3=4 --set CoinGame3=35
"$CHECK" "$OUT/car_menu.png" --label "Level" --label "Start"

if [ "${DOCS_IMAGES:-0}" = 1 ]; then
    for name in hub truck_menu truck_menu2 level car_menu; do cp "$OUT/$name.png" docs/images/; done
fi
echo "screenshots: hub, both truck menus, a level mid-play and the car menu pass ($OUT)"
