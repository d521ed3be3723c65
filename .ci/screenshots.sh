#!/usr/bin/env bash
# CI: the game as a player sees it, on the default 450 x 800 (9:16) phone
# screen. Renders every picture the games declare (`minihaul games
# --screenshots`: the hub, both truck menus, a truck level mid-play, the car
# menu, a runner level mid-drive, free drive and every other mini-game) with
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

# One picture as `minihaul games --screenshots` gives it:
# NAME SCENE SECONDS [play options] [--timeline-file F | --timeline-tool TOOL ARGS... --] -- [checks]
picture() {
    local name=$1 scene=$2 seconds=$3
    shift 3
    local play=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        case $1 in
        --timeline-file) cp "$2" "$OUT/$name.timeline"; play+=(--script "$OUT/$name.timeline"); shift 2 ;;
        --timeline-tool)
            shift
            local tool=()
            while [ "$1" != -- ]; do tool+=("$1"); shift; done
            shift
            python3 "${tool[@]}" > "$OUT/$name.timeline"
            play+=(--script "$OUT/$name.timeline") ;;
        *) play+=("$1"); shift ;;
        esac
    done
    shift  # the -- before the checks
    shoot "$name" "$scene" "$seconds" "${play[@]}"
    "$CHECK" "$OUT/$name.png" "$@"
    names+=("$name")
}

# Every game's pictures, from the registry (each game's game.cpp).
names=()
mapfile -t pictures < <("$MINIHAUL" games --screenshots)
[ ${#pictures[@]} -gt 0 ] || { echo "screenshots: the registry lists no pictures"; exit 1; }
for line in "${pictures[@]}"; do
    eval "picture $line"
done

if [ "${DOCS_IMAGES:-0}" = 1 ]; then
    for name in "${names[@]}"; do cp "$OUT/$name.png" docs/images/; done
fi
echo "screenshots: all pass ($OUT)"
