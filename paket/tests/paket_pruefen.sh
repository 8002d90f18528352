#!/usr/bin/env bash
# paket_pruefen.sh CPACK BUILD_DIR
#
# Builds the Debian package from the finished build, unpacks it into a
# temporary root (dpkg -x), checks its contents and dependencies, starts the
# installed Torvex there headless with a fresh data folder and checks that
# its start-up restores the shipped files; then lintian must report no error.
set -euo pipefail
cpack=$1
build=$(readlink -f "$2")

for werkzeug in dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$werkzeug" >/dev/null || { echo "$werkzeug missing (dpkg-dev, lintian)"; exit 77; }
done

tmp=$(mktemp -d)
torvex_pid=
aufraeumen() {
  [ -n "$torvex_pid" ] && kill -KILL "$torvex_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap aufraeumen EXIT
fehler() { echo "FAIL: $*" >&2; exit 1; }

# ---- the package
(cd "$build" && "$cpack" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fehler "cpack"; }
deb=$(ls "$tmp"/out/*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6serialport6 libqt6sql6-sqlite; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fehler "dependency $p missing"
done

# ---- its contents
root=$tmp/root
dpkg -x "$deb" "$root"
for f in usr/bin/torvex usr/bin/lexivo \
         usr/share/zirkotak/TorvexDatV1.001 usr/share/zirkotak/text.001 usr/share/zirkotak/Sound/Tada.wav \
         usr/share/applications/org.zirkotak.Torvex.desktop usr/share/applications/org.zirkotak.Lexivo.desktop \
         usr/share/metainfo/org.zirkotak.Torvex.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.zirkotak.Torvex.svg \
         usr/share/icons/hicolor/48x48/apps/org.zirkotak.Torvex.png \
         usr/share/icons/hicolor/256x256/apps/org.zirkotak.Lexivo.png \
         usr/share/doc/zirkotak/copyright usr/share/doc/zirkotak/changelog.gz \
         usr/share/man/man1/torvex.1.gz usr/share/man/man1/lexivo.1.gz; do
  [ -s "$root/$f" ] || fehler "$f not in the package"
done
[ "$(ls "$root"/usr/share/zirkotak/Sound/*.wav | wc -l)" -eq 14 ] || fehler "not all 14 sound files in the package"

# ---- the installed programs answer on their command line
"$root/usr/bin/torvex" --version | grep -q "^Torvex [0-9]" || fehler "torvex --version"
"$root/usr/bin/lexivo" --version | grep -q "^Lexivo [0-9]" || fehler "lexivo --version"

# ---- the installed Torvex restores the shipped files into a fresh data folder
daten=$tmp/daten
mkdir -p "$tmp/config"
env -u ZK_SHARE_DIR -u TORVEX_HOME XDG_CONFIG_HOME="$tmp/config" QT_QPA_PLATFORM=offscreen \
  QT_LOGGING_RULES='qt.multimedia*=false' \
  "$root/usr/bin/torvex" --data "$daten" --simulation >"$tmp/torvex.log" 2>&1 &
torvex_pid=$!
alle_da() {
  [ -s "$daten/TorvexDatV1.mdb" ] && [ -s "$daten/Text.mdb" ] || return 1
  for w in "$root"/usr/share/zirkotak/Sound/*.wav; do
    cmp -s "$w" "$daten/Sound/$(basename "$w")" || return 1
  done
}
for _ in $(seq 1 300); do
  alle_da && break
  kill -0 "$torvex_pid" 2>/dev/null || { cat "$tmp/torvex.log"; fehler "torvex ended during its start"; }
  sleep 0.1
done
alle_da || { cat "$tmp/torvex.log"; ls -lR "$daten"; fehler "the start-up did not restore the shipped files"; }
kill -TERM "$torvex_pid"
rc=0
wait "$torvex_pid" || rc=$?
torvex_pid=
[ "$rc" -eq 0 ] || { cat "$tmp/torvex.log"; fehler "torvex ended with $rc after SIGTERM"; }
if [ -f "$daten/Fehler.txt" ] && grep -qi "share\|001" "$daten/Fehler.txt"; then
  cat "$daten/Fehler.txt"
  fehler "a shipped copy was not found"
fi
echo "installed Torvex restored the shipped files"

# ---- lintian: no error
lintian --fail-on error "$deb" | tee "$tmp/lintian.log" || fehler "lintian reports errors"
echo "lintian: no error"
