#!/usr/bin/env python3
"""One table of the benchmark figures with their goals.

    zusammenfassung.py <folder of Google Benchmark JSON files> <loadavg at start> <loadavg at end>

Each figure is shown beside its goal and the load it was taken under, and
whether the goal was met or by how much it was missed.  A benchmark that
failed (an impulse lost, a window that did not come) is shown as failed.
"""
import json
import pathlib
import re
import sys

# (name pattern, counter or "time", what, goal (upper bound), unit, load)
ZIELE = [
    (r"BM_Impulspfad/20/", "p99_us", "booking, wired, p99", 300, "µs", "20 impulses/s over a pty"),
    (r"BM_Impulspfad/100/", "p99_us", "booking, wired, p99", 300, "µs", "100 impulses/s over a pty"),
    (r"BM_EndeZuEnde/80/", "p99_us", "write to painted, p99", 1000, "µs", "80 messages/s (line rate)"),
    (r"BM_EndeZuEnde/2000/", "p99_us", "write to painted, p99", 2000, "µs", "2,000 messages/s (25x)"),
    (r"BM_ImpulsMitTafel", "p99_ratio", "impulse p99, 50 viewers / none", 1.2, "x", "50 WebSocket viewers"),
    (r"BM_Impulspfad/20/", "loop_lag_p99_us", "event-loop lag, p99", 500, "µs", "20 impulses/s over a pty"),
    (r"BM_Impulspfad/100/", "loop_lag_p99_us", "event-loop lag, p99", 500, "µs", "100 impulses/s over a pty"),
    (r"BM_EndeZuEnde/80/", "loop_lag_p99_us", "event-loop lag, p99", 500, "µs", "80 messages/s (line rate)"),
    (r"BM_EndeZuEnde/2000/", "loop_lag_p99_us", "event-loop lag, p99", 500, "µs", "2,000 messages/s (25x)"),
    (r"BM_ImpulsMitTafel", "loop_lag_p99_50viewers_us", "event-loop lag, p99", 500, "µs",
     "board with 50 viewers, impulses 1 ms apart"),
    (r"BM_AuswertungOeffnen", "time", "evaluation window opened", 300, "ms", "10,000 races stored"),
    (r"BM_RennenZeigen16000", "time", "16,000-lap race shown", 300, "ms", "10,000 races stored"),
    (r"BM_Diagramm16000", "time", "lap chart of 16,000 laps", 300, "ms", "10,000 races stored"),
]
# Figures without a goal of their own, shown for completeness.
OHNE_ZIEL = [
    (r"BM_LaufSpeichern/", "time", "heat of 16,000 laps stored", "ms"),
    (r"BM_LaufRohSpeichern/", "time", "same rows, bare inserts", "ms"),
    (r"BM_RennenLoeschen/", "time", "series race with results deleted", "ms"),
    (r"BM_Start", "window_ms", "launch to start window", "ms"),
    (r"BM_Start", "interface_ms", "launch to interface found", "ms"),
]
ZEIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def laden(ordner):
    läufe = []
    for datei in sorted(pathlib.Path(ordner).glob("*.json")):
        try:
            daten = json.loads(datei.read_text())
        except (OSError, ValueError) as fehler:
            print(f"(unreadable: {datei.name}: {fehler})")
            continue
        läufe.extend(daten.get("benchmarks", []))
    return läufe


def wert(lauf, zähler):
    if zähler == "time":
        return float(lauf["real_time"]) * ZEIT_MS.get(lauf.get("time_unit", "ns"), 1e-6)
    return lauf.get(zähler)


def zahl(w, einheit):
    if einheit == "x":
        return f"{w:.2f}x"
    return f"{w:,.0f} {einheit}" if w >= 100 else f"{w:.1f} {einheit}"


def main():
    ordner, last_start, last_ende = sys.argv[1], sys.argv[2], sys.argv[3]
    läufe = laden(ordner)
    zeilen = []
    verfehlt = 0
    for muster, zähler, was, ziel, einheit, last in ZIELE:
        treffer = [l for l in läufe if re.match(muster, l.get("name", ""))]
        if not treffer:
            zeilen.append((was, "not run", f"<= {zahl(ziel, einheit)}", "-", last))
            continue
        for l in treffer:
            if l.get("error_occurred"):
                zeilen.append((was, "failed", f"<= {zahl(ziel, einheit)}", l.get("error_message", ""), last))
                verfehlt += 1
                continue
            w = wert(l, zähler)
            if w is None:
                zeilen.append((was, "no figure", f"<= {zahl(ziel, einheit)}", "-", last))
                continue
            if w <= ziel:
                urteil = "met"
            else:
                verfehlt += 1
                urteil = f"missed by {zahl(w - ziel, einheit)} ({(w / ziel - 1) * 100:.0f} %)"
            zeilen.append((was, zahl(w, einheit), f"<= {zahl(ziel, einheit)}", urteil, last))
    for muster, zähler, was, einheit in OHNE_ZIEL:
        for l in (l for l in läufe if re.match(muster, l.get("name", ""))):
            w = None if l.get("error_occurred") else wert(l, zähler)
            name = l.get("name", "")
            n = re.search(r"/(\d+)/", name)
            last = f"N = {n.group(1)} races stored" if n and "Start" not in name else ""
            zeilen.append((was, "failed" if w is None else zahl(w, einheit), "-", "-", last))

    kopf = ("figure", "value", "goal", "met?", "load")
    breiten = [max(len(str(z[i])) for z in zeilen + [kopf]) for i in range(5)]
    print()
    print(f"Machine load (1/5/15 min, from /proc/loadavg): at start {last_start}; at end {last_ende}")
    print("  ".join(k.ljust(b) for k, b in zip(kopf, breiten)))
    print("  ".join("-" * b for b in breiten))
    for z in zeilen:
        print("  ".join(str(f).ljust(b) for f, b in zip(z, breiten)))
    print(f"\n{verfehlt} goal(s) missed or failed." if verfehlt else "\nEvery goal met.")


if __name__ == "__main__":
    main()
