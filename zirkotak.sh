#!/usr/bin/env bash
# Zirkotak set-up, build, run and test.
#
#   ./zirkotak.sh run    install missing packages, build, start Torvex
#   ./zirkotak.sh test   install missing packages, build, run every test
#   ./zirkotak.sh build  install missing packages and build only
#   ./zirkotak.sh bench  build and run every benchmark (bench/) and print its table
#   ./zirkotak.sh sim    build and start the track simulator (tracksim) on
#                        /tmp/zk-track; further arguments go to tracksim
#
# Safe to run again: packages already installed are skipped and the build
# is incremental.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

PAKETE=(
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-serialport-dev
  qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools cmake ninja-build g++
  socat xvfb xauth fonts-dejavu-core gstreamer1.0-plugins-good python3
  qt6-translations-l10n libbenchmark-dev
  qt6-charts-dev libqt6opengl6-dev
  poppler-utils
)
BUILD_DIR=${ZK_BUILD_DIR:-build}

pakete_installieren() {
  local fehlen=()
  for p in "${PAKETE[@]}"; do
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

bauen() {
  # CI builds with warnings as errors.
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_WERROR=$werror
  fi
  cmake --build "$BUILD_DIR"
}

case "${1:-}" in
  run)
    pakete_installieren
    bauen
    exec "$BUILD_DIR/app/torvex"
    ;;
  test)
    pakete_installieren
    bauen
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  build)
    pakete_installieren
    bauen
    ;;
  bench)
    pakete_installieren
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
      cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$BUILD_DIR" --target zk_bench
    for b in "$BUILD_DIR"/bench/zk_bench_*; do
      [ -f "$b" ] && [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b"
    done
    ;;
  sim)
    pakete_installieren
    bauen
    shift
    exec "$BUILD_DIR/interface/tracksim" "$@"
    ;;
  *)
    echo "usage: $0 run|test|build|bench|sim" >&2
    exit 2
    ;;
esac
