#!/usr/bin/env bash
# The README's test command, run against stand-ins of what it calls (setup, build, ctest, xvfb-run):
# its exit status is the runs' (a failing normal or sanitizer run fails the command, which is all
# CI sees), and the skipped cases it lists are those of the runs themselves.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A checkout with the command under test, stand-in set-up and build scripts, and stand-ins of ctest
# and xvfb-run first on the path. The ctest stand-in writes the build folder's LastTest.log as ctest
# does, for a listing (-N) too, and ends with the status asked for that folder.
mkdir -p "$work/repo/scripts" "$work/bin"
cp "$script" "$work/repo/scripts/test"
# The set-up and build stand-ins fail where the row asks (STANDIN_FAILS: "setup", "normal" or "asan").
printf '#!/bin/sh\n[ "${STANDIN_FAILS:-}" = setup ] && exit 100\nexit 0\n' > "$work/repo/scripts/setup"
printf '#!/bin/sh\n[ "${STANDIN_FAILS:-}" = "$1" ] && exit 3\nexit 0\n' > "$work/repo/scripts/build"
cat > "$work/bin/xvfb-run" <<'STANDIN'
#!/bin/sh
while [ $# -gt 0 ]; do case "$1" in -a) shift ;; -s) shift 2 ;; *) break ;; esac; done
exec "$@"
STANDIN
cat > "$work/bin/ctest" <<'STANDIN'
#!/bin/sh
dir=; list=0
while [ $# -gt 0 ]; do
  case "$1" in --test-dir) dir=$2; shift ;; -N) list=1 ;; esac
  shift
done
mkdir -p "$dir/Testing/Temporary"
log="$dir/Testing/Temporary/LastTest.log"
if [ "$list" = 1 ]; then
  printf 'Start testing: now\n----------------------------------------------------------\nEnd testing: now\n' > "$log"
  echo "Total Tests: 2"
  exit 0
fi
cat "$STANDIN_LOGS/$dir.log" > "$log"
exit "$(cat "$STANDIN_LOGS/$dir.status")"
STANDIN
chmod +x "$work/repo/scripts/"* "$work/bin/"*

# A run's log with one case skipped, as a gtest program prints it.
skipped_log() {
  cat <<'LOG'
1/2 Test: basekit_file_replacement_disks
[ RUN      ] FileReplacementOnDisks.ExtWithoutFallocateCountsTheMapBlocks
/work/tests/basekit/test_file_replacement_disks.cpp:259: Skipped
loop devices need root
[  SKIPPED ] FileReplacementOnDisks.ExtWithoutFallocateCountsTheMapBlocks (0 ms)
LOG
}

# One row: the statuses of the normal and the sanitizer run; what the command must end with and
# print. STANDIN_FAILS, set around a row, makes a set-up or build step fail.
check() {
  local what=$1 normal=$2 sanitizer=$3 want=$4
  shift 4
  mkdir -p "$work/logs"
  export STANDIN_LOGS="$work/logs"
  echo "$normal" > "$work/logs/build.status"
  echo "$sanitizer" > "$work/logs/build-asan.status"
  printf '1/1 Test: model_pdb\n' > "$work/logs/build.log"
  skipped_log > "$work/logs/build-asan.log"
  rm -rf "$work/repo/build" "$work/repo/build-asan"
  local out status
  out=$(PATH="$work/bin:$PATH" "$work/repo/scripts/test" 2>&1)
  status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL: $what: ended with $status, not $want"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  fi
  for line in "$@"; do
    if ! grep -qxF -- "$line" <<< "$out"; then
      echo "FAIL: $what: no line \"$line\""; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
    fi
  done
}

skip_line="  basekit_file_replacement_disks: FileReplacementOnDisks.ExtWithoutFallocateCountsTheMapBlocks: loop devices need root"
check "both runs pass" 0 0 0 "Skipped on this machine: none" "Skipped on this machine (1), and why:" "$skip_line"
check "the normal run fails" 8 0 8 "Skipped on this machine: none"
check "the sanitizer run fails" 0 8 8 "Skipped on this machine (1), and why:" "$skip_line"
check "the sanitizer run ends otherwise" 0 2 2
# The run's own log is left for whoever looks into it, not the listing's.
if ! grep -q "FileReplacementOnDisks" "$work/repo/build-asan/Testing/Temporary/LastTest.log"; then
  echo "FAIL: the sanitizer run's LastTest.log was rewritten after the run"; failures=$((failures + 1))
fi

# A failed step ends the command with its status, though the runs of an old build would pass.
STANDIN_FAILS=setup check "the set-up fails" 0 0 100
STANDIN_FAILS=normal check "the normal build fails" 0 0 3
STANDIN_FAILS=asan check "the sanitizer build fails" 0 0 3

[ "$failures" -eq 0 ] && echo "scripts/test: every row holds"
exit $((failures > 0))
