#!/usr/bin/env bash
# Runs a command beside a desktop settings daemon on the current display:
#   desktop-settings.sh command...
# JUCE asks the display's settings for the desktop theme. Without a settings daemon it starts
# /usr/bin/gsettings instead, allocating between fork and exec; under the address sanitizer such a
# child spins for ever when another thread held the allocator's lock at the fork. With the theme
# answered by the display, JUCE starts no process.
set -euo pipefail

scratch="$(mktemp -d)"
printf 'Net/ThemeName "Adwaita"\n' >"$scratch/settings"
xsettingsd -c "$scratch/settings" 2>"$scratch/log" &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# The daemon says so once it owns the display's settings; give it a minute on a loaded machine.
for _ in $(seq 600); do
    grep -q "Took ownership" "$scratch/log" && break
    kill -0 "$daemon" 2>/dev/null || { cat "$scratch/log" >&2; exit 1; }
    sleep 0.1
done
grep -q "Took ownership" "$scratch/log" || { echo "the desktop settings daemon did not start" >&2; exit 1; }

"$@"
