#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the window program under Xvfb with the example course book given on
# its command line, waits until its window is titled with the book's name and
# has finished painting, and saves a picture of the window.
#
#   tools/screenshot.sh [PROGRAM [PICTURE]]
#
# PROGRAM defaults to build/src/app/tallyra, PICTURE to docs/screenshot.png.
# Fails when the program exits or its window does not show the book in time.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/src/app/tallyra}
picture=${2:-docs/screenshot.png}
book=data/examples/first-year.tly
title="Tallyra               $(basename "$book")"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "screenshot: $*" >&2
    cat "$work"/*.log >&2 2>/dev/null || true
    exit 1
}

# Polls for up to 30 s; the program is checked too, so a crash fails at once.
wait_for() {
    for _ in $(seq 300); do
        "$@" && return 0
        [ -z "${program_pid:-}" ] || kill -0 "$program_pid" 2>/dev/null || fail "$program exited"
        sleep 0.1
    done
    fail "gave up waiting for: $*"
}

# Xvfb picks a free display and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"

# A home of its own, so no settings of the user's change the picture.
HOME=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$program" "$book" 2>"$work/program.log" &
program_pid=$!
pids+=("$program_pid")

find_window() {
    window=$(xwininfo -root -tree | awk -v name="\"$title\":" 'index($0, name) { print $1; exit }')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}
wait_for find_window
xwininfo -root -tree | grep -F "\"$title\":"

# Painted once two grabs a moment apart agree.
grab_settled() {
    [ -f "$work/last.xwd" ] && mv "$work/last.xwd" "$work/before.xwd"
    xwd -id "$window" -silent >"$work/last.xwd"
    [ -f "$work/before.xwd" ] && cmp -s "$work/before.xwd" "$work/last.xwd"
}
wait_for grab_settled

mkdir -p "$(dirname "$picture")"
xwdtopnm "$work/last.xwd" 2>/dev/null | pnmtopng -compression 9 >"$picture"
echo "screenshot: saved $picture"
