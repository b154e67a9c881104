#!/usr/bin/env bash
# Plays the game in its real window and prints the process's resident memory and frame times over time.
# Usage: scripts/window_memory.sh [seconds=120] [every=10] [more game arguments...]
# Without a display the window is SDL's invisible one (SDL_VIDEODRIVER=offscreen); set SDL_VIDEODRIVER
# to use another (e.g. x11 under xvfb-run), and SDL_RENDER_DRIVER (software, opengl, opengles2) to force
# a renderer. Uses build/default, or the program NILEWORK_BIN names; the game's save goes to a fresh
# temporary folder that is deleted afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
every="${2:-10}"
shift $(($# > 2 ? 2 : $#))
program="${NILEWORK_BIN:-build/default/app/nilework}"
[[ -x "$program" ]] || { echo "no $program: build it first (cmake --build --preset default)" >&2; exit 1; }

data="$(mktemp -d "${TMPDIR:-/tmp}/nw-window-memory.XXXXXX")"
trap 'rm -rf "$data"' EXIT
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

echo "Playing $seconds s in a window (video driver ${SDL_VIDEODRIVER:-default}), a line every $every s"
if ! "$program" --seconds "$seconds" --memory-report="$every" --data-dir "$data" "$@" >"$data/out.txt" 2>&1; then
    cat "$data/out.txt" >&2
    exit 1
fi
grep -E '^(Window|No GPU)' "$data/out.txt"
