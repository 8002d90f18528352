// Text catalogue: every word the user sees, in the chosen language.
//
// The catalogue lives in "Text.mdb" (tables tblTexte and tblMeldungen, one
// column per language: d, gb, nl, i, e, f; the number in `nr` as three
// digits).  It is read into memory at start-up; windows read the in-memory
// texts by number and never query the file themselves.
//
// Start-up order: TexteIni(), then MldIni().  A change of language in the
// settings dialog sets frmA.parSprache and calls TexteIni() again; messages
// keep the start language until the next start.
#pragma once

#include "shell/Anschluss.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace modT {
// Catalogue text N (tblTexte) in the current language; empty when unread.
QString text(int nr);
// Catalogue message N (tblMeldungen, 1..43); empty when unread.
QString meldung(int nr);

// The program version ("1.23c"), from the build (ZK_PROGRAMMVERSION); the
// one number that windows, printouts and "--version" show.
QString programmVersion();
// The fixed version text, the main window's caption ("Torvex 1.23c").
QString versionText();

// A window registers its FensterIni here; after a change of language every
// registered window renews its captions.  The registration ends when
// `besitzer` is destroyed.  Windows that must close after a change of
// language (the settings dialog) pass `fensterZu` as well; windows that stay
// loaded (main, race and interface windows: the serial link and a running
// heat must survive) leave it empty.
void fensterAnmelden(QObject *besitzer, std::function<void()> fensterIni,
                     std::function<void()> fensterZu = {});
// Calls every registered FensterIni, then every registered FensterZu.
void fensterErneuern();

// Name of the catalogue's database connection.
inline QString verbindungsName() { return QStringLiteral("CnTexte"); }
// Opens CnTexte on "Text.mdb" in the data folder when the file exists
// (done by the start-up's file test, and by TexteAusDb when still closed).
bool KatalogVerbinden(QString *fehler = nullptr);
void KatalogTrennen();

// Text N in the language stored in the settings, read straight from the
// catalogue file, for messages before the start-up has loaded the texts;
// `deutsch` when the catalogue has none.
QString TextVorDemStart(int nr, const char *deutsch);

// Language code of frmA.parSprache ("D", "GB", "NL", "I", "F", "E").
// 7 or more selects "D" and sets parSprache to 1; 0 or less selects "D".
QString SprachCode();
// Field of a language code ("D"->d, "GB"->gb, "NL"->nl, "I"->i, "E"->e, "F"->f).
QString SprachFeld(const QString &code);
// Number as three digits ("007", "042", "120").
QString Nummer3(int nr);

// Reads every text of the current language (every row of the catalogue and
// every number the program uses); adds missing texts that have a built-in
// default.
void TexteAusDb();
// Reads the messages of the current language (1..43 and every further row).
void MldIni();
// TexteAusDb, Qt's own texts (buttons of message boxes, ...) in the same
// language, then every registered window renews its texts.
void TexteIni();
// Qt's language for a language code ("D" -> "de", "GB" -> "en", ...).
QString QtSprache(const QString &code);
// The chosen language's conventions for dates (order of day, month and
// year, separators).  Numbers keep the system's decimal separator.
QLocale SprachLocale();
// The short date format of the chosen language with a four-digit year
// ("dd.MM.yyyy" in German, "dd/MM/yyyy" in English).
QString DatumsFormat();
// A date as the chosen language writes it.
QString DatumText(const QDate &d);
// Installs Qt's translation "qtbase_<lang>" from Qt's translations folder in
// place of the one installed before; false (and, but for English, a log
// entry) when it is missing.
bool QtUebersetzungLaden(const QString &code);
// One text / message in one language; falls back to German; empty when
// missing.
QString TextLesen(int nr, const QString &code);
QString MeldungLesen(int nr, const QString &code);
// Appends a row to tblTexte (d = German text, every other language the
// English text) and writes it at once.  False when it could not be written.
bool TextEintragen(int nr, const QString &deutsch, const QString &englisch);

// Path of the "Text.mdb" that the last TexteAusDb found but could not read
// (no database, or no text table in it); the texts then are the built-in
// ones.  Empty when the catalogue was read, or when the file is missing.
QString KatalogUnlesbar();

// Set when a missing text was added during a reading (only after the row
// really reached the file).  Stays set for the whole run.
extern bool NeuerTextEingetragen;
// The notice shown when texts were added (CR between the two languages).
QString neuerTextHinweisText();
// Shows that notice (message box with OK, shown without a nested event
// loop).  Filled by the wiring (MeldungsfensterEinrichten, shell/fenster);
// a run without windows (tests) leaves it empty and the notice is skipped.
extern Anschluss<void(const QString &)> hinweisAnzeige;

// A built-in default text: German, English and the text for nl, i, e, f.
struct Vorgabe {
    int nr;
    const char *d;
    const char *gb;
    const char *andere;
};
// The 43 built-in defaults.
const std::vector<Vorgabe> &vorgaben();
// The text numbers that are always read (330); rows the catalogue holds
// beyond these are read as well.
const std::vector<int> &gelesenenummern();

// Forgets every text and message (tests).
void zurücksetzen();
} // namespace modT
