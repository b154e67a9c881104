#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default: "default"; "asan" runs it under ASan+UBSan; "fuzz" builds
# the libFuzzer targets with clang and fuzzes the saved record for NW_FUZZ_SECONDS, default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
python3 scripts/check_layers.py
scripts/setup.sh "$preset"
jobs=$(nproc 2>/dev/null || echo 2)

if [[ "$preset" == fuzz ]]; then
    # New inputs go to a scratch folder; the checked-in corpus is only read.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    status=0
    build/fuzz/fuzz/nw_fuzz_save_record -max_total_time="${NW_FUZZ_SECONDS:-60}" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$scratch/" "$scratch" fuzz/corpus/save_record \
        >"$scratch/log" 2>&1 || status=$?
    if ((status != 0)); then
        tail -n 60 "$scratch/log"
        exit "$status"
    fi
    grep -E '^(Done|stat::average_exec_per_sec)' "$scratch/log"
    exit 0
fi

ctest --preset "$preset" -j "$jobs"
# The save as the real program makes it: lock, signals, a full store, SIGKILL at random moments.
# NW_CRASH_KILLS sets the number of kills (default 50).
if [[ "$preset" == default ]]; then
    python3 tests/app/save_process_test.py build/default/app/nilework
fi
