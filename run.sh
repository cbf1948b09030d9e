#!/usr/bin/env bash
# Builds Lumiscan and starts it with the example config.ini.
# Usage: ./run.sh [--demo [N]]  the demo, the default: the tool and N simulated devices (1 to 1000,
#                               default 8) on a test LAN of two segments, inside the isolated network
#        ./run.sh --lan         the tool on this machine's real network, from the repository root
#                               beside the example config.ini; for users only, never for a test
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: $0 [--demo [N]] | --lan" >&2
    exit 2
}

lan=0
case "${1:-}" in
    "" | --demo) ;;
    --lan)
        [ $# -eq 1 ] || usage
        lan=1
        ;;
    *) usage ;;
esac

scripts/install-deps
cmake --preset default >/dev/null
# Only what the demo runs: the tests are ./test.sh's to build.
cmake --build --preset default -j"$(nproc)" --target lumiscan devsim

if [ "$lan" = 1 ]; then
    # Not isolated: searches and changes reach the real devices, as with an installed copy.
    echo "run.sh: the tool searches on the real network, on: $(scripts/lan-adapters)"
    exec build/default/src/lumiscan
fi
exec scripts/demo "$@"
