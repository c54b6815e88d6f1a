#!/usr/bin/env bash
# Checks the layering of the source tree, installs what is missing, builds every test with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs them headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check_layers.sh
bash scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVIST_SANITIZE=ON -DQUORVIST_BENCH=ON
cmake --build build-test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300
