#!/usr/bin/env python3
"""The floor check catches what it promises: an include that goes up, and a
write to the race state outside race/, on a small tree made here."""
import os
import subprocess
import sys
import tempfile

PRUEFER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ebenen_pruefen.py')

FAELLE = {
    # file -> (text, expected finding or None)
    'race/Laufsteuerung.cpp': ('void f() { Daten.LaufNr = 1; DatenModul &d = Daten; d.Durchgang++; }\n', None),
    'series/Lesen.cpp': ('int f() { const DatenModul &d = Daten; return Daten.LaufNr == 1 ? d.Durchgang : 0; }\n', None),
    'series/Schreiben.cpp': ('void f() { Daten.Durchgang = 2; }\n', 'series/Schreiben.cpp:1'),
    'series/Feld.cpp': ('void f() { Daten.FahrerName[s] = x; }\n', 'series/Feld.cpp:1'),
    'results/Plus.cpp': ('void f() { ++Daten.LaufNr; }\n', 'results/Plus.cpp:1'),
    'app/Referenz.cpp': ('void f() { DatenModul &d = Daten; }\n', 'app/Referenz.cpp:1'),
    'app/Kommentar.cpp': ('void f() {} // Daten.LaufNr = 1 was here\n', None),
    'series/tests/tst_x.cpp': ('void f() { Daten.LaufNr = 3; }\n', None),
    'race/Hoch.cpp': ('#include "series/Teilnehmer.h"\n', 'race/Hoch.cpp:1'),
}


def main():
    with tempfile.TemporaryDirectory() as wurzel:
        for pfad, (text, _) in FAELLE.items():
            ziel = os.path.join(wurzel, pfad)
            os.makedirs(os.path.dirname(ziel), exist_ok=True)
            with open(ziel, 'w', encoding='utf-8') as f:
                f.write(text)
        lauf = subprocess.run([sys.executable, PRUEFER, wurzel], capture_output=True, text=True)
        zeilen = lauf.stdout.splitlines()
        fehler = []
        if lauf.returncode != 1:
            fehler.append(f'exit {lauf.returncode}, expected 1')
        for pfad, (_, erwartet) in FAELLE.items():
            treffer = [z for z in zeilen if z.startswith(pfad + ':')]
            if erwartet and not any(z.startswith(erwartet + ':') for z in treffer):
                fehler.append(f'{pfad}: not reported')
            if not erwartet and treffer:
                fehler.append(f'{pfad}: reported wrongly: {treffer}')
        for f in fehler:
            print(f)
        print('\n'.join(zeilen))
        return 1 if fehler else 0


if __name__ == '__main__':
    sys.exit(main())
