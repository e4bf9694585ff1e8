#!/usr/bin/env bash
# Runs a command on a new virtual display of its own: own-display.sh [Xvfb options] -- command...
# The server picks a free display number itself (-displayfd) and reports it once it accepts
# connections, so programs started side by side never race for the same number. The display
# goes away with the command.
set -euo pipefail

options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
done
[ $# -gt 1 ] || { echo "usage: $0 [Xvfb options] -- command..." >&2; exit 2; }
shift

scratch="$(mktemp -d)"
Xvfb -displayfd 3 -nolisten tcp "${options[@]}" 3>"$scratch/display" 2>"$scratch/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# The number is written once the server is ready; give it a minute on a loaded machine.
for _ in $(seq 600); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$scratch/log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "the virtual display did not start" >&2; exit 1; }

DISPLAY=":$(head -n 1 "$scratch/display")" "$(dirname "${BASH_SOURCE[0]}")/../support/desktop-settings.sh" "$@"
