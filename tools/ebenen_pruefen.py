#!/usr/bin/env python3
"""Checks the floors of the house by the #include lines.

shell/ is the ground floor and includes nothing above it; the subsystems on
the first floor include the shell and the subsystems listed for them; app/
(the composition root) may include everything.  Within race/ no two headers
may include each other in a circle.  The lane and race state `Daten` is the
race engine's: outside race/ (tests aside) it is read, never written, and
never taken by a reference that can write (the run control's operations in
race/Laufsteuerung.h change it).  Exit 1 with the offending lines.
"""
import os
import re
import sys

ERLAUBT = {
    'shell': {'shell'},
    'masterdata': {'shell', 'masterdata'},
    'interface': {'shell', 'interface'},
    'race': {'shell', 'race'},
    'series': {'shell', 'series', 'race', 'masterdata'},
    'results': {'shell', 'results', 'race', 'masterdata', 'series'},
    'catalogue_editor': {'shell', 'catalogue_editor'},
    'board': {'shell', 'race', 'board'},
    'app': None,  # the composition root sees every floor
    'tools': None,
    'bench': None,  # benchmarks, like app/ on top
    'stress': None,  # fuzzer and soak tests, like app/ on top
}
# Tests may use the simulated track interface as a test fixture.
TEST_ZUSATZ = {'interface/tracksim'}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# A write to Daten: an assignment, compound assignment, increment or
# decrement of a member (with any index), or a reference that can write.
DATEN_SCHREIBEN = re.compile(
    r'(?<![\w.>])Daten\.\w+(?:\s*\[[^\]]*\])*(?:\.\w+(?:\s*\[[^\]]*\])*)*\s*(?:[-+*/|&^]?=(?!=)|\+\+|--)'
    r'|(?:\+\+|--)\s*Daten\.'
    r'|(?<!const )\bDatenModul\s*&\s*\w+\s*=\s*Daten\b')


def quellen(wurzel):
    for d, dirs, files in os.walk(wurzel):
        dirs[:] = [x for x in dirs if not x.startswith(('build', '.'))]
        for f in files:
            if f.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(d, f), wurzel)


def main():
    wurzel = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    fehler = []
    race_graph = {}
    for pfad in quellen(wurzel):
        stock = pfad.split(os.sep)[0]
        if stock not in ERLAUBT:
            continue
        erlaubt = ERLAUBT[stock]
        ist_test = '/tests/' in pfad.replace(os.sep, '/')
        text = open(os.path.join(wurzel, pfad), encoding='utf-8').read()
        daten_lesen = stock not in ('race', 'tools', 'bench', 'stress') and not ist_test
        for nr, zeile in enumerate(text.splitlines(), 1):
            if daten_lesen and DATEN_SCHREIBEN.search(zeile.split('//')[0]):
                fehler.append(f'{pfad}:{nr}: {stock}/ writes the race state Daten (use race/Laufsteuerung.h)')
            m = INCLUDE.match(zeile)
            if not m or m.group(1).endswith('.moc'):
                continue
            ziel = m.group(1)
            if '/' not in ziel:
                fehler.append(f'{pfad}:{nr}: include not qualified by folder: {ziel}')
                continue
            zielstock = ziel.split('/')[0]
            if erlaubt is not None and zielstock not in erlaubt:
                if not (ist_test and any(ziel.startswith(z + '/') for z in TEST_ZUSATZ)):
                    fehler.append(f'{pfad}:{nr}: {stock}/ must not include {ziel}')
            if stock == 'race' and zielstock == 'race' and not ist_test:
                race_graph.setdefault(pfad, set()).add(ziel)
    # Circles among race/ files: a.cpp/a.h form one unit.
    def einheit(p):
        return os.path.splitext(p)[0]
    kanten = {}
    for quelle, ziele in race_graph.items():
        for z in ziele:
            if einheit(z) != einheit(quelle):
                kanten.setdefault(einheit(quelle), set()).add(einheit(z))
    farbe = {}
    stapel = []

    def besuche(k):
        farbe[k] = 1
        stapel.append(k)
        for n in sorted(kanten.get(k, ())):
            if farbe.get(n) == 1:
                kreis = stapel[stapel.index(n):] + [n]
                fehler.append('include circle in race/: ' + ' -> '.join(kreis))
            elif farbe.get(n) is None:
                besuche(n)
        stapel.pop()
        farbe[k] = 2

    for k in sorted(kanten):
        if farbe.get(k) is None:
            besuche(k)
    for f in fehler:
        print(f)
    print(f'{len(fehler)} floor violations' if fehler else 'floors clean')
    return 1 if fehler else 0


if __name__ == '__main__':
    sys.exit(main())
