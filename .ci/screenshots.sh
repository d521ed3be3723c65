#!/usr/bin/env bash
# CI: the game as a player sees it, on the default 450 x 800 (9:16) phone
# screen. Renders the hub, both truck menus, a truck level mid-play, the car
# menu, a runner level mid-drive, free drive and every other mini-game with
# `minihaul play --screenshot` under Xvfb and Mesa's software renderer, then
# checks each picture: not blank, the buttons drawn where the layout puts
# them, the labels showing their text. README's pictures are these
# (DOCS_IMAGES=1 copies them to docs/images/).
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

# The traffic run mid-run: started by its tap-to-play control, the car on its way.
printf '0.3 button Canvas/TapToPlay/Tap\n' >"$OUT/traffic_start.txt"
shoot traffic Game_5_TrafficRun 1.6 --set Game9TrafficRun=3 --script "$OUT/traffic_start.txt"
"$CHECK" "$OUT/traffic.png" --min-buttons 1 --label "Hold to stop"

# The car runner: its showroom, a level with the finger held (mid-drive) and free drive.
shoot car_menu Game3Menu 1 --set levelTruckGame3=4 --set CoinGame3=35
"$CHECK" "$OUT/car_menu.png" --min-buttons 5 --label "Level" --label "Start"
shoot runner Game3Level 6 --script bench/scripts/runner_hold.txt
"$CHECK" "$OUT/runner.png" --min-buttons 1 --label "Menu"
shoot free_drive Game3FreeDrive 3 --script bench/scripts/free_drive.txt
"$CHECK" "$OUT/free_drive.png" --min-buttons 2 --label "Menu"

shoot parking Game11_DrawDrive 3 --set Game11DrawDrive=9 --window 450x800 --script tests/parking/level09_red_path.timeline
"$CHECK" "$OUT/parking.png" --label "LEVEL"

if [ "${DOCS_IMAGES:-0}" = 1 ]; then
    for name in hub truck_menu truck_menu2 level car_menu runner free_drive roadtiles clearbox shooter planet traffic parking; do cp "$OUT/$name.png" docs/images/; done
fi
echo "screenshots: all pass ($OUT)"
