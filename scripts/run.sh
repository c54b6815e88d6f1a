#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIST_TESTS=OFF
cmake --build build --target quorvist
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Quorvist under a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" ./build/src/app/quorvist
fi
exec ./build/src/app/quorvist
