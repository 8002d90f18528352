#!/usr/bin/env python3
"""Checks the floors of the house by the #include lines.

shell/ is the ground floor and includes nothing above it; the subsystems on
the first floor include the shell and the subsystems listed for them; app/
(the composition root) may include everything.  Within race/ no two headers
may include each other in a circle.  The lane and race state `Daten` is the
race engine's: outside race/ (tests aside) it is read, never written, and
never taken by a reference that can write (the run control's operations in
race/Laufsteuerung.h change it).

A connection between the subsystems is an `Anschluss` (shell/Anschluss.h),
so that the wiring test sees it.  In the logic of the subsystems (not app/,
not fenster/, not the tests) no `std::function`, nor an alias of it, lives
outside an object: none `extern`, none at namespace scope (named or
anonymous), no static member, none a function hands out by reference or
pointer.  A window's loose `std::function` counts as well when app/ fills
it.  Members of objects, parameters and locals stay plain `std::function`.

Exit 1 with the offending lines.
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


# The logic of the subsystems: loose hooks are looked for here (fenster/ and
# the tests aside; a window's loose hook counts when app/ fills it).
LOGIK = {'shell', 'masterdata', 'interface', 'race', 'series', 'results', 'catalogue_editor', 'board'}
SPEZIFIZIERER = {'extern', 'static', 'inline', 'const', 'constexpr', 'constinit', 'thread_local',
                 'volatile', 'mutable'}
WORT = r'[A-Za-z_\u00C0-\uFFFF][\w\u00C0-\uFFFF]*'
TOKEN = re.compile(WORT + r"|::|&&|>>|[0-9][\w.']*|\S")


def ohne_kommentare(text):
    """The text with comments, string and character literals and
    preprocessor lines blanked out; line breaks stay where they were."""
    aus = []
    i, n = 0, len(text)
    zeilenanfang = True
    while i < n:
        c = text[i]
        if c == '\n':
            zeilenanfang = True
            aus.append(c)
            i += 1
            continue
        if zeilenanfang and c == '#':
            while i < n and text[i] != '\n':  # with its continuations
                if text[i] == '\\' and text.startswith('\\\n', i):
                    aus.append(' \n')
                    i += 2
                else:
                    aus.append(' ')
                    i += 1
            continue
        if not c.isspace():
            zeilenanfang = False
        vorher_wort = i > 0 and (text[i - 1].isalnum() or text[i - 1] == '_')
        if text.startswith('//', i):
            ende = text.find('\n', i)
            ende = n if ende < 0 else ende
        elif text.startswith('/*', i):
            ende = text.find('*/', i + 2)
            ende = n if ende < 0 else ende + 2
        elif text.startswith('R"', i) and not vorher_wort:
            klammer = text.find('(', i + 2)
            schluss = text.find(')' + text[i + 2:klammer] + '"', klammer) if klammer >= 0 else -1
            ende = n if schluss < 0 else schluss + (klammer - (i + 2)) + 2
        elif c == '"' or (c == "'" and not vorher_wort):  # 1'000 is a number
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            ende = min(j + 1, n)
        else:
            aus.append(c)
            i += 1
            continue
        aus.append(''.join(ch if ch == '\n' else ' ' for ch in text[i:ende]))
        i = ende
    return ''.join(aus)


def tokens(text):
    """(token, line) of a text without comments."""
    zeile, pos = 1, 0
    for m in TOKEN.finditer(text):
        zeile += text.count('\n', pos, m.start())
        pos = m.start()
        yield m.group(0), zeile


def ist_makro(t):
    return re.fullmatch(r'[A-Z][A-Z0-9_]+', t) is not None


def hinter_winkel(tk, j):
    """tk[j] is '<': the index after its '>'."""
    tiefe = 0
    while j < len(tk):
        t = tk[j]
        if t in (';', '{', '}'):
            return j
        tiefe += {'<': 1, '>': -1, '>>': -2}.get(t, 0)
        j += 1
        if tiefe <= 0:
            return j
    return j


def hinter_typ(tk, i, aliase):
    """When a std::function type (or an alias of one) starts at tk[i]: the
    index after it, else None."""
    j = i + 1 if tk[i] == '::' else i
    if tk[j:j + 4] == ['std', '::', 'function', '<']:
        return hinter_winkel(tk, j + 3)
    if j == i and tk[i] in aliase and (i == 0 or tk[i - 1] != '::'):
        return i + 1
    return None


def klammer_art(kopf):
    """What the brace after `kopf` opens: ('ns', name), ('klasse', name) or
    ('sonst', '') (a function body, an initializer, a lambda, an enum)."""
    k = list(kopf)
    while k:  # template <...>, typedef and macros in front
        if k[0] == 'template' and k[1:2] == ['<']:
            k = k[hinter_winkel(k, 1):]
        elif k[0] == 'typedef':
            k = k[1:]
        elif ist_makro(k[0]):
            k = k[1:]
            if k[:1] == ['(']:
                tiefe, j = 0, 0
                while j < len(k):
                    tiefe += {'(': 1, ')': -1}.get(k[j], 0)
                    j += 1
                    if tiefe == 0:
                        break
                k = k[j:]
        else:
            break
    if 'namespace' in k:
        namen = [t for t in k[k.index('namespace') + 1:] if re.fullmatch(WORT, t)]
        return 'ns', (namen[-1] if namen else '')
    if k == ['extern']:  # extern "C" { (the string is blanked)
        return 'ns', ''
    if k[:1] in (['class'], ['struct'], ['union']):
        namen = [t for t in k[1:] if re.fullmatch(WORT, t) and not ist_makro(t)]
        return 'klasse', (namen[0] if namen else '')
    return 'sonst', ''


def lose_haken(text, aliase):
    """[(line, name)] of the std::function objects in a source text that
    live outside an object: extern ones, ones at namespace scope, static
    members, and ones a function hands out by reference or pointer."""
    paare = list(tokens(ohne_kommentare(text)))
    tk = [t for t, _ in paare]
    funde = []
    stapel = [('ns', '', 0)]  # (kind, name, bracket depth at the brace)
    klammern = 0
    kopf = 0  # where the head of the next brace begins
    for i, t in enumerate(tk):
        if t in ('(', '['):
            klammern += 1
        elif t in (')', ']'):
            klammern -= 1
        elif t == '{':
            art = klammer_art(tk[kopf:i]) if klammern == stapel[-1][2] else ('sonst', '')
            stapel.append((art[0], art[1], klammern))
            kopf = i + 1
        elif t == '}':
            if len(stapel) > 1:
                stapel.pop()
            kopf = i + 1
        elif t == ';' and klammern == stapel[-1][2]:
            kopf = i + 1
        if t not in ('::', 'std') and t not in aliase:
            continue
        ende = hinter_typ(tk, i, aliase)
        if ende is None or (t != '::' and i > 0 and tk[i - 1] == '::'):
            continue
        art, name, tiefe = stapel[-1]
        if klammern != tiefe:
            continue  # a parameter, a template argument
        # Before the type: specifiers, then the start of a declaration.
        j = i - 1
        spez = set()
        while j >= 0 and tk[j] in SPEZIFIZIERER:
            spez.add(tk[j])
            j -= 1
        vorher = tk[j] if j >= 0 else ';'
        if not (vorher in (';', '{', '}', ':', ')', ']') or ist_makro(vorher)):
            continue
        if art == 'klasse' and 'static' not in spez:
            continue  # a member of each object
        if art == 'sonst' and 'extern' not in spez:
            continue  # a local
        # After the type: a reference or pointer, then the declarator.
        k = ende
        while k < len(tk) and tk[k] in ('const', 'volatile'):
            k += 1
        verweis = k < len(tk) and tk[k] in ('&', '&&', '*')
        while k < len(tk) and tk[k] in ('&', '&&', '*', 'const'):
            k += 1
        teile = []
        while k < len(tk) and re.fullmatch(WORT, tk[k]):
            teile.append(tk[k])
            k += 1
            if tk[k:k + 1] != ['::']:
                break
            k += 1
        if not teile or k >= len(tk):
            continue
        if tk[k] == '(':
            if not verweis and tk[k + 1:k + 2] != ['[']:
                continue  # a function that makes one (not one with a lambda)
        elif tk[k] not in (';', '=', '{', ',', '['):
            continue
        if len(teile) == 1:
            if art == 'klasse':
                teile = [name] + teile
            else:
                ns = [n for a, n, _ in stapel if a == 'ns' and n]
                teile = ns[-1:] + teile
        funde.append((paare[i][1], '::'.join(teile)))
    return funde


def aliase_von(text):
    """Names that are aliases of std::function in a source text."""
    t = ohne_kommentare(text)
    std_function = r'(?:::\s*)?std\s*::\s*function\b'
    namen = set(re.findall(r'\busing\s+(' + WORT + r')\s*=\s*' + std_function, t))
    for m in re.finditer(r'\btypedef\s+' + std_function, t):
        ende = t.find(';', m.end())
        w = re.findall(WORT, t[m.end():ende]) if ende > 0 else []
        if w:
            namen.add(w[-1])
    if re.search(r'\busing\s+' + std_function + r'\s*;|\busing\s+namespace\s+std\s*;', t):
        namen.add('function')
    return namen


def füllt(text, name):
    """Lines of a source text that assign to the hook `name` ("A::b")."""
    teile = name.split('::')
    if len(teile) > 1:
        muster = r'(?<![\w\u00C0-\uFFFF])' + re.escape(teile[-2]) + r'\s*::\s*' + re.escape(teile[-1])
    else:
        muster = r'(?<![\w\u00C0-\uFFFF.>:])' + re.escape(teile[-1])
    t = ohne_kommentare(text)
    return [t.count('\n', 0, m.start()) + 1 for m in re.finditer(muster + r'\s*=(?!=)', t)]


def lose_haken_suchen(wurzel, pfade):
    """Findings of loose hooks in the logic of the subsystems."""
    def teile(p):
        return p.replace(os.sep, '/').split('/')

    def lesen(p):
        return open(os.path.join(wurzel, p), encoding='utf-8').read()

    logik = [p for p in pfade if teile(p)[0] in LOGIK and not {'tests', 'testsupport'} & set(teile(p))]
    app = [p for p in pfade if teile(p)[0] == 'app' and 'tests' not in teile(p)]
    texte = {p: lesen(p) for p in logik}
    aliase = set()
    for p in logik:
        aliase |= aliase_von(texte[p])
    app_texte = None
    fehler = []
    for p in logik:
        for zeile, name in lose_haken(texte[p], aliase):
            if 'fenster' not in teile(p):
                fehler.append(f'{p}:{zeile}: loose hook {name} (a std::function outside an object): '
                              'make it an Anschluss (shell/Anschluss.h)')
                continue
            if app_texte is None:
                app_texte = {a: lesen(a) for a in app}
            gefüllt = [f'{a}:{z}' for a in app for z in füllt(app_texte[a], name)]
            if gefüllt:
                fehler.append(f'{p}:{zeile}: loose hook {name} of a window, filled in {gefüllt[0]}: '
                              'make it an Anschluss (shell/Anschluss.h)')
    return fehler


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
    fehler += lose_haken_suchen(wurzel, list(quellen(wurzel)))
    for f in fehler:
        print(f)
    print(f'{len(fehler)} floor violations' if fehler else 'floors clean')
    return 1 if fehler else 0


if __name__ == '__main__':
    sys.exit(main())
