// Reader of the catalogue sources texte.tsv and meldungen.tsv.
//
// Format: UTF-8, one row per catalogue number, columns separated by a tab:
//   nr <TAB> d <TAB> gb <TAB> nl <TAB> i <TAB> e <TAB> f
// The first line is exactly that header.  Inside a text "\t", "\n" and "\\"
// stand for a tab, a line break and a backslash; every other character is
// taken as it is, leading and trailing blanks included.  Lines that are
// empty or begin with "#" are skipped.
#pragma once

#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <array>

namespace katalog {
struct Zeile {
    int nr = 0;
    std::array<QString, 6> sprachen; // d, gb, nl, i, e, f
};

// The column names of the languages, in file order.
inline const std::array<const char *, 6> &sprachSpalten()
{
    static const std::array<const char *, 6> s = {"d", "gb", "nl", "i", "e", "f"};
    return s;
}

// "001" ... "999": the number as stored in the field `nr`.
inline QString nrText(int nr) { return QStringLiteral("%1").arg(nr, 3, 10, QLatin1Char('0')); }

// Undoes the escapes \t, \n and \\; false on any other backslash sequence.
// quelleLesen reads a source file.  It fails (with a message naming file and
// line) on a wrong header, a wrong column count, a bad number, a duplicate
// number, an empty language or a bad escape.  Rows come back sorted by number.
inline bool entschluesseln(const QString &roh, QString &text)
{
    text.clear();
    text.reserve(roh.size());
    for (qsizetype k = 0; k < roh.size(); ++k) {
        const QChar c = roh.at(k);
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        if (k + 1 >= roh.size())
            return false;
        const QChar n = roh.at(++k);
        if (n == QLatin1Char('t'))
            text.append(QLatin1Char('\t'));
        else if (n == QLatin1Char('n'))
            text.append(QLatin1Char('\n'));
        else if (n == QLatin1Char('\\'))
            text.append(QLatin1Char('\\'));
        else
            return false;
    }
    return true;
}

inline bool quelleLesen(const QString &pfad, QList<Zeile> &zeilen, QString &fehler)
{
    zeilen.clear();
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = pfad + QStringLiteral(": cannot open");
        return false;
    }
    const QString inhalt = QString::fromUtf8(f.readAll());
    const QStringList linien = inhalt.split(QLatin1Char('\n'));
    QSet<int> gesehen;
    bool kopfGelesen = false;
    for (qsizetype ln = 0; ln < linien.size(); ++ln) {
        QString linie = linien.at(ln);
        if (linie.endsWith(QLatin1Char('\r')))
            linie.chop(1);
        const QString ort = QStringLiteral("%1:%2: ").arg(pfad).arg(ln + 1);
        if (!kopfGelesen) {
            if (linie != QStringLiteral("nr\td\tgb\tnl\ti\te\tf")) {
                fehler = ort + QStringLiteral("header must be nr<TAB>d<TAB>gb<TAB>nl<TAB>i<TAB>e<TAB>f");
                return false;
            }
            kopfGelesen = true;
            continue;
        }
        if (linie.isEmpty() || linie.startsWith(QLatin1Char('#')))
            continue;
        const QStringList teile = linie.split(QLatin1Char('\t'));
        if (teile.size() != 7) {
            fehler = ort + QStringLiteral("expected 7 columns, found %1").arg(teile.size());
            return false;
        }
        bool zahl = false;
        Zeile z;
        z.nr = teile[0].toInt(&zahl);
        if (!zahl || z.nr < 1 || z.nr > 999 || teile[0] != QString::number(z.nr)) {
            fehler = ort + QStringLiteral("bad number '%1'").arg(teile[0]);
            return false;
        }
        if (gesehen.contains(z.nr)) {
            fehler = ort + QStringLiteral("number %1 appears twice").arg(z.nr);
            return false;
        }
        gesehen.insert(z.nr);
        for (int k = 0; k < 6; ++k) {
            if (!entschluesseln(teile[k + 1], z.sprachen[k])) {
                fehler = ort + QStringLiteral("bad escape in column %1").arg(QLatin1String(sprachSpalten()[k]));
                return false;
            }
            if (z.sprachen[k].trimmed().isEmpty()) {
                fehler = ort + QStringLiteral("column %1 is empty").arg(QLatin1String(sprachSpalten()[k]));
                return false;
            }
        }
        zeilen.append(z);
    }
    if (!kopfGelesen) {
        fehler = pfad + QStringLiteral(": empty file");
        return false;
    }
    std::sort(zeilen.begin(), zeilen.end(), [](const Zeile &a, const Zeile &b) { return a.nr < b.nr; });
    return true;
}
} // namespace katalog
