#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default: "default"; "asan" runs it under ASan+UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
python3 scripts/check_layers.py
scripts/setup.sh "$preset"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset "$preset" -j "$jobs"
