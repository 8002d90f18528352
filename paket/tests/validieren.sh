#!/usr/bin/env bash
# validieren.sh desktop FILE...   desktop-file-validate on each file
# validieren.sh appstream FILE    appstreamcli validate (no network)
set -euo pipefail
art=$1
shift
case "$art" in
  desktop)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate missing (desktop-file-utils)"; exit 77; }
    fehler=0
    for f in "$@"; do
      # Hints are fine; warnings and errors are not.
      if ! ausgabe=$(desktop-file-validate --no-hints "$f" 2>&1) || [ -n "$ausgabe" ]; then
        echo "$ausgabe"
        fehler=1
      fi
    done
    exit $fehler
    ;;
  appstream)
    command -v appstreamcli >/dev/null || { echo "appstreamcli missing (appstream)"; exit 77; }
    exec appstreamcli validate --no-net --pedantic "$@"
    ;;
  *)
    echo "usage: $0 desktop|appstream FILE..." >&2
    exit 2
    ;;
esac
