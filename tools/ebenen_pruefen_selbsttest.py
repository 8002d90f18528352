#!/usr/bin/env python3
"""The floor check catches what it promises: an include that goes up, a
write to the race state outside race/, and a loose hook (a std::function
outside an object) in the logic of a subsystem, on a small tree made here."""
import os
import subprocess
import sys
import tempfile

PRUEFER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ebenen_pruefen.py')

FAELLE = {
    # file -> (text, the findings expected in it: "file:line", a tuple of
    # them, or None)
    'race/Laufsteuerung.cpp': ('void f() { Daten.LaufNr = 1; DatenModul &d = Daten; d.Durchgang++; }\n', None),
    'series/Lesen.cpp': ('int f() { const DatenModul &d = Daten; return Daten.LaufNr == 1 ? d.Durchgang : 0; }\n', None),
    'series/Schreiben.cpp': ('void f() { Daten.Durchgang = 2; }\n', 'series/Schreiben.cpp:1'),
    'series/Feld.cpp': ('void f() { Daten.FahrerName[s] = x; }\n', 'series/Feld.cpp:1'),
    'results/Plus.cpp': ('void f() { ++Daten.LaufNr; }\n', 'results/Plus.cpp:1'),
    'app/Referenz.cpp': ('void f() { DatenModul &d = Daten; }\n', 'app/Referenz.cpp:1'),
    'app/Kommentar.cpp': ('void f() {} // Daten.LaufNr = 1 was here\n', None),
    'series/tests/tst_x.cpp': ('void f() { Daten.LaufNr = 3; }\n', None),
    'race/Hoch.cpp': ('#include "series/Teilnehmer.h"\n', 'race/Hoch.cpp:1'),
    # Loose hooks: the form the wiring filled before they became Anschluss.
    'series/Haken.h': ('#pragma once\n#include <functional>\nnamespace serie {\n'
                       '// the window sets it\nextern std::function<void()> Beobachter;\n}\n', 'series/Haken.h:5'),
    'series/Haken.cpp': ('#include "series/Haken.h"\nnamespace serie {\nstd::function<void()> Beobachter;\n'
                         'void melden() { if (Beobachter) Beobachter(); }\n}\n', 'series/Haken.cpp:3'),
    'app/Verdrahtung.cpp': ('void TorvexVerdrahten() { serie::Beobachter = [] {}; Zaehler::anzeige = {}; }\n'
                            'std::function<void()> appDarf;\n', None),
    'shell/Zaehler.h': ('class Zaehler : public QObject {\n    Q_OBJECT\npublic:\n'
                        '    static std::function<void(const QString &tabelle,\n                              int n)> anzeige;\n'
                        '    static inline const ::std::function<int()> quelle{};\n'
                        '    std::function<void()> geändert;\n'
                        '    void setzen(std::function<void()> f, const std::vector<std::function<int()>> &g);\n'
                        '    static std::function<int()> macher();\n'
                        '};\n', ('shell/Zaehler.h:4', 'shell/Zaehler.h:6')),
    'results/Anonym.cpp': ('namespace {\nstatic std::function<int()> zähler = [] { return 1; };\n}\n'
                           'template <class T> void f()\n{\n    std::function<int()> lokal;\n'
                           '    static std::function<int()> auchLokal;\n    auto g = [] { std::function<void()> h; };\n}\n'
                           'std::function<int()> macher(int n);\n'
                           'std::function<void()> &haken()\n{\n    static std::function<void()> h;\n    return h;\n}\n',
                           ('results/Anonym.cpp:2', 'results/Anonym.cpp:11')),
    'masterdata/Alias.h': ('using Rueckruf = std::function<void(int)>;\ntypedef std::function<bool()> Frage;\n'
                           'extern Rueckruf fertig;\nstruct S { Rueckruf r; static Frage f; };\n'
                           'Rueckruf machen();\nFrage Fenster::frage = nullptr;\n',
                           ('masterdata/Alias.h:3', 'masterdata/Alias.h:4', 'masterdata/Alias.h:6')),
    'interface/Text.cpp': ('// extern std::function<void()> alt;\n/* static std::function<void()> x; */\n'
                           'const char *t = "std::function<void()> y;";\n'
                           '#define HAKEN std::function<void()> z;\n'
                           'enum class Art { a, b };\nstruct Relais { std::function<bool(const QString &)> senden; };\n', None),
    'board/tests/tst_haken.cpp': ('std::function<void()> testHaken;\n', None),
    'race/fenster/frmProbe.h': ('class frmProbe {\npublic:\n    static std::function<bool()> vorhanden;\n};\n', None),
    'race/fenster/frmGefuellt.h': ('class frmGefuellt {\npublic:\n    static std::function<void()> zeigen;\n};\n',
                                   'race/fenster/frmGefuellt.h:3'),
    'app/Fenster.cpp': ('void f() { frmGefuellt::zeigen = [] {}; }\n', None),
    'app/tests/tst_probe.cpp': ('void f() { frmProbe::vorhanden = [] { return false; }; }\n', None),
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
            erwartet = {erwartet} if isinstance(erwartet, str) else set(erwartet or ())
            treffer = [z for z in zeilen if z.startswith(pfad + ':')]
            gemeldet = {':'.join(z.split(':')[:2]) for z in treffer}
            for e in sorted(erwartet - gemeldet):
                fehler.append(f'{e}: not reported')
            falsch = [z for z in treffer if ':'.join(z.split(':')[:2]) not in erwartet]
            if falsch:
                fehler.append(f'{pfad}: reported wrongly: {falsch}')
        for f in fehler:
            print(f)
        print('\n'.join(zeilen))
        return 1 if fehler else 0


if __name__ == '__main__':
    sys.exit(main())
