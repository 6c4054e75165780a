#!/usr/bin/env bash
# Starts the reader on an empty data folder under a virtual X server, finds its main window, then
# checks that a second launch ends at once with status 0 and without a window of its own.
# Usage: gui_start_test.sh PATH/TO/yunxiu. Exit 77 (skipped) when no virtual X server is available.
set -u

YUNXIU=${1:?usage: gui_start_test.sh PATH/TO/yunxiu}

if [ -z "${YUNXIU_INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    # A random first display number: two test runs starting together would otherwise both
    # take :99.
    YUNXIU_INSIDE_XVFB=1 exec xvfb-run -a -n $((100 + $(od -An -N2 -tu2 /dev/urandom) % 800)) -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

work=$(mktemp -d)
first=
cleanup() {
    if [ -n "$first" ] && kill -0 "$first" 2>/dev/null; then
        kill "$first" 2>/dev/null
        wait "$first" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}

# A user of our own: home, runtime folder (the single-instance lock), registry, an empty disc.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" YUNXIU_REGISTRY="$work/home/registry.json"
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM XDG_CONFIG_HOME XDG_DATA_HOME YUNXIU_WINDOWS_DIR YUNXIU_PAGE_IMAGES
mkdir -p "$HOME" "$work/disc" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# xdotool matches names as regular expressions: the brackets of the title are escaped.
title='^云岫文库\(2003\)$'
visible_windows() { xdotool search --onlyvisible --name "$title" 2>/dev/null | wc -l; }

# The server answers before the reader starts.
for _ in $(seq 1 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

"$YUNXIU" "$work/disc" >"$work/first.log" 2>&1 &
first=$!

for _ in $(seq 1 300); do
    [ "$(visible_windows)" -ge 1 ] && break
    kill -0 "$first" 2>/dev/null || fail "the reader ended before showing a window"
    sleep 0.1
done
before=$(visible_windows)
[ "$before" -ge 1 ] || fail "no window named 云岫文库(2003) appeared"
echo "first instance shows $before window(s) named 云岫文库(2003)"

# The second launch: watched while it runs, it must never add a window.
"$YUNXIU" "$work/disc" >"$work/second.log" 2>&1 &
second=$!
most=$before
for _ in $(seq 1 300); do
    kill -0 "$second" 2>/dev/null || break
    now=$(visible_windows)
    [ "$now" -gt "$most" ] && most=$now
    sleep 0.05
done
if kill -0 "$second" 2>/dev/null; then
    kill "$second"
    fail "the second launch was still running after 15 s"
fi
wait "$second"
status=$?
[ "$status" -eq 0 ] || fail "the second launch ended with status $status"
[ "$most" -eq "$before" ] || fail "the second launch showed a window"
[ -s "$work/second.log" ] && fail "the second launch printed output"

kill -0 "$first" 2>/dev/null || fail "the first instance did not survive the second launch"
[ "$(visible_windows)" -eq "$before" ] || fail "the first instance's windows changed"
echo "second launch ended with status 0 and no window"

kill "$first"
wait "$first" 2>/dev/null
first=
exit 0
