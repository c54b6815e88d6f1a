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
# The media library on Debian 12 can, rarely and under load, deadlock while a clip opens (its opening seek
# against the decoder announcing its first picture, both inside the library). A test stuck that way is
# stopped at the time-out and run once more; a test that fails is not.
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300 --repeat after-timeout:2
