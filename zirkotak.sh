#!/usr/bin/env bash
# Zirkotak set-up, build, run and test.
#
#   ./zirkotak.sh run    install missing packages, build, start Torvex
#   ./zirkotak.sh test   install missing packages, build, run every test
#                        (but the long soak tests: ctest -L soak in build/)
#   ./zirkotak.sh test --sanitize
#                        the same with AddressSanitizer and
#                        UndefinedBehaviorSanitizer, in build-sanitize/;
#                        ZK_TEST_LABELS='race|interface' builds and runs only
#                        the tests of those labels
#   ./zirkotak.sh fuzz [seconds]
#                        build the protocol fuzzer with clang (build-fuzz/)
#                        and run it (default 60 s) on the seed corpus
#   ./zirkotak.sh build  install missing packages and build only
#   ./zirkotak.sh bench  build and run every benchmark (bench/) and print its table
#   ./zirkotak.sh sim    build and start the track simulator (tracksim) on
#                        /tmp/zk-track; further arguments go to tracksim
#   ./zirkotak.sh package  build the Debian package (build/zirkotak_*.deb)
#                        and check it with lintian
#   ./zirkotak.sh format [--fix]
#                        check that every line changed since the commit in
#                        .ci/formatiert-ab follows .clang-format; --fix
#                        formats those lines in the working tree
#   ./zirkotak.sh tidy   clang-tidy (.clang-tidy) on the C++ files changed
#                        since that commit, in the build folder's compile
#                        database
#
# Safe to run again: packages already installed are skipped and the build
# is incremental.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# What building and running Torvex needs; each further command adds its own.
PAKETE=(
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-serialport-dev
  qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools cmake ninja-build g++ ccache
  fonts-dejavu-core gstreamer1.0-plugins-good python3 qt6-translations-l10n
  qt6-charts-dev libqt6opengl6-dev
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev pkg-config
)
# The tests: pty tools, PDF text, the board in a browser, the benchmarks'
# short runs, and the package checks.
TEST_PAKETE=(
  socat xvfb xauth poppler-utils libbenchmark-dev
  chromium chromium-driver python3-selenium
  librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
)
PAKET_PAKETE=(librsvg2-bin desktop-file-utils appstream dpkg-dev lintian)
FUZZ_PAKETE=(clang libclang-rt-14-dev)
BENCH_PAKETE=(libbenchmark-dev socat)
PRUEF_PAKETE=(clang-format clang-tidy git)
BUILD_DIR=${ZK_BUILD_DIR:-build}

pakete_installieren() {
  local fehlen=()
  for p in "${PAKETE[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      fehlen+=("$p")
    fi
  done
  [ ${#fehlen[@]} -eq 0 ] && return 0
  echo "Installing: ${fehlen[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${fehlen[@]}"
}

# Further cmake options for a new build folder: ZUSATZ=(...).  ZK_CMAKE_ARGS
# adds options to every configure (CI: -DZK_WERROR=ON).
ZUSATZ=()
konfigurieren() {
  # shellcheck disable=SC2206
  local weitere=(${ZK_CMAKE_ARGS:-})
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${ZUSATZ[@]}" "${weitere[@]}"
  else
    # Again on every run: tools and libraries installed since (the tests'
    # packages after a first `run`) are found, and ZK_CMAKE_ARGS applies.
    cmake -S . -B "$BUILD_DIR" "${weitere[@]}" > /dev/null
  fi
}

bauen() {
  konfigurieren
  cmake --build "$BUILD_DIR" "$@"
}

case "${1:-}" in
  run)
    pakete_installieren
    bauen
    exec "$BUILD_DIR/app/torvex"
    ;;
  test)
    pakete_installieren "${TEST_PAKETE[@]}"
    if [ "${2:-}" = "--sanitize" ]; then
      BUILD_DIR=${ZK_SANITIZE_DIR:-build-sanitize}
      # Warnings as errors only in the normal build: the sanitizers make
      # g++ warn about code it cannot see through.
      # File by file, not in unity batches: this build is also the proof
      # that each source compiles on its own (a batch lets a file use a
      # name that only the file before it defines).
      ZUSATZ=(-DZK_SANITIZE=ON -DZK_WERROR=OFF -DZK_UNITY=OFF)
      # Leaks are not checked: Qt's plugins and caches live until exit.
      export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}
      export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    fi
    auswahl=(-LE soak)
    if [ -n "${ZK_TEST_LABELS:-}" ]; then
      auswahl=(-L "$ZK_TEST_LABELS" -LE soak)
      konfigurieren
      # Only the test programs of those labels: each folder's tests are one
      # program, zk_tests_<label>.
      ziele=()
      IFS='|' read -ra labels <<< "$ZK_TEST_LABELS"
      for l in "${labels[@]}"; do
        if grep -q "^build zk_tests_$l:" "$BUILD_DIR/build.ninja"; then ziele+=("zk_tests_$l"); fi
      done
      cmake --build "$BUILD_DIR" --target "${ziele[@]}"
    else
      bauen
      # The benchmarks' short runs are tests too.
      if grep -q '^build zk_bench:' "$BUILD_DIR/build.ninja" 2>/dev/null; then
        cmake --build "$BUILD_DIR" --target zk_bench
      fi
    fi
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "${auswahl[@]}"
    ;;
  fuzz)
    pakete_installieren "${FUZZ_PAKETE[@]}"
    dauer=${2:-60}
    FUZZ_DIR=${ZK_FUZZ_DIR:-build-fuzz}
    if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
      CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_FUZZ=ON
    fi
    cmake --build "$FUZZ_DIR" --target zk_fuzz_protokoll
    # New inputs go to the working corpus in the build folder; the seeds
    # in stress/korpus stay as they are.  A finding is written to
    # $FUZZ_DIR/crash-* and ends the run with an error.
    mkdir -p "$FUZZ_DIR/korpus"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
    QT_QPA_PLATFORM=offscreen "$FUZZ_DIR/stress/zk_fuzz_protokoll" -max_total_time="$dauer" -print_final_stats=1 \
      -artifact_prefix="$FUZZ_DIR/" "$FUZZ_DIR/korpus" stress/korpus
    ;;
  build)
    pakete_installieren
    bauen
    ;;
  bench)
    pakete_installieren "${BENCH_PAKETE[@]}"
    konfigurieren
    cmake --build "$BUILD_DIR" --target zk_bench
    # Each benchmark also writes its figures as JSON; one table at the end
    # puts them beside their goals, with the machine's load before and after.
    ergebnisse="$BUILD_DIR/bench-ergebnisse"
    rm -rf "$ergebnisse" && mkdir -p "$ergebnisse"
    last_start=$(cut -d' ' -f1-3 /proc/loadavg)
    for b in "$BUILD_DIR"/bench/zk_bench_*; do
      [ -f "$b" ] && [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b" --benchmark_out="$ergebnisse/$(basename "$b").json" --benchmark_out_format=json \
        || echo "($(basename "$b") ended with an error)"
    done
    last_ende=$(cut -d' ' -f1-3 /proc/loadavg)
    python3 bench/zusammenfassung.py "$ergebnisse" "$last_start" "$last_ende"
    ;;
  sim)
    pakete_installieren
    bauen
    shift
    exec "$BUILD_DIR/interface/tracksim" "$@"
    ;;
  package)
    pakete_installieren "${PAKET_PAKETE[@]}"
    bauen
    (cd "$BUILD_DIR" && cpack -G DEB)
    deb=$(ls -t "$BUILD_DIR"/zirkotak_*.deb | head -n 1)
    lintian --fail-on error "$deb"
    echo "Package: $deb (install: sudo apt install ./$deb)"
    ;;
  format)
    pakete_installieren "${PRUEF_PAKETE[@]}"
    basis=$(tr -d '[:space:]' < .ci/formatiert-ab)
    if ! git cat-file -e "$basis^{commit}" 2>/dev/null; then
      echo "format: base $basis is not in this clone (shallow?); fetch the history first" >&2
      exit 1
    fi
    if [ "${2:-}" = "--fix" ]; then
      git clang-format --extensions cpp,h "$basis" || true
      exit 0
    fi
    # Only lines changed since the base: older code keeps its layout until
    # somebody touches it.
    abweichung=$(git clang-format --extensions cpp,h --diff "$basis" HEAD)
    if printf '%s\n' "$abweichung" | grep -q '^diff --git'; then
      printf '%s\n' "$abweichung"
      echo "Changed lines are not formatted: ./zirkotak.sh format --fix" >&2
      exit 1
    fi
    echo "Format: every line changed since $basis is formatted."
    ;;
  tidy)
    pakete_installieren "${PRUEF_PAKETE[@]}"
    konfigurieren
    basis=$(tr -d '[:space:]' < .ci/formatiert-ab)
    mapfile -t dateien < <(git diff --name-only --diff-filter=AM "$basis" -- '*.cpp' | grep -v '^stress/' || true)
    [ ${#dateien[@]} -eq 0 ] && { echo "tidy: no changed C++ files"; exit 0; }
    # The moc and resource files a source includes must exist first.
    cmake --build "$BUILD_DIR" --target all > /dev/null
    # With unity batches the compile database names the batch files; a copy
    # of it names every source of a batch with the batch's command.
    python3 - "$BUILD_DIR" <<'PY'
import json, os, re, sys
bau = os.path.abspath(sys.argv[1])
ziel = os.path.join(bau, 'tidy')
os.makedirs(ziel, exist_ok=True)
eintraege = []
for e in json.load(open(os.path.join(bau, 'compile_commands.json'))):
    if not re.search(r'unity_[0-9]+_cxx\.cxx$', e['file']):
        eintraege.append(e)
        continue
    for quelle in re.findall(r'#include "([^"]+)"', open(e['file']).read()):
        eintraege.append(dict(e, file=quelle, command=e['command'].replace(e['file'], quelle)))
json.dump(eintraege, open(os.path.join(ziel, 'compile_commands.json'), 'w'), indent=1)
PY
    printf '%s\n' "${dateien[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$BUILD_DIR/tidy" --quiet
    ;;
  *)
    echo "usage: $0 run|test [--sanitize]|build|bench|fuzz [seconds]|sim|package|format [--fix]|tidy" >&2
    exit 2
    ;;
esac
