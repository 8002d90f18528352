// Reader of the catalogue sources texte.tsv and meldungen.tsv.
//
// Format: UTF-8, one row per catalogue number, columns separated by a tab:
//   nr <TAB> d <TAB> gb <TAB> nl <TAB> i <TAB> e <TAB> f
// The first line is exactly that header.  Inside a text "\t", "\n" and "\\"
// stand for a tab, a line break and a backslash; every other character is
// taken as it is, leading and trailing blanks included.  Lines that are
// empty or begin with "#" are skipped.
#pragma once

#include <QList>
#include <QString>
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
bool entschluesseln(const QString &roh, QString &text);

// Reads a source file.  Fails (with a message naming file and line) on a
// wrong header, a wrong column count, a bad number, a duplicate number, an
// empty language or a bad escape.  Rows come back sorted by number.
bool quelleLesen(const QString &pfad, QList<Zeile> &zeilen, QString &fehler);
} // namespace katalog
