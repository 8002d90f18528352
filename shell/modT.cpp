/*
 * Keeps the in-memory texts and messages read from "Text.mdb" over the connection CnTexte.
 * TexteAusDb and MldIni open a shared record set on tblTexte or tblMeldungen. They read each
 * wanted number through lesen, which falls back to German, store it in the hashes that text() and
 * meldung() answer from, and close the set again. Missing texts with a built-in default are
 * written to the file along the way. Lookups in the shared sets use a number-to-row index that is
 * rebuilt when the set or its row count changes. Registered windows renew their captions through
 * fensterErneuern.
 */
#include "shell/modT.h"

#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Satzliste.h"
#include "shell/modError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QPointer>
#include <set>
#include <vector>

namespace {
// One registered window. `besitzer` is a QPointer, so it turns null when the owner is destroyed,
// and fensterErneuern then drops the entry.
struct Anmeldung {
    QPointer<QObject> besitzer;
    std::function<void()> fensterIni;
    std::function<void()> fensterZu;
};
std::vector<Anmeldung> &anmeldungen()
{
    static std::vector<Anmeldung> v;
    return v;
}

// Number to text in the current language. TexteAusDb only inserts, so numbers not read again keep
// their old text; only zurücksetzen clears it.
QHash<int, QString> &texte()
{
    static QHash<int, QString> h;
    return h;
}
// Number to message, filled by MldIni.
QHash<int, QString> &meldungen()
{
    static QHash<int, QString> h;
    return h;
}

// Record sets of the catalogue; open only while texts are read.
Satzliste &rsTexte()
{
    static Satzliste rs;
    return rs;
}
Satzliste &rsMeldungen()
{
    static Satzliste rs;
    return rs;
}

// Null, empty and a single blank all count as "no translation", which sends lesen on to the German
// column.
bool leerOderBlank(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty() || v.toString() == QStringLiteral(" ");
}

// Row of the first entry per number, for each open catalogue record set
// (built on first use, dropped when the row count changes).
struct Verzeichnis {
    // A default Verzeichnis has a null `rs`, which never matches a real set, so its first use
    // always builds the index.
    const Satzliste *rs = nullptr;
    int anzahl = -1;
    QHash<QString, int> zeile;
};
// Slot 0 serves tblTexte's shared set, slot 1 tblMeldungen's.
Verzeichnis verzeichnisse[2];
void verzeichnisVergessen()
{
    verzeichnisse[0] = Verzeichnis();
    verzeichnisse[1] = Verzeichnis();
}
// Rows are walked from last to first, so for a number that occurs more than once the lowest row is
// inserted last and wins. For example, a number in rows 3 and 7 maps to 3. A rebuild happens only
// for a different set or a changed row count; an edit that keeps the count needs
// verzeichnisVergessen. An unknown number gives -1.
int ersteZeile(Satzliste &rs, const QString &nr)
{
    Verzeichnis *v = verzeichnisse;
    // Any set other than rsMeldungen uses slot 0; lesen calls this only for the two shared sets.
    Verzeichnis &d = v[&rs == &rsMeldungen() ? 1 : 0];
    if (d.rs != &rs || d.anzahl != rs.anzahl()) {
        d.rs = &rs;
        d.anzahl = rs.anzahl();
        d.zeile.clear();
        for (int z = rs.anzahl() - 1; z >= 0; --z)
            d.zeile.insert(rs.textIn(z, QStringLiteral("Nr")), z);
    }
    return d.zeile.value(nr, -1);
}

// One entry of an open catalogue record set, with the German fall-back.
QString lesen(Satzliste &rs, int nr, const QString &code)
{
    // Shared sets jump to the row through the index, while any other set, such as the one-off sets
    // of TextLesen and MeldungLesen, is searched from the first row. The number is always looked
    // up in its three-digit form. A closed set, an unknown number or any exception gives an empty
    // string.
    try {
        if (!rs.istOffen())
            return QString();
        const bool verzeichnet = &rs == &rsTexte() || &rs == &rsMeldungen();
        if (verzeichnet) {
            const int z = ersteZeile(rs, modT::Nummer3(nr));
            if (z < 0)
                return QString();
            rs.geheZu(z);
        } else if (!rs.findeAbErster(QStringLiteral("Nr"), modT::Nummer3(nr))) {
            return QString();
        }
        // The requested language's column comes first; if it is empty or a single blank, German is
        // used, and a null German value gives an empty string.
        QVariant v = rs.wert(modT::SprachFeld(code));
        if (leerOderBlank(v))
            v = rs.wert(QStringLiteral("d"));
        return v.isNull() ? QString() : v.toString();
    } catch (...) {
        return QString();
    }
}

// The numbers of every row of an open catalogue record set.
std::vector<int> nummernIn(const Satzliste &rs)
{
    // Collects every row's Nr that parses as a positive integer after trimming; text, 0 and
    // negative values are skipped. Duplicates stay, because callers insert into a std::set. The
    // result is empty for a closed set or one without an Nr field.
    std::vector<int> n;
    if (!rs.istOffen() || !rs.hatFeld(QStringLiteral("Nr")))
        return n;
    for (int z = 0; z < rs.anzahl(); ++z) {
        bool ok = false;
        const int nr = rs.textIn(z, QStringLiteral("Nr")).trimmed().toInt(&ok);
        if (ok && nr > 0)
            n.push_back(nr);
    }
    return n;
}

// Reset by every TexteAusDb, so a failing write is logged at most once per reading.
bool schreibFehlerGemeldet = false;

// The catalogue file that the last reading of the texts found but could not read.
QString &unlesbarerKatalog()
{
    // Set by TexteAusDb when the file exists but cannot be connected or opened; cleared at the
    // start of each reading and by zurücksetzen.
    static QString p;
    return p;
}
} // namespace

namespace modT {
QString programmVersion()
{
    return QStringLiteral(ZK_PROGRAMMVERSION);
}

QString versionText()
{
    return QStringLiteral("Torvex ") + programmVersion();
}

bool NeuerTextEingetragen = false;
// May be empty; TexteAusDb checks it before calling.
Anschluss<void(const QString &)> hinweisAnzeige{"modT.hinweisAnzeige"};

QString KatalogUnlesbar()
{
    return unlesbarerKatalog();
}

QString text(int nr)
{
    return texte().value(nr);
}

QString meldung(int nr)
{
    return meldungen().value(nr);
}

void fensterAnmelden(QObject *besitzer, std::function<void()> fensterIni, std::function<void()> fensterZu)
{
    anmeldungen().push_back({besitzer, std::move(fensterIni), std::move(fensterZu)});
}

// Dead registrations are removed first, and the loops run over a copy, so a callback that changes
// the list cannot break the iteration. The owner is checked again for each call, since an earlier
// callback may destroy a later window. Every FensterIni runs before any FensterZu, and each call
// goes through sicher, so one failing window does not stop the rest.
void fensterErneuern()
{
    auto &v = anmeldungen();
    std::erase_if(v, [](const Anmeldung &a) { return a.besitzer.isNull(); });
    const auto kopie = v;
    for (const Anmeldung &a : kopie)
        if (a.besitzer && a.fensterIni)
            sicher(QStringLiteral("modT.TexteIni "), a.fensterIni);
    for (const Anmeldung &a : kopie)
        if (a.besitzer && a.fensterZu)
            sicher(QStringLiteral("modT.TexteIni "), a.fensterZu);
}

bool KatalogVerbinden(QString *fehler)
{
    // If the connection is not open yet and an existing file lacks tblTexte, the function fails
    // without opening the file and puts the reason in `fehler` when given. Otherwise it returns
    // what zkdb::öffnen returns.
    const QString pfad = Datenordner::datei(QStringLiteral("Text.mdb"));
    // A file that is no catalogue is looked at read-only and never opened
    // for writing (opening it so would turn it into a database).
    if (!zkdb::istOffen(verbindungsName()) && QFileInfo(pfad).isFile()
        && !zkdb::hatTabellen(pfad, {QStringLiteral("tblTexte")})) {
        if (fehler)
            *fehler = QStringLiteral("keine Tabelle tblTexte, kein Textkatalog");
        return false;
    }
    return zkdb::öffnen(verbindungsName(), pfad, false, false, fehler);
}

void KatalogTrennen()
{
    // The index is dropped together with the sets, so none survives into a later connection.
    verzeichnisVergessen();
    rsTexte().schließen();
    rsMeldungen().schließen();
    zkdb::schließen(verbindungsName());
}

QString SprachCode()
{
    // 1, 0 and negative values give "D"; 7 and up also reset parSprache to 1 as a side effect.
    // Note that 5 is "F" and 6 is "E", the reverse of the table's column order (e before f).
    switch (frmA.parSprache) {
    case 2:
        return QStringLiteral("GB");
    case 3:
        return QStringLiteral("NL");
    case 4:
        return QStringLiteral("I");
    case 5:
        return QStringLiteral("F");
    case 6:
        return QStringLiteral("E");
    default:
        if (frmA.parSprache >= 7)
            frmA.parSprache = 1;
        return QStringLiteral("D");
    }
}

QString SprachFeld(const QString &code)
{
    // Case-insensitive; any unknown code maps to the German column.
    const QString c = code.toUpper();
    if (c == QStringLiteral("GB"))
        return QStringLiteral("gb");
    if (c == QStringLiteral("NL"))
        return QStringLiteral("nl");
    if (c == QStringLiteral("I"))
        return QStringLiteral("i");
    if (c == QStringLiteral("E"))
        return QStringLiteral("e");
    if (c == QStringLiteral("F"))
        return QStringLiteral("f");
    return QStringLiteral("d");
}

// Only 0..99 are padded: 7 becomes "007" and 42 becomes "042". 120 and larger stay as they are,
// and negative numbers get no padding (-5 stays "-5").
QString Nummer3(int nr)
{
    QString s = QString::number(nr);
    if (nr >= 0 && nr < 100)
        s.prepend(QLatin1Char('0'));
    if (nr >= 0 && nr < 10)
        s.prepend(QLatin1Char('0'));
    return s;
}

// While a reading holds the shared set open, that set is used. Otherwise a local one-off set is
// opened on tblTexte and searched without an index; the connection is not closed afterwards.
QString TextLesen(int nr, const QString &code)
{
    Satzliste &rs = rsTexte();
    if (rs.istOffen())
        return lesen(rs, nr, code);
    Satzliste einmal;
    if (!KatalogVerbinden() || !einmal.öffnen(verbindungsName(), QStringLiteral("tblTexte")))
        return QString();
    return lesen(einmal, nr, code);
}

QString MeldungLesen(int nr, const QString &code)
{
    Satzliste &rs = rsMeldungen();
    if (rs.istOffen())
        return lesen(rs, nr, code);
    Satzliste einmal;
    if (!KatalogVerbinden() || !einmal.öffnen(verbindungsName(), QStringLiteral("tblMeldungen")))
        return QString();
    return lesen(einmal, nr, code);
}

// Appends one default row and writes it at once.  A row that cannot be
// written is taken back, so nothing half-done stays pending.
static bool zeileEintragen(int nr, const QString &d, const QString &gb, const QString &andere)
{
    // Uses the shared set while a reading has it open; otherwise opens it just for this row and
    // closes it again at the end. The index is dropped after such an opening so no stale rows are
    // looked up.
    Satzliste &rs = rsTexte();
    bool einmal = false;
    if (!rs.istOffen()) {
        if (!KatalogVerbinden() || !rs.öffnen(verbindungsName(), QStringLiteral("tblTexte")))
            return false;
        verzeichnisVergessen();
        einmal = true;
    }
    bool ok = false;
    try {
        rs.neueZeile();
        rs.setzen(QStringLiteral("nr"), Nummer3(nr));
        rs.setzen(QStringLiteral("d"), d);
        rs.setzen(QStringLiteral("gb"), gb);
        for (const char *f : {"nl", "i", "e", "f"})
            rs.setzen(QString::fromLatin1(f), andere);
        // A row that cannot be written is dropped by the record set (it
        // reads the file again); the catalogue reports it once itself.
        rs.setSchreibFehlerZeigen(false);
        ok = rs.aktualisieren();
        // Only the first failure per reading is logged, with number 3027; later failures just
        // return false.
        if (!ok && !schreibFehlerGemeldet) {
            schreibFehlerGemeldet = true;
            modError::melden(QStringLiteral("modT.TextEintragen "), rs.letzterFehler(), 3027);
        }
    } catch (...) {
        ok = false;
    }
    // Only a set opened here is closed; the shared set stays open for the reading in progress.
    if (einmal)
        rs.schließen();
    return ok;
}

bool TextEintragen(int nr, const QString &deutsch, const QString &englisch)
{
    // The English text also fills nl, i, e and f.
    return zeileEintragen(nr, deutsch, englisch, englisch);
}

const std::vector<Vorgabe> &vorgaben()
{
    // `andere` is null unless the other languages differ from English, and TexteAusDb then uses gb
    // for them. Every number here is also in gelesenenummern.
    static const std::vector<Vorgabe> v = {
        {289, "auto. Fenster Renneinstellung anzeigen", "auto. show window race setting", nullptr},
        {290, "Zurück", "Back", nullptr},
        {291, "*** = Zurück und neue Gruppeneinteilung vornehmen", "*** = Back and regroup", "Back and regroup"},
        {292, "In dies Feld ziehen um Fahrer zu löschen", "Drop into this field to delete driver", nullptr},
        {299, "Test", "Test", nullptr},
        {308, "Sekunden vor Rennende", "Seconds before end of heat", nullptr},
        {320, "Grenzwert", "Limit", nullptr},
        {321, "gelb", "yellow", nullptr},
        {322, "rot", "red", nullptr},
        {323, "orange", "orange", nullptr},
        {328, "Hardware", "Hardware", nullptr},
        {334, "Beenden", "End", nullptr},
        {336, "Startsignale", "Start Sounds", nullptr},
        {337, "Rennpause autom. weiter", "Race Pause autom. continue", nullptr},
        {338, "Zeitrennen Signal Restdauer", "Time-Race Sound remaining time", nullptr},
        {339, "Anschlüsse", "Connections", nullptr},
        {341, "Anzeige", "Display", nullptr},
        {353, "autom. Fenster Renneinstellung", "autom Window Race-settings", nullptr},
        {360, "Rennleitung", "Stewart", nullptr},
        {374, "Chaosende Countdown", "End of Chaos Countdown", nullptr},
        {382, "Laufstart Countdown", "Start Heat Countdown", nullptr},
        {391, "Pfad (fix)", "Path (fix)", nullptr},
        {392, "Schnittstellen", "Ports", nullptr},
        {393, "Achtung", "Attention", nullptr},
        {394, "Ein", "On", nullptr},
        {395, "Aus", "Off", nullptr},
        {399, "Chaos-Countdown in extra Fenster anzeigen", "Chaos-Countdown in extra Fenster anzeigen", nullptr},
        {400, "einfache Ampeldarstellung", "simple traffic light design", nullptr},
        {401, "F1-Modus Plazierung nach Durchschnitts-Rundenzeit", "F1-Mode rank due to average lap time", nullptr},
        {402, "Bester Lauf", "Best heat", nullptr},
        {403, "Langstreckenrennen mit einer Gruppe", "Long distance race with one group", nullptr},
        {404, "OHNE Neustart bei Durchgangswechsel", "WITHOUT traffic light start next round", nullptr},
        {405, "MIT Neustart bei Durchgangswechsel", "WITH traffic light start next round", nullptr},
        {406, "Pausenzeit bei Durchgangswechsel", "autom. continue next round", nullptr},
        {407, "mit Laufbestzeit Zeilen", "with heat bestlaptime line", nullptr},
        {408, "RndZeit - Chaosdauer + Nachlaufzeit", "laptime - chaos + follow up time", nullptr},
        {409, "RndZeit - Chaosdauer", "laptime - chaos", nullptr},
        {410, "RndZeit ohne Abzug", "laptime due net", nullptr},
        {411, "s addieren zu Chaosrundenzeit", "s add to chaos laptime", nullptr},
        {412, "Positionsberechnung nach Durchschnittsrundenzeit", "Ranking calculated by average lap time", nullptr},
        {413, "Durchschnitts-Rundenzeit", "average lap time", nullptr},
        {414, "mit Neutstart", "with restart", nullptr},
        {415, "Serienrennen loggen", "log serial race", nullptr},
    };
    return v;
}

const std::vector<int> &gelesenenummern()
{
    // Built once, in ascending order: 1..287 (287), 289..292 (4), 299 and 308 (2), 320..323 (4),
    // 328 and 334 (2), 336..339 (4), five single numbers, 391..395 (5) and 399..415 (17), which
    // makes 330. Above 287 the list holds exactly the numbers of vorgaben.
    static const std::vector<int> v = [] {
        std::vector<int> n;
        auto bereich = [&n](int a, int b) {
            for (int k = a; k <= b; ++k)
                n.push_back(k);
        };
        bereich(1, 287);
        bereich(289, 292);
        for (int k : {299, 308})
            n.push_back(k);
        bereich(320, 323);
        for (int k : {328, 334})
            n.push_back(k);
        bereich(336, 339);
        for (int k : {341, 353, 360, 374, 382})
            n.push_back(k);
        bereich(391, 395);
        bereich(399, 415);
        return n;
    }();
    return v;
}

QString neuerTextHinweisText()
{
    return QStringLiteral("Ein neuer Text wurde in Datenbank eingetragen. Wenn nötig übersetzen mit dem externen "
                          "Programm [Lexivo.exe],")
           + QLatin1Char('\r')
           + QStringLiteral("    A new text is added. Translate if necessary with the external program [Lexivo.exe]");
}

// Failures to connect or open are logged with 3024, but the reading goes on. lesen then finds the
// set closed and returns empty, and nummernIn adds nothing, so only the 330 known numbers are
// read. Each of those with a default goes to zeileEintragen, and if that write fails the default
// itself is stored.
void TexteAusDb()
{
    Satzliste &rs = rsTexte();
    schreibFehlerGemeldet = false;
    verzeichnisVergessen();
    QString verbindungsFehler;
    const QString pfad = Datenordner::datei(QStringLiteral("Text.mdb"));
    unlesbarerKatalog().clear();
    if (!KatalogVerbinden(&verbindungsFehler)) {
        // A file that is there but is no catalogue is not "missing".
        const bool da = QFileInfo(pfad).isFile();
        if (da)
            unlesbarerKatalog() = pfad;
        const QString grund = da ? QStringLiteral("Text.mdb kann nicht gelesen werden: ") + pfad
                                       + QStringLiteral(": ") + verbindungsFehler
                                 : QStringLiteral("Text.mdb fehlt");
        modError::melden(QStringLiteral("modT.TexteAusDb "), grund, 3024);
    } else if (!rs.öffnen(verbindungsName(), QStringLiteral("tblTexte"))) {
        unlesbarerKatalog() = pfad;
        modError::melden(QStringLiteral("modT.TexteAusDb "),
                         QStringLiteral("Text.mdb kann nicht gelesen werden: ") + pfad + QStringLiteral(": ")
                             + rs.letzterFehler(),
                         3024);
    }
    // SprachCode may reset parSprache to 1 here.
    const QString code = SprachCode();
    QHash<int, const Vorgabe *> mitVorgabe;
    for (const Vorgabe &v : vorgaben())
        mitVorgabe.insert(v.nr, &v);
    // Every number the program knows, and every row the catalogue holds.
    std::set<int> nummern(gelesenenummern().begin(), gelesenenummern().end());
    for (int nr : nummernIn(rs))
        nummern.insert(nr);
    for (int nr : nummern) {
        QString t = lesen(rs, nr, code);
        if (t.isEmpty() && mitVorgabe.contains(nr)) {
            const Vorgabe &v = *mitVorgabe.value(nr);
            const QString d = QString::fromUtf8(v.d);
            const QString gb = QString::fromUtf8(v.gb);
            // For 291, `andere` is "Back and regroup", while gb keeps the "*** = " prefix.
            const QString andere = v.andere ? QString::fromUtf8(v.andere) : gb;
            if (zeileEintragen(nr, d, gb, andere)) {
                NeuerTextEingetragen = true;
                // The text is read back from the stored row; the index rebuilds because the row
                // count grew.
                t = lesen(rs, nr, code);
            } else {
                // Not written: the default is shown, but nothing is claimed.
                t = code == QStringLiteral("D") ? d : (code == QStringLiteral("GB") ? gb : andere);
            }
        }
        texte().insert(nr, t);
    }
    // After this, lookups go through the hashes, and TextLesen uses its own one-off set.
    rs.schließen();
    // NeuerTextEingetragen stays set, so once a text has been added, every later TexteAusDb in the
    // run shows the notice again.
    if (NeuerTextEingetragen && hinweisAnzeige)
        sicher(QStringLiteral("modT.TexteAusDb "), [] { hinweisAnzeige(neuerTextHinweisText()); });
}

// Reads messages 1..43 plus every number the table holds; there are no defaults and no writes. A
// failed connection or open is not logged, and all 43 then come out empty.
void MldIni()
{
    const QString code = SprachCode();
    Satzliste &rs = rsMeldungen();
    verzeichnisVergessen();
    if (KatalogVerbinden())
        rs.öffnen(verbindungsName(), QStringLiteral("tblMeldungen"));
    std::set<int> nummern;
    for (int nr = 1; nr <= 43; ++nr)
        nummern.insert(nr);
    for (int nr : nummernIn(rs))
        nummern.insert(nr);
    for (int nr : nummern)
        meldungen().insert(nr, lesen(rs, nr, code));
    rs.schließen();
}

QString TextVorDemStart(int nr, const char *deutsch)
{
    // parSprache is swapped to the stored setting only to get its code, then restored, so
    // SprachCode's reset for 7 and up has no lasting effect. A missing setting gives "1", and text
    // that is not a number gives 0, which is "D".
    const int16_t vorher = frmA.parSprache;
    frmA.parSprache = int16_t(Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("Allgemein"),
                                                          QStringLiteral("Sprache"), QStringLiteral("1"))
                                  .trimmed()
                                  .toInt());
    const QString code = SprachCode();
    frmA.parSprache = vorher;
    QString t;
    if (rsTexte().istOffen())
        t = lesen(rsTexte(), nr, code);
    else if (QFileInfo(Datenordner::datei(QStringLiteral("Text.mdb"))).isFile())
        t = TextLesen(nr, code);
    // An empty result (no catalogue, unknown number, empty German column) gives `deutsch`.
    return t.isEmpty() ? QString::fromUtf8(deutsch) : t;
}

QString QtSprache(const QString &code)
{
    const QString c = code.toUpper();
    if (c == QStringLiteral("GB"))
        return QStringLiteral("en");
    if (c == QStringLiteral("NL"))
        return QStringLiteral("nl");
    if (c == QStringLiteral("I"))
        return QStringLiteral("it");
    if (c == QStringLiteral("E"))
        return QStringLiteral("es");
    if (c == QStringLiteral("F"))
        return QStringLiteral("fr");
    return QStringLiteral("de");
}

QLocale SprachLocale()
{
    const QString c = SprachCode().toUpper();
    if (c == QStringLiteral("GB"))
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    if (c == QStringLiteral("NL"))
        return QLocale(QLocale::Dutch, QLocale::Netherlands);
    if (c == QStringLiteral("I"))
        return QLocale(QLocale::Italian, QLocale::Italy);
    if (c == QStringLiteral("E"))
        return QLocale(QLocale::Spanish, QLocale::Spain);
    if (c == QStringLiteral("F"))
        return QLocale(QLocale::French, QLocale::France);
    return QLocale(QLocale::German, QLocale::Germany);
}

QString DatumsFormat()
{
    // For example, a short format "dd.MM.yy" becomes "dd.MM.yyyy", while a format that already
    // contains "yyyy" stays as it is.
    QString f = SprachLocale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

QString DatumText(const QDate &d)
{
    return SprachLocale().toString(d, DatumsFormat());
}

bool QtUebersetzungLaden(const QString &code)
{
    // Holds the one translator installed here. Each call removes and deletes it before trying the
    // new file, so a failed load leaves no Qt translation installed; without an application object
    // the call returns false at once.
    static QTranslator *aktiv = nullptr;
    if (!QCoreApplication::instance())
        return false;
    if (aktiv) {
        QCoreApplication::removeTranslator(aktiv);
        delete aktiv;
        aktiv = nullptr;
    }
    auto *t = new QTranslator;
    const QString name = QStringLiteral("qtbase_") + QtSprache(code);
    if (!t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        // English needs none; another missing file leaves Qt's own texts in English.
        if (QtSprache(code) != QStringLiteral("en"))
            modError::melden(QStringLiteral("modT.QtUebersetzungLaden "), name + QStringLiteral(" fehlt"), 53);
        return false;
    }
    QCoreApplication::installTranslator(t);
    aktiv = t;
    return true;
}

// Lane captions still at their factory value ("Spur 1" or the word for
// lane of any language, a blank and the number) follow the language; a
// caption the user typed stays.
static void SpurÜberschriftenInSprache()
{
    // Text 104 in the current language is the new lane word. The word list holds "Spur" plus text
    // 104 in each of the six languages, each read from the file with its own one-off set, since
    // rsTexte is closed by now. Each lane 1..8 whose trimmed caption is "<word> <n>" becomes
    // "<current word> <n>". With current word W, "Spur 3" becomes "W 3", and a caption such as
    // "Box 3" stays. An empty current word changes nothing.
    const QString spur = text(104).trimmed();
    if (spur.isEmpty())
        return;
    QStringList wörter{QStringLiteral("Spur")};
    for (const char *code : {"D", "GB", "NL", "I", "E", "F"}) {
        const QString w = TextLesen(104, QString::fromLatin1(code)).trimmed();
        if (!w.isEmpty())
            wörter << w;
    }
    for (int s = 1; s <= 8; ++s) {
        QString &überschrift = frmA.txzÜSpur(s);
        const QString nr = QLatin1Char(' ') + QString::number(s);
        for (const QString &w : wörter)
            if (überschrift.trimmed() == w + nr) {
                überschrift = spur + nr;
                break;
            }
    }
}

void TexteIni()
{
    // Texts are read first, so the lane captions and the windows renewed afterwards see the new
    // language.
    TexteAusDb();
    SpurÜberschriftenInSprache();
    QtUebersetzungLaden(SprachCode());
    fensterErneuern();
}

void zurücksetzen()
{
    // Registered windows are kept; only texts, messages, flags and the connection are reset.
    texte().clear();
    meldungen().clear();
    NeuerTextEingetragen = false;
    unlesbarerKatalog().clear();
    KatalogTrennen();
}
} // namespace modT
