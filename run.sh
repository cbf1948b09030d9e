#!/usr/bin/env bash
# Builds Lumiscan and starts it with the example config.ini, inside the isolated network.
# Usage: ./run.sh            the tool alone (no device answers: the namespace is empty)
#        ./run.sh --demo [N] the tool and N simulated devices (default 8)
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
exec scripts/demo "$@"
