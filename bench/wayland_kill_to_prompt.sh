#!/usr/bin/env bash
# From a SIGKILL of the locked saver to the next saver's prompt answering a
# key, on sway headless (the Wayland tests' root, made by ctest -R
# wayland.root), and whether any screenshot taken meanwhile shows the
# desktop. Goals: under 1 s; no shot of the desktop. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
ctest --test-dir build -R '^wayland\.root$' >/dev/null
build/bin/wayland_kill_to_prompt "${1:-20}"
