#!/usr/bin/env bash
# Sets up, builds and runs the application with a home folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBENTHAR_BUILD_TESTS=OFF -DBENTHAR_BUILD_BENCH=OFF >/dev/null
cmake --build build --target benthar
exec ./build/benthar --home "${BENTHAR_HOME:-$HOME/.local/share/benthar-demo}" "$@"
