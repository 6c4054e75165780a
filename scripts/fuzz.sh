#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, ASan + UBSan) and fuzzes one or every reader of untrusted
# bytes, then prints what each run did.
#
#   scripts/fuzz.sh TARGET|all [SECONDS|-runs=N]     (default: 60 seconds each)
#
# TARGET is a name from fuzz/targets.cmake (settings_file, list_file, ...). Each target starts
# from its seed corpus fuzz/corpus/TARGET and keeps the inputs it finds in BUILD_DIR/corpus/TARGET,
# so a later run continues where this one stopped; the committed seeds are never changed.
# Crashes, hangs (inputs slower than TIMEOUT) and leaks are written to BUILD_DIR/artifacts/TARGET/.
# Environment: BUILD_DIR (default build-fuzz), NICE (default 10), JOBS (build jobs, default 2),
# TIMEOUT (seconds per input that count as a hang, default 1; raise it on a loaded machine and
# replay what it reports), FUZZ_ARGS (more libFuzzer options, e.g. "-max_len=65536").
# The entry points write each input to files in a scratch folder under TMPDIR (default /dev/shm
# when there is one, so that fuzzing does not wait for the disk).
# Clang comes from Debian: INSTALL_FUZZ_TOOLS=1 scripts/install-deps.sh installs it.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzz}"
NICE="${NICE:-10}"
JOBS="${JOBS:-2}"
TIMEOUT="${TIMEOUT:-1}"
FUZZ_ARGS="${FUZZ_ARGS:-}"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

usage() { sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 1 ] || usage
TARGET="$1"
LIMIT="${2:-60}"

ALL=$(sed -n '/set(YUNXIU_FUZZ_TARGETS/,/)/p' "$ROOT/fuzz/targets.cmake" |
  sed 's/set(YUNXIU_FUZZ_TARGETS//; s/)//' | tr -s ' \n' '\n' | grep -v '^$')
if [ "$TARGET" = all ]; then
  TARGETS="$ALL"
elif grep -qx "$TARGET" <<<"$ALL"; then
  TARGETS="$TARGET"
else
  echo "unknown target '$TARGET'; one of: all" $ALL >&2
  exit 2
fi

case "$LIMIT" in
  -runs=[0-9]*) LIMIT_ARGS=("$LIMIT") ;;
  [0-9]*) LIMIT_ARGS=("-max_total_time=$LIMIT") ;;
  *) usage ;;
esac

command -v clang++ >/dev/null || { echo "clang++ is missing: INSTALL_FUZZ_TOOLS=1 scripts/install-deps.sh" >&2; exit 1; }

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DYUNXIU_FUZZ=ON -DYUNXIU_BUILD_GUI=OFF >/dev/null
fi
build_targets=()
for t in $TARGETS; do build_targets+=("fuzz_$t"); done
# Under a lock: two fuzz runs may share the build folder (one per core), and ninja must not run
# twice in one folder.
nice -n "$NICE" flock "$BUILD_DIR/.build-lock" cmake --build "$BUILD_DIR" -j"$JOBS" --target "${build_targets[@]}"

SUMMARY=()
for t in $TARGETS; do
  corpus="$BUILD_DIR/corpus/$t"
  artifacts="$BUILD_DIR/artifacts/$t/"
  log="$BUILD_DIR/logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  echo "== fuzz_$t ${LIMIT_ARGS[*]}"
  set +e
  # -timeout: an input that takes longer counts as a hang. Leak checking is on (ASan).
  # shellcheck disable=SC2086
  nice -n "$NICE" "$BUILD_DIR/fuzz/fuzz_$t" "${LIMIT_ARGS[@]}" -timeout="$TIMEOUT" -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 $FUZZ_ARGS \
    "$corpus" "$ROOT/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  set -e
  # Final stats: "stat::number_of_executed_units: N"; coverage from the last "cov:" status line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | sed 's/ft: //')
  found=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' \) | wc -l)
  result=ok
  if [ "$rc" -ne 0 ]; then
    result="FAILED (exit $rc, see $log)"
    grep -m3 -E 'ERROR: |runtime error|SUMMARY' "$log" || true
  fi
  printf '   runs %s, cov %s, ft %s, artifacts %s: %s\n' "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found" "$result"
  SUMMARY+=("$(printf '%-16s %12s %8s %8s %9s  %s' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found" "$result")")
done

echo
printf '%-16s %12s %8s %8s %9s  %s\n' target runs cov ft artifacts result
for line in "${SUMMARY[@]}"; do echo "$line"; done
