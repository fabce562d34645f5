#!/usr/bin/env bash
# Configures and builds dPurnavo in Release into build/: the targets named, or everything
# (the program, its tests and its benchmarks) when none is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$root/build" -j"$(nproc)" "${targets[@]}"
