/*
 * Loads and saves the program's settings in the global object frmA through a table that ties each
 * INI section and key to a member pointer, a type, a write form, a factory value and a fallback.
 * Reading goes through eintragLesen, one row at a time. It fetches text from the store named by
 * frmA.strqzlini and converts it with the Umwandlung parsers, keeping int16 values inside
 * Wertebereiche where one is listed. Writing turns members back into text with gespeicherteForm
 * and batches a whole section through one Schreiber. AlteEinstellungenÜbernehmen picks factory
 * values or a carry-over by checking Basic/Version in two stores, and PortPfad resolves serial
 * port paths.
 */
#include "shell/Einstellungen.h"

#include "shell/modError.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <memory>
#include <variant>

// The single settings instance that every function here reads and writes;
// EinstellungenZurücksetzen replaces it with a default-constructed one.
StartfensterDaten frmA;

using S = StartfensterDaten;

// Maps lane numbers onto the eight separate members. Out-of-range numbers are clamped, so 0 gives
// lane 1's text and 9 gives lane 8's, and the index stays within the array. It returns a
// reference, so callers can assign through it.
QString &S::txzÜSpur(int spur)
{
    QString *a[] = {&txzÜSpur1, &txzÜSpur2, &txzÜSpur3, &txzÜSpur4,
                    &txzÜSpur5, &txzÜSpur6, &txzÜSpur7, &txzÜSpur8};
    return *a[std::clamp(spur, 1, 8) - 1];
}

// Same scheme for the five setup headings: nr is clamped to 1..5, so 7 selects txzÜSetup5 and 0
// selects txzÜSetup1.
QString &S::txzÜSetup(int nr)
{
    QString *a[] = {&txzÜSetup1, &txzÜSetup2, &txzÜSetup3, &txzÜSetup4, &txzÜSetup5};
    return *a[std::clamp(nr, 1, 5) - 1];
}

// Background colour of a lane as a writable reference, with the lane clamped to 1..8 as in
// txzÜSpur.
int32_t &S::parFarbeHiGruSpur(int spur)
{
    int32_t *a[] = {&parFarbeHiGruSpur1, &parFarbeHiGruSpur2, &parFarbeHiGruSpur3, &parFarbeHiGruSpur4,
                    &parFarbeHiGruSpur5, &parFarbeHiGruSpur6, &parFarbeHiGruSpur7, &parFarbeHiGruSpur8};
    return *a[std::clamp(spur, 1, 8) - 1];
}

// Foreground colour of a lane as a writable reference, with the same clamping to 1..8.
int32_t &S::parFarbeVoGruSpur(int spur)
{
    int32_t *a[] = {&parFarbeVoGruSpur1, &parFarbeVoGruSpur2, &parFarbeVoGruSpur3, &parFarbeVoGruSpur4,
                    &parFarbeVoGruSpur5, &parFarbeVoGruSpur6, &parFarbeVoGruSpur7, &parFarbeVoGruSpur8};
    return *a[std::clamp(spur, 1, 8) - 1];
}

// ---------------------------------------------------------------- conversions

namespace Umwandlung {
// Parses only the number at the start of text, skipping leading whitespace and ignoring what
// follows, so " 12abc" gives 12 and "3.5e2 s" gives 350. It fails when nothing numeric starts the
// text, or when the result is not finite, for example an exponent too large for a double.
bool fuehrendeZahl(const QString &text, double &zahl)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    zahl = m.captured(1).toDouble(&ok);
    return ok && std::isfinite(zahl);
}

// Rounds the leading number with nearbyint under the default rounding mode, then checks the range.
// For example, "2.5" gives 2, "3.5" gives 4 and "1000" with max 999 fails. On failure wert is left
// untouched.
bool ganzeZahl(const QString &text, qint64 min, qint64 max, qint64 &wert)
{
    double d = 0;
    if (!fuehrendeZahl(text, d))
        return false;
    d = std::nearbyint(d); // halves to the even neighbour
    if (d < double(min) || d > double(max))
        return false;
    wert = qint64(d);
    return true;
}

// Unlike ganzeZahl, the whole trimmed text must be a number, so "12abc" fails here while ganzeZahl
// accepts it as 12. Rounding and the range test are the same, and on failure wert is unchanged.
bool strikteZahl(const QString &text, qint64 min, qint64 max, qint64 &wert)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    if (r < double(min) || r > double(max))
        return false;
    wert = qint64(r);
    return true;
}

// Accepts "true" or "false" in any case, and otherwise any number, with nonzero meaning true: "-1"
// and "2" give true and "0" gives false. Text such as "yes" fails and leaves wert as it was.
bool flagge(const QString &text, bool &wert)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        wert = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        wert = false;
        return true;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return false;
    wert = d != 0.0;
    return true;
}

// Accepts only a single file name for sound settings. Empty names are rejected, as are names
// containing a slash, a backslash, any "..", or an embedded NUL, so a stored value cannot carry a
// path component.
bool istBloßerDateiname(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.contains(QLatin1String("..")) || name.contains(QChar(0)))
        return false;
    return true;
}
} // namespace Umwandlung

// ---------------------------------------------------------------- the store

namespace Einstellungsspeicher {
// Builds the INI path for app under the generic config location. For example, "Torvex11" gives
// <config>/Zirkotak/Torvex11.ini.
QString dateiPfad(const QString &app)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Zirkotak/") + app + QStringLiteral(".ini"));
}

// Each call opens a new QSettings on that file in INI format; the caller owns it, and it is
// released when the pointer goes out of scope.
static std::unique_ptr<QSettings> öffnen(const QString &app)
{
    auto s = std::make_unique<QSettings>(dateiPfad(app), QSettings::IniFormat);
    return s;
}

// Case-insensitive lookup that returns the stored spelling, so reads and writes reuse a key
// written as "spuren" instead of adding "Spuren" beside it. It returns the first of several case
// variants, or an empty string when nothing matches.
static QString passend(const QStringList &vorhanden, const QString &name)
{
    for (const QString &v : vorhanden)
        if (v.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

// Section and key are both found without regard to case. Either one missing gives fehlt, and
// otherwise the stored value comes back as text. The group is not ended, because the store object
// is discarded on return.
QString lesen(const QString &app, const QString &sektion, const QString &schlüssel, const QString &fehlt)
{
    auto s = öffnen(app);
    const QString sek = passend(s->childGroups(), sektion);
    if (sek.isEmpty())
        return fehlt;
    s->beginGroup(sek);
    const QString key = passend(s->childKeys(), schlüssel);
    if (key.isEmpty())
        return fehlt;
    return s->value(key).toString();
}

// Writes several entries through one store object and one sync, so that a
// group save touches the file once.
class Schreiber {
public:
    // Opens the store once for every setzen call. Nothing is guaranteed on disk until abschließen
    // syncs.
    explicit Schreiber(const QString &app) : m_s(öffnen(app)) {}
    void setzen(const QString &sektion, const QString &schlüssel, const QString &wert)
    {
        // Reuses the spelling of an existing section or key found without regard to case,
        // otherwise the given name, so rewriting never creates case duplicates.
        QString sek = passend(m_s->childGroups(), sektion);
        if (sek.isEmpty())
            sek = sektion;
        m_s->beginGroup(sek);
        QString key = passend(m_s->childKeys(), schlüssel);
        if (key.isEmpty())
            key = schlüssel;
        m_s->setValue(key, wert);
        // Ending the group is needed so the next setzen looks up sections at the top level and not
        // inside this one.
        m_s->endGroup();
    }
    bool abschließen()
    {
        // The status after sync reports whether the file could be written; only NoError counts as
        // success.
        m_s->sync();
        return m_s->status() == QSettings::NoError;
    }

private:
    std::unique_ptr<QSettings> m_s;
};

// Single-value write that opens, sets and syncs the store for one entry and reports failure only
// through the return value.
bool schreiben(const QString &app, const QString &sektion, const QString &schlüssel, const QString &wert)
{
    Schreiber w(app);
    w.setzen(sektion, schlüssel, wert);
    return w.abschließen();
}
} // namespace Einstellungsspeicher

// ---------------------------------------------------------------- the table

namespace {
// Typ decides how text is converted on reading and how the member is written back. I16Strikt uses
// strikteZahl, Real holds a double and Ton holds a sound file name.
enum class Typ { I16, I16Strikt, I32, Flag, Real, Text, Ton };
// Form is used only when writing flags: B gives "True"/"False", and any other form gives "-1"/"0".
enum class Form { N, B, T };

using Ziel = std::variant<std::monostate, int16_t S::*, int32_t S::*, bool S::*, double S::*, QString S::*>;

// The alternative held by ziel must match typ: int16_t for I16 and I16Strikt, int32_t for I32,
// bool for Flag, double for Real, and QString for Text and Ton. A mismatch makes std::get throw.
// Rows with monostate are skipped by reading and by section saves, but GrundEinstellungSpeichern
// still writes their factory value.
struct Eintrag {
    const char *sektion;
    const char *schlüssel;       // as read
    // Reading still uses schlüssel. Because lookups ignore case, a key written as
    // "MitFruehstartUeberwachung" is found again under "MitFruehstartueberwachung".
    const char *schreibname;     // as written (nullptr: the same)
    Typ typ;
    Form form;
    // A row without a factory value is left out by GrundEinstellungSpeichern, so its key first
    // appears when its section is saved.
    const char *werk;            // factory value, nullptr: none
    // Stands in for the text when the key is missing. For whole-number rows it is also the first
    // fallback for invalid text.
    const char *fehlt;           // value if missing
    Ziel ziel;
};

// Shorthand rows all leave schreibname unset. TON fixes the section "Sound" and the fallback "0",
// which eintragLesen lets through without the file-name check.
#define I16(sek, key, m, form, werk, fehlt) Eintrag{sek, key, nullptr, Typ::I16, Form::form, werk, fehlt, &S::m}
#define I16S(sek, key, m, werk, fehlt) Eintrag{sek, key, nullptr, Typ::I16Strikt, Form::N, werk, fehlt, &S::m}
#define I32(sek, key, m, werk, fehlt) Eintrag{sek, key, nullptr, Typ::I32, Form::N, werk, fehlt, &S::m}
#define FLG(sek, key, m, form, werk, fehlt) Eintrag{sek, key, nullptr, Typ::Flag, Form::form, werk, fehlt, &S::m}
#define TXT(sek, key, m, werk, fehlt) Eintrag{sek, key, nullptr, Typ::Text, Form::T, werk, fehlt, &S::m}
#define TON(key, m, werk) Eintrag{"Sound", key, nullptr, Typ::Ton, Form::T, werk, "0", &S::m}

// Section names shared by the table, EinstellungenLesen and the save functions. Comparison uses
// qstrcmp on content, so a literal with the same text matches too.
const char *const A = "Allgemein";
const char *const R = "Renneinstellung";
const char *const SR = "SerRenneinstellung";
const char *const ST = "Start";
const char *const FS = "Fahrstrom";
const char *const DS = "Darstellung";
const char *const FA = "Farbe";
const char *const DR = "Drucken";
const char *const SP = "Speichern";

// Built once on the first call and kept for the program's lifetime. Reading and section saves walk
// it in this order, so within a section rows are processed in table order.
const std::vector<Eintrag> &tabelle()
{
    static const std::vector<Eintrag> t = {
        // Allgemein
        I16(A, "Sprache", parSprache, N, "1", "0"),
        I16(A, "Spuren", parSpuren, N, "8", "0"),
        I16(A, "DauerErgMeld", parAllgDauerErgebMeld, N, "30", "0"),
        I16(A, "ChaosCountDown", parChaosCountDown, N, "1", "0"),
        Eintrag{A, "ChaosExtern", nullptr, Typ::Text, Form::N, "1", nullptr, std::monostate{}},
        I16(A, "BatterieUmschaltung", parBatterieUmschaltung, N, "0", "0"),
        I16(A, "FehlerNurFenster", parFehlerNurFenster, N, "0", "0"),
        I16(A, "DatenAufCom", parDatenAufCom, N, "0", "0"),
        I16(A, "Res1", parRes1, N, "0", "0"),
        I16(A, "Res2", parRes2, N, "0", "0"),
        I16(A, "Res3", parRes3, N, "0", "0"),
        I16(A, "Res4", parRes4, N, "0", "0"),
        I16(A, "Res5", parRes5, N, "0", "0"),
        I16(A, "Res6", parRes6, N, "0", "0"),
        I16(A, "Res7", parRes7, N, "0", "0"),
        I16(A, "Res8", parRes8, N, "0", "0"),
        I16(A, "Res9", parRes9, N, "0", "0"),
        FLG(A, "parTestzeit", parTestzeit, B, nullptr, "0"),
        I16S(A, "parTestzeitDauer_s", parTestzeitDauer_s, nullptr, "30"),
        FLG(A, "parStartSrMitCountdown", parStartSrMitCountdown, B, nullptr, "0"),
        FLG(A, "parChaosCountDownextrafenster", parChaosCountDownextrafenster, B, nullptr, "0"),
        I16(A, "parChaosRndZeit", parChaosRndZeit, N, nullptr, "2"),
        // Renneinstellung
        FLG(R, "RennenAktiv", parRennenAktiviert, B, "0", "0"),
        FLG(R, "TrainingAktiv", parTrainingAktiviert, B, "1", "1"),
        FLG(R, "EinzelRennen", parEinzelrennen, B, "1", "1"),
        FLG(R, "SerienRennen", parSerienRennen, B, "0", "0"),
        FLG(R, "ReVorgabeMin", parRennVorgabeMinuten, B, "1", "1"),
        FLG(R, "ReVorgabeSek", parRennVorgabeSekunden, B, "0", "0"),
        FLG(R, "ReVorgabeRnd", parRennVorgabeRunden, B, "0", "0"),
        I16(R, "DauerZeitrennenMin", parDauerZeitrennenMin, N, "3", "0"),
        I16(R, "DauerZeitrennenSek", parDauerZeitrennenSek, N, "90", "0"),
        I16(R, "DauerRundenrennen", parDauerRundenrennen, N, "15", "0"),
        I16(R, "AnzahlWiederholSR", parWiederholungenSR, N, "1", "1"),
        I16(R, "RennendeRunden", parRennendeRunden, N, "0", "1"),
        I16(R, "RennendeZeit", parRennendeZeit, N, "0", "1"),
        FLG(R, "FreiesTraining", parFreiesTraining, B, "1", "0"),
        FLG(R, "ZeitTraining", parZeitTraining, B, "0", "0"),
        FLG(R, "TrVorgabeMin", parTrainingVorgabeMinuten, B, "1", "0"),
        FLG(R, "TrVorgabeSek", parTrainingVorgabeSekunden, B, "0", "0"),
        FLG(R, "TrVorgabeRnd", parTrainingVorgabeRunden, B, "0", "0"),
        I16(R, "DauerZeittrainingMin", parDauerZeittrainingMin, N, "2", "0"),
        I16(R, "DauerZeittrainingSek", parDauerZeittrainingSek, N, "30", "0"),
        I16(R, "DauerRundentraining", parDauerRundentraining, N, "10", "0"),
        I16(R, "TrainingPause", parTrainingPause, N, "60", "0"),
        I16(R, "SRMitQuali", parSRMitQuali, N, "1", "0"),
        I16(R, "SRDauerQuali", parSRDauerQuali, N, "60", "0"),
        I16(R, "SRSpurQuali", parSRSpurQuali, N, "2", "0"),
        // SerRenneinstellung
        I16(SR, "DauerRennpause", parRennPause, N, "120", "0"),
        I16(SR, "AnzGesRundenDurchgang", parSRAnzGesamtRunden, N, "1", "0"),
        I16(SR, "LetztesRennenÜbern", parSRFrgDatenLetztesRennenÜbernehmen, N, "0", "0"),
        I16(SR, "GruppeSelbst", parSRGruppenreihenfolgeSelbstBestimmen, N, "0", "0"),
        I16(SR, "MitRennpause", parSRPausenZeit, N, "0", "0"),
        FLG(SR, "Wechsel1234", parSRReihenfolge1234, N, "0", "0"),
        FLG(SR, "Wechsel1342", parSRReihenfolge1342, N, "1", "0"),
        FLG(SR, "GruWeGruFertig", parSRGruppenwGruppeFertig, N, "1", "0"),
        FLG(SR, "GruWeJederLauf", parSRGruppenwNachJedemLauf, N, "0", "0"),
        FLG(SR, "parLrMitNeustart", parLrMitNeustart, B, nullptr, "0"),
        FLG(SR, "parLrAutoWeiter", parLrAutoWeiter, B, nullptr, "0"),
        FLG(SR, "parLrMitNeustartResetRnd", parLrMitNeustartResetRnd, B, nullptr, "0"),
        I16(SR, "parPosNachDurchs", parPosNachDurchs, N, nullptr, "0"),
        FLG(SR, "parF1ModusNachDurschnittsRundenzeit", parF1ModusNachDurschnittsRundenzeit, B, nullptr, "0"),
        FLG(SR, "parSRLoggen", parSRLoggen, B, nullptr, "false"),
        // Start
        I16(ST, "Starttyp", parStarttyp, N, "0", "0"),
        I16(ST, "Startdauer", parStartdauer, N, "5", "0"),
        I16(ST, "Strafzeit", parStrafzeit, N, "3", "0"),
        Eintrag{ST, "MitFruehstartueberwachung", "MitFruehstartUeberwachung", Typ::I16, Form::N, "1", "0",
                &S::parMitFruehstartueberwachung},
        FLG(ST, "AbbruchFruehstart", parAbbruchFruehstart, N, "0", "0"),
        FLG(ST, "MitZufallszeit", parMitZufallszeit, N, "0", "0"),
        I16(ST, "ZufallszeitMin", parZufallszeitMin, N, "3", "0"),
        I16(ST, "ZufallszeitMax", parZufallszeitMax, N, "8", "0"),
        FLG(ST, "parEinfachAmpel", parEinfachAmpel, B, nullptr, "0"),
        // Fahrstrom
        I16(FS, "StromDauernEin", parFahrstromDauerndEin, N, "0", "0"),
        I16(FS, "Nachlaufzeit", parNachlaufZeit, N, "3", "0"),
        I16(FS, "StrafzeitStartZiel", parStrafeStartZiel, N, "1", "0"),
        I16(FS, "StrafzeitRennen", parStrafezeitRennen, N, "3", "0"),
        // Darstellung
        FLG(DS, "ZeilenAnzeige", parZeilenAnzeige, B, "1", "0"),
        FLG(DS, "SpaltenAnzeige", parSpaltenAnzeige, N, "0", "0"),
        I16(DS, "ReihenfolgeTauschen", parReihenfolgeTauschen, N, "0", "0"),
        I16(DS, "FuehrenderOptHervorheben", parFuehrenderOptHervorheben, N, "0", "0"),
        I16(DS, "MitRestlaufanzeige", parMitRestlaufanzeige, N, "1", "0"),
        Eintrag{DS, "TypRestlaufanzeige", nullptr, Typ::Real, Form::T, "1", "0", &S::parTypRestlaufanzeige},
        // Farbe
        I32(FA, "HintergrundSpur1", parFarbeHiGruSpur1, "255", "0"),
        I32(FA, "HintergrundSpur2", parFarbeHiGruSpur2, "16777215", "0"),
        I32(FA, "HintergrundSpur3", parFarbeHiGruSpur3, "65280", "0"),
        I32(FA, "HintergrundSpur4", parFarbeHiGruSpur4, "33023", "0"),
        I32(FA, "HintergrundSpur5", parFarbeHiGruSpur5, "16711680", "0"),
        I32(FA, "HintergrundSpur6", parFarbeHiGruSpur6, "65535", "0"),
        I32(FA, "HintergrundSpur7", parFarbeHiGruSpur7, "16512", "0"),
        I32(FA, "HintergrundSpur8", parFarbeHiGruSpur8, "16711935", "0"),
        I32(FA, "VordergrundSpur1", parFarbeVoGruSpur1, "0", "0"),
        I32(FA, "VordergrundSpur2", parFarbeVoGruSpur2, "0", "0"),
        I32(FA, "VordergrundSpur3", parFarbeVoGruSpur3, "0", "0"),
        I32(FA, "VordergrundSpur4", parFarbeVoGruSpur4, "0", "0"),
        I32(FA, "VordergrundSpur5", parFarbeVoGruSpur5, "0", "0"),
        I32(FA, "VordergrundSpur6", parFarbeVoGruSpur6, "0", "0"),
        I32(FA, "VordergrundSpur7", parFarbeVoGruSpur7, "0", "0"),
        I32(FA, "VordergrundSpur8", parFarbeVoGruSpur8, "0", "0"),
        I32(FA, "HiGruAnfangsSeite", parFarbeHiGruAnfSeite, "12632256", "0"),
        I32(FA, "HiGruRennfenster", parFarbeHiGruRennfenster, "12632256", "0"),
        I32(FA, "HiGruRennfZeit", parFarbeHiGruRennfZeit, "16777215", "0"),
        I32(FA, "VoGruRennfZeit", parFarbeVoGruRennfZeit, "0", "0"),
        I32(FA, "HiGruRennfBahndaten", parFarbeHiGruRennfBahndaten, "16711680", "0"),
        Eintrag{FA, "VoGruRennfBahndaten", "voGruRennfBahndaten", Typ::I32, Form::N, "0", "0",
                &S::parFarbeVoGruRennfBahndaten},
        I32(FA, "HiGruErster", parFarbeHiGruErster, "65535", "0"),
        // Sound
        TON("PersBestzeit", parSoundPersBestzeit, "tada.wav"),
        TON("Bahnrekordrd", parSoundBahnrekord, "applaus.wav"),
        TON("Start", parSoundStart, "sengine.wav"),
        TON("Start4", parSoundStart4, nullptr),
        TON("Start3", parSoundStart3, nullptr),
        TON("Start2", parSoundStart2, nullptr),
        TON("Start1", parSoundStart1, nullptr),
        TON("Start0", parSoundStart0, nullptr),
        TON("Pause", parSoundPause, "blip.wav"),
        TON("Rennende", parSoundRennende, "bremse.wav"),
        TON("Zieldurchfahrt", parSound5, "nosound.wav"),
        TON("Res0", parSoundRest1, nullptr),
        TON("Res1", parSoundRest2, nullptr),
        TON("Res2", parSoundRes2, nullptr),
        TON("Res3", parSoundRes3, nullptr),
        TON("Res4", parSoundRes4, nullptr),
        TON("Res5", parSoundRes5, nullptr),
        TON("Res6", parSoundRes6, nullptr),
        TON("Res7", parSoundRes7, nullptr),
        TON("Res8", parSoundRes8, nullptr),
        TON("Res9", parSoundRes9, nullptr),
        I16("Sound", "SoundRestSp1", parSoundRennenRest1, N, nullptr, "0"),
        I16("Sound", "SoundRestSp2", parSoundRennenRest2, N, nullptr, "0"),
        FLG("Sound", "parTöneChaosCountdown", parTöneChaosCountdown, B, nullptr, "0"),
        FLG("Sound", "parTöneSrCountdown", parTöneSrCountdown, B, nullptr, "0"),
        // Drucken
        I16(DR, "MitBestzeit", parMitBestzeit, N, "1", "0"),
        I16(DR, "MitSetup", parMitSetup, N, "1", "0"),
        I16(DR, "MitStrecke", parMitStrecke, N, "1", "0"),
        I16(DR, "MitSpuruebersicht", parMitSpuruebersicht, N, "1", "0"),
        I16(DR, "Autom_Drucken", parAutom_Drucken, N, "1", "0"),
        I16(DR, "AutoDruckTyp", parAutoDruckTyp, N, "1", "0"),
        I16(DR, "MitLaufuebersicht", parMitLaufUebersicht, N, "1", "0"),
        I16(DR, "MitBahndaten", parMitBahndaten, N, "1", "0"),
        I16(DR, "DruckKurzErgebnis", parErgKurz, N, "1", "0"),
        I16(DR, "DruckErgebnis", parErg, N, "0", "0"),
        I16(DR, "DruckErgZeit", parErgZeit, N, "0", "0"),
        I16(DR, "DruckErgZeitSortZeit", parErgZeitSortZeit, N, "0", "0"),
        I16(DR, "parDruckMitQuali", parDruckMitQuali, N, nullptr, "0"),
        I16(DR, "parDruckMitBestDetails", parDruckMitBestDetails, N, nullptr, "0"),
        I16(DR, "parAuswMitDurchs", parAuswMitDurchs, N, nullptr, "0"),
        // Speichern
        I16S(SP, "TrImmerSpeichern", parTrImmer, "0", "0"),
        I16S(SP, "TrNachAbfrageSpeichern", parTrNachAbfrage, "1", "0"),
        I16S(SP, "TrNieSpeichern", parTrNie, "0", "0"),
        I16S(SP, "ErImmerSpeichern", parErImmer, "0", "0"),
        I16S(SP, "ErNachAbfrageSpeichern", parErNachAbfrage, "1", "0"),
        I16S(SP, "ErNieSpeichern", parErNie, "0", "0"),
        I16S(SP, "AutoDatenLöschen", parAutoDatenLöschen, "1", "0"),
        I16S(SP, "AutoDatenLöschenNachAbfrage", parAutoDatenLöschenNachAbfrage, "1", "0"),
        I16(SP, "AutoDatenLöschenTage", parAutoDatenLöschenTage, N, "2", "0"),
        I16(SP, "Strecke_RundenProFhrzgSpeichern", parStrecke_RundenProFahrzeugSpeichern, N, "0", "0"),
        I16(SP, "RundenProFhrzgSpeichern", parRundenProFahrzeugSpeichern, N, "0", "0"),
        // QZLDaten
        I32("QZLDaten", "BahnID", parBahnId, "1", "1"),
        // Tafel (live timing board): off by default; the port is checked
        // when the board starts
        FLG("Tafel", "Aktiv", parTafelAktiv, B, "False", "False"),
        I32("Tafel", "Port", parTafelPort, "8080", "8080"),
        // Setup
        TXT("Setup", "ÜSetup1", txzÜSetup1, nullptr, "?"),
        TXT("Setup", "ÜSetup2", txzÜSetup2, nullptr, "?"),
        TXT("Setup", "ÜSetup3", txzÜSetup3, nullptr, "?"),
        TXT("Setup", "ÜSetup4", txzÜSetup4, nullptr, "?"),
        TXT("Setup", "ÜSetup5", txzÜSetup5, nullptr, "?"),
        // SpurBezeichnung
        TXT("SpurBezeichnung", "ÜSpur1", txzÜSpur1, "Spur 1", "?"),
        TXT("SpurBezeichnung", "ÜSpur2", txzÜSpur2, "Spur 2", "?"),
        TXT("SpurBezeichnung", "ÜSpur3", txzÜSpur3, "Spur 3", "?"),
        TXT("SpurBezeichnung", "ÜSpur4", txzÜSpur4, "Spur 4", "?"),
        TXT("SpurBezeichnung", "ÜSpur5", txzÜSpur5, "Spur 5", "?"),
        TXT("SpurBezeichnung", "ÜSpur6", txzÜSpur6, "Spur 6", "?"),
        TXT("SpurBezeichnung", "ÜSpur7", txzÜSpur7, "Spur 7", "?"),
        TXT("SpurBezeichnung", "ÜSpur8", txzÜSpur8, "Spur 8", "?"),
    };
    return t;
}

} // namespace

// Ranges used while reading int16 members; any value outside its range is replaced. For example, a
// stored DauerRennpause of 0 lies outside 1..999. Its fallback "0" fails the same test, so the
// factory value "120" is taken.
const std::vector<Wertebereich> &Wertebereiche()
{
    // Settings dialog (shell/EinstellungenPruefen.cpp) and race setup.
    static const std::vector<Wertebereich> b = {
        {&S::parAllgDauerErgebMeld, 0, 999},
        {&S::parTestzeitDauer_s, 0, 999},
        {&S::parChaosRndZeit, 0, 30},
        {&S::parSoundRennenRest1, 0, 999},
        {&S::parSoundRennenRest2, 0, 999},
        {&S::parStartdauer, 0, 999},
        {&S::parZufallszeitMin, 0, 999},
        {&S::parZufallszeitMax, 0, 999},
        {&S::parStrafzeit, 0, 999},
        {&S::parNachlaufZeit, 0, 999},
        {&S::parStrafezeitRennen, 0, 999},
        {&S::parRennPause, 1, 999},
        {&S::parAutoDatenLöschenTage, 0, 9999},
        // race setup: minutes 1..999, seconds and laps 1..9999
        {&S::parDauerZeitrennenMin, 1, 999},
        {&S::parDauerZeitrennenSek, 1, 9999},
        {&S::parDauerRundenrennen, 1, 9999},
        {&S::parDauerZeittrainingMin, 1, 999},
        {&S::parDauerZeittrainingSek, 1, 9999},
        {&S::parDauerRundentraining, 1, 9999},
        {&S::parTrainingPause, 0, 999},
        {&S::parWiederholungenSR, 1, 8},
        {&S::parSRDauerQuali, 1, 999},
        {&S::parSRSpurQuali, 1, 8},
    };
    return b;
}

// Linear search by member pointer. The result points into the static vector and stays valid.
// nullptr means there is no range, and callers then use the full int16_t range.
const Wertebereich *WertebereichVon(int16_t StartfensterDaten::*ziel)
{
    for (const Wertebereich &b : Wertebereiche())
        if (b.ziel == ziel)
            return &b;
    return nullptr;
}

namespace {
// Prefix for every report raised while reading, and the tag that sektionLesen passes to sicher.
const QString tagEinstellungenLesen = QStringLiteral("frmA.EinstellungenLesen ");

// Table strings are UTF-8, as in keys like "ÜSpur1", so they are converted with fromUtf8.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Reports code 13 with the raw text and the section and key as read.
void konvertierungFehler(const Eintrag &e, const QString &text)
{
    modError::melden(tagEinstellungenLesen,
                     QStringLiteral("Ungültiger Wert \"%1\" für %2/%3").arg(text, u(e.sektion), u(e.schlüssel)), 13);
}

// Converts one row's text from the store, or its fallback, into the frmA member named by the row.
void eintragLesen(const Eintrag &e)
{
    // Rows without a target, such as ChaosExtern, are never read.
    if (std::holds_alternative<std::monostate>(e.ziel))
        return;
    // A marker tells a missing key from a stored value.
    const QString marke = QStringLiteral("\u0001");
    // Passing the marker as the fallback and substituting fehlt afterwards tells the integer
    // branch whether the text came from the file. Only text that came from the file is reported
    // there.
    QString text = Einstellungsspeicher::lesen(frmA.strqzlini, u(e.sektion), u(e.schlüssel), marke);
    const bool gespeichert = text != marke;
    if (!gespeichert)
        text = u(e.fehlt);
    qint64 w = 0;
    switch (e.typ) {
    case Typ::I16:
    case Typ::I32: {
        // Only int16 rows consult Wertebereiche. I32 rows, colours included, are checked against
        // the full int32_t range.
        const bool i16 = e.typ == Typ::I16;
        const Wertebereich *b = i16 ? WertebereichVon(std::get<int16_t S::*>(e.ziel)) : nullptr;
        const qint64 lo = b ? b->min : i16 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
        const qint64 hi = b ? b->max : i16 ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
        if (!Umwandlung::ganzeZahl(text, lo, hi, w)) {
            // Not a number, or out of the setting's range: the value if
            // missing (the factory value, or the lowest allowed, when that
            // is outside the range too).  A stored value is logged.
            if (gespeichert && !text.trimmed().isEmpty())
                konvertierungFehler(e, text);
            // Worked example: if parDauerZeitrennenMin is stored as "0", it is outside 1..999 and
            // gets reported. Its fallback "0" fails too, so the factory value "3" is used. With
            // neither value in range, the range minimum is used, or 0 when there is no range.
            if (!Umwandlung::ganzeZahl(u(e.fehlt), lo, hi, w)
                && !(e.werk && Umwandlung::ganzeZahl(u(e.werk), lo, hi, w)))
                w = b ? b->min : 0;
        }
        // w lies within lo..hi, which fits the target type, so the narrowing cast keeps the value.
        if (i16)
            frmA.*std::get<int16_t S::*>(e.ziel) = int16_t(w);
        else
            frmA.*std::get<int32_t S::*>(e.ziel) = int32_t(w);
        break;
    }
    // Strict parsing: a missing key has already become fehlt, so any text that fails here is
    // reported, whether it came from the file or from the fallback.
    case Typ::I16Strikt: {
        const Wertebereich *b = WertebereichVon(std::get<int16_t S::*>(e.ziel));
        const qint64 lo = b ? b->min : std::numeric_limits<int16_t>::min();
        const qint64 hi = b ? b->max : std::numeric_limits<int16_t>::max();
        qint64 roh = 0;
        if (Umwandlung::strikteZahl(text, lo, hi, w))
            frmA.*std::get<int16_t S::*>(e.ziel) = int16_t(w);
        else {
            konvertierungFehler(e, text);
            // A number outside the range gives the value if missing.
            if (b && Umwandlung::strikteZahl(text, std::numeric_limits<qint64>::min() / 2,
                                             std::numeric_limits<qint64>::max() / 2, roh)
                && Umwandlung::ganzeZahl(u(e.fehlt), lo, hi, w))
                frmA.*std::get<int16_t S::*>(e.ziel) = int16_t(w);
        }
        break;
    }
    // Invalid flag text is reported and the member keeps its value. A missing key uses fehlt,
    // which may be "0", "False" or "false".
    case Typ::Flag: {
        bool b = false;
        if (Umwandlung::flagge(text, b))
            frmA.*std::get<bool S::*>(e.ziel) = b;
        else
            konvertierungFehler(e, text);
        break;
    }
    // Uses the leading number, so "1.5x" gives 1.5. Text without a leading number sets 0 without a
    // report.
    case Typ::Real: {
        double d = 0;
        if (Umwandlung::fuehrendeZahl(text, d))
            frmA.*std::get<double S::*>(e.ziel) = d;
        else
            frmA.*std::get<double S::*>(e.ziel) = 0;
        break;
    }
    // Text is taken verbatim, even when empty. A missing key gives fehlt, which is "?" for the
    // setup and lane headings.
    case Typ::Text:
        frmA.*std::get<QString S::*>(e.ziel) = text;
        break;
    // "0" is kept as it is, except for Zieldurchfahrt, where it becomes nosound.wav. Any other
    // value must be a bare file name, or it is replaced by the factory name, or by "0" when there
    // is none. For example, "../x.wav" for PersBestzeit becomes "tada.wav".
    case Typ::Ton: {
        QString name = text;
        if (qstrcmp(e.schlüssel, "Zieldurchfahrt") == 0 && name == QLatin1String("0"))
            name = QStringLiteral("nosound.wav");
        if (name != QLatin1String("0") && !Umwandlung::istBloßerDateiname(name))
            name = e.werk ? u(e.werk) : QStringLiteral("0");
        frmA.*std::get<QString S::*>(e.ziel) = name;
        break;
    }
    }
}

// The reverse of eintragLesen. Integers are written in decimal, flags by form, doubles through
// QString::number's default format, and texts unchanged. Rows with monostate must not reach this
// function, because std::get would throw; sektionSchreiben filters them out.
QString gespeicherteForm(const Eintrag &e)
{
    switch (e.typ) {
    case Typ::I16:
    case Typ::I16Strikt:
        return QString::number(frmA.*std::get<int16_t S::*>(e.ziel));
    case Typ::I32:
        return QString::number(frmA.*std::get<int32_t S::*>(e.ziel));
    case Typ::Flag: {
        const bool b = frmA.*std::get<bool S::*>(e.ziel);
        if (e.form == Form::B)
            return b ? QStringLiteral("True") : QStringLiteral("False");
        return b ? QStringLiteral("-1") : QStringLiteral("0");
    }
    case Typ::Real:
        return QString::number(frmA.*std::get<double S::*>(e.ziel));
    case Typ::Text:
    case Typ::Ton:
        return frmA.*std::get<QString S::*>(e.ziel);
    }
    // Reached only for a Typ value outside the enum, and then yields empty text.
    return QString();
}

// Writes one key to the current store and reports code 75 on failure.
void schreibe(const QString &tag, const QString &sektion, const QString &key, const QString &wert)
{
    if (!Einstellungsspeicher::schreiben(frmA.strqzlini, sektion, key, wert))
        modError::melden(tag, QStringLiteral("Einstellung %1/%2 nicht geschrieben").arg(sektion, key), 75);
}

// Writes each row of one section under its write name through a single Schreiber. A failed sync
// produces one report for the whole section, not one per key.
void sektionSchreiben(const char *sektion, const QString &tag)
{
    Einstellungsspeicher::Schreiber w(frmA.strqzlini);
    for (const Eintrag &e : tabelle()) {
        if (qstrcmp(e.sektion, sektion) != 0 || std::holds_alternative<std::monostate>(e.ziel))
            continue;
        w.setzen(u(sektion), u(e.schreibname ? e.schreibname : e.schlüssel), gespeicherteForm(e));
    }
    if (!w.abschließen())
        modError::melden(tag, QStringLiteral("Einstellungen %1 nicht geschrieben").arg(u(sektion)), 75);
}

// The filter lets a section be read in two passes, and rows it rejects are skipped. Each row is
// read through its own call to sicher under the read tag.
void sektionLesen(const char *sektion, const std::function<bool(const Eintrag &)> &filter = {})
{
    for (const Eintrag &e : tabelle()) {
        if (qstrcmp(e.sektion, sektion) != 0)
            continue;
        if (filter && !filter(e))
            continue;
        sicher(tagEinstellungenLesen, [&] { eintragLesen(e); });
    }
}

// The two Serienrennen keys that EinstellungenLesen reads before all other sections except
// Allgemein.
bool istVorabSchluessel(const Eintrag &e)
{
    return qstrcmp(e.schlüssel, "parF1ModusNachDurschnittsRundenzeit") == 0 || qstrcmp(e.schlüssel, "parSRLoggen") == 0;
}
} // namespace

// The order is fixed: Allgemein, then the two early SR keys, then the other sections, then the
// rest of SR last. The final clamp turns a stored lane count of 0 into 1 and 12 into 8.
void EinstellungenLesen()
{
    sektionLesen(A);
    sektionLesen(SR, istVorabSchluessel);
    sektionLesen(FA);
    sektionLesen(R);
    sektionLesen(DS);
    sektionLesen(DR);
    sektionLesen("Sound");
    sektionLesen(ST);
    sektionLesen(SP);
    sektionLesen("QZLDaten");
    sektionLesen("Setup");
    sektionLesen("SpurBezeichnung");
    sektionLesen(FS);
    sektionLesen("Tafel");
    sektionLesen(SR, [](const Eintrag &e) { return !istVorabSchluessel(e); });
    // The lane count sizes every per-lane loop.
    frmA.parSpuren = int16_t(std::clamp<int>(frmA.parSpuren, 1, 8));
}

// Writes only factory values, under their write names, including rows without a target. Rows
// without a factory value are left as they are, and frmA is not changed.
void GrundEinstellungSpeichern()
{
    Einstellungsspeicher::Schreiber w(frmA.strqzlini);
    // Any Version other than "0" makes AlteEinstellungenÜbernehmen treat this store as filled from
    // now on.
    w.setzen(QStringLiteral("Basic"), QStringLiteral("Version"), QStringLiteral("1"));
    for (const Eintrag &e : tabelle())
        if (e.werk)
            w.setzen(u(e.sektion), u(e.schreibname ? e.schreibname : e.schlüssel), u(e.werk));
    if (!w.abschließen())
        modError::melden(QStringLiteral("frmA.GrundEinstellungSpeichern "),
                         QStringLiteral("Werkseinstellungen nicht geschrieben"), 75);
}

// Each save writes exactly one section from frmA and reports under its own tag.
void AllgEinstellungSpeichern() { sektionSchreiben(A, QStringLiteral("frmA.AllgEinstellungSpeichern ")); }
void RenneinstellungSpeichern()
{
    const QString tag = QStringLiteral("frmA.RenneinstellungSpeichern ");
    // The race settings save also writes QZLDaten, which holds BahnID.
    sektionSchreiben(R, tag);
    sektionSchreiben("QZLDaten", tag);
}
void SerienrennenEinstellungSpeichern() { sektionSchreiben(SR, QStringLiteral("frmA.SerienrennenEinstellungSpeichern ")); }
void StartSpeichern() { sektionSchreiben(ST, QStringLiteral("frmA.StartSpeichern ")); }
void FahrstromEinstellungSpeichern() { sektionSchreiben(FS, QStringLiteral("frmA.FahrstromEinstellungSpeichern ")); }
void DarstellungSpeichern() { sektionSchreiben(DS, QStringLiteral("frmA.DarstellungSpeichern ")); }
void FarbenSpeichern() { sektionSchreiben(FA, QStringLiteral("frmA.FarbenSpeichern ")); }
void TöneSpeichern() { sektionSchreiben("Sound", QStringLiteral("frmA.TöneSpeichern ")); }
void DruckEinstellungSpeichern() { sektionSchreiben(DR, QStringLiteral("frmA.DruckEinstellungSpeichern ")); }
void AutoErgbnisSpeichern() { sektionSchreiben(SP, QStringLiteral("frmA.AutoErgbnisSpeichern ")); }
void SetupÜberschrifSpeichern() { sektionSchreiben("Setup", QStringLiteral("frmA.SetupÜberschrifSpeichern ")); }
void SpurÜberschrifSpeichern() { sektionSchreiben("SpurBezeichnung", QStringLiteral("frmA.SpurÜberschrifSpeichern ")); }
void TafelEinstellungSpeichern() { sektionSchreiben("Tafel", QStringLiteral("frmA.TafelEinstellungSpeichern ")); }

// A store counts as empty when Basic/Version is missing or "0". If both stores are empty, factory
// values go into the new one. If only the old store is filled, it is read into frmA and copied
// section by section into the new store, leaving out Setup and Tafel. If the new store is filled,
// nothing is written. Every path ends with strqzlini naming the new store.
void AlteEinstellungenÜbernehmen()
{
    const QString alt = QStringLiteral("Torvex10");
    const QString neu = QStringLiteral("Torvex11");
    const bool altLeer = Einstellungsspeicher::lesen(alt, QStringLiteral("Basic"), QStringLiteral("Version"),
                                                     QStringLiteral("0")) == QLatin1String("0");
    const bool neuLeer = Einstellungsspeicher::lesen(neu, QStringLiteral("Basic"), QStringLiteral("Version"),
                                                     QStringLiteral("0")) == QLatin1String("0");
    if (altLeer && neuLeer) {
        // Only the file gets factory values here; frmA itself is neither read nor reset.
        frmA.strqzlini = neu;
        GrundEinstellungSpeichern();
    } else if (!altLeer && neuLeer) {
        // EinstellungenLesen reads from frmA.strqzlini, so it must name the old store while
        // reading. The switch to the new store before the saves makes every write land in the new
        // file.
        frmA.strqzlini = alt;
        EinstellungenLesen();
        frmA.strqzlini = neu;
        // The version is synced on its own before the sections. After this, the new store no
        // longer counts as empty on the next start.
        schreibe(QStringLiteral("frmA.AlteEinstellungenÜbernehmen "), QStringLiteral("Basic"),
                 QStringLiteral("Version"), QStringLiteral("11"));
        AllgEinstellungSpeichern();
        FahrstromEinstellungSpeichern();
        DarstellungSpeichern();
        DruckEinstellungSpeichern();
        SerienrennenEinstellungSpeichern();
        TöneSpeichern();
        AutoErgbnisSpeichern();
        StartSpeichern();
        FarbenSpeichern();
        SpurÜberschrifSpeichern();
        RenneinstellungSpeichern();
    }
    frmA.strqzlini = neu;
}

// Overridable for tests: number of sound output devices.
Anschluss<int()> SoundGeräteZählen{"SoundGeräteZählen"};

// Derives the runtime fields from the settings. The lane count is clamped to 1..8 again, and sound
// output is enabled only when the hook is set and reports at least one device.
void ParameterAuswerten()
{
    frmA.BatterieUmschaltung = frmA.parBatterieUmschaltung != 0;
    frmA.AnzahlSpuren = int16_t(std::clamp<int>(frmA.parSpuren, 1, 8));
    // A hook that tests false counts as having no sound device, so SoundAusgeben is false as well.
    frmA.Soundkarte = SoundGeräteZählen ? SoundGeräteZählen() > 0 : false;
    frmA.SoundAusgeben = frmA.Soundkarte;
}

void EinstellungenZurücksetzen()
{
    // Resets every member, strqzlini included, to what StartfensterDaten's constructor gives; the
    // INI files are not touched.
    frmA = StartfensterDaten();
}

// ---------------------------------------------------------------- ports

static QMap<int, QString> &portsDiesesLaufs()
{
    // Per-run overrides by port number, kept for the program's lifetime and never written to a
    // store.
    static QMap<int, QString> m;
    return m;
}

void PortFürDiesenLauf(int n, const QString &pfad)
{
    // A second call for the same n replaces the earlier path.
    portsDiesesLaufs().insert(n, pfad);
}

// Lookup order: the per-run override first, then the trimmed Ports/COMn entry of the Torvex11
// store, whatever strqzlini names, then the system's port list.
QString PortPfad(int n)
{
    const QString fürDiesenLauf = portsDiesesLaufs().value(n);
    if (!fürDiesenLauf.isEmpty())
        return fürDiesenLauf;
    const QString gesetzt = Einstellungsspeicher::lesen(QStringLiteral("Torvex11"), QStringLiteral("Ports"),
                                                        QStringLiteral("COM") + QString::number(n), QString());
    if (!gesetzt.trimmed().isEmpty())
        return gesetzt.trimmed();
    // Default: the system's serial ports, USB adapters first, in name order.
    QStringList usb, andere;
    // USB adapters are those whose path contains ttyUSB or ttyACM. Both groups are sorted by name,
    // and n counts from 1 through the combined list. For example, with ttyUSB0, ttyS0 and ttyS1
    // present, n=2 gives ttyS0.
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts()) {
        const QString name = p.systemLocation();
        if (name.contains(QLatin1String("ttyUSB")) || name.contains(QLatin1String("ttyACM")))
            usb << name;
        else
            andere << name;
    }
    usb.sort();
    andere.sort();
    const QStringList alle = usb + andere;
    if (n >= 1 && n <= alle.size())
        return alle.at(n - 1);
    // When n is below 1 or beyond the list, the result is /dev/ttyS(n-1), with n≤1 giving ttyS0.
    // For example, n=4 with three ports found gives /dev/ttyS3.
    return QStringLiteral("/dev/ttyS%1").arg(std::max(n - 1, 0));
}
