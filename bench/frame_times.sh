#!/usr/bin/env bash
# Frame times of the scenes a player sees most, under Xvfb and Mesa's software
# rasteriser at the phone's 450x800: what docs/performance.md records.
#
#   bench/frame_times.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SECONDS_RUN=${2:-6}
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ALSOFT_DRIVERS=null
run() {  # LABEL SCENE [play options...]
    local label=$1 scene=$2
    shift 2
    printf '%-22s ' "$label"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/app/minihaul" play --scene "$scene" --window 450x800 \
        --no-vsync --seconds "$SECONDS_RUN" --stats "$@" 2>/dev/null | grep -E "frames of|per frame" | tr "\n" " "; echo
}
run hub Hub
run "truck level" Game1Level --set levelTruckGame1=3
run "car menu" Game3Menu
run "runner mid-drive" Game3Level --script bench/scripts/runner_hold.txt
run "free drive" Game3FreeDrive --script bench/scripts/free_drive.txt
