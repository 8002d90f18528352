// Entry rules of the settings dialog.
#include "shell/ShellAnbindung.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/EinstellungenPruefen.h"
#include "shell/Farbwahl.h"
#include "shell/testsupport/ZkTest.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace Eingaberegeln;

// Reads the Torvex11 file directly, with "<fehlt>" marking a missing key.
static QString rohGeprüft(const QString &sektion, const QString &key)
{
    QSettings s(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), QSettings::IniFormat);
    return s.value(sektion + QLatin1Char('/') + key, QStringLiteral("<fehlt>")).toString();
}

class TstEinstellungPruefen : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        EinstellungenZurücksetzen();
        // Each case starts with reset settings and a fresh hook struct, so a hook set by an
        // earlier case is gone.
        anbindung = ShellAnbindung();
    }

    void zahlenfelder_data()
    {
        // Each row gives the field, its old value, the typed text, the resulting value, whether it
        // beeps and the box text afterwards.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("alt");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<int>("wert");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<QString>("box"); // "-": the box keeps what was typed
        QTest::newRow("Spuren 9") << "txtSpurenzahl" << 4 << "9" << 4 << true << "4";
        QTest::newRow("Spuren 0") << "txtSpurenzahl" << 4 << "0" << 4 << true << "4";
        QTest::newRow("Spuren 6") << "txtSpurenzahl" << 4 << "6" << 6 << false << "6";
        // A comma fraction is refused for Spuren, but Startdauer rounds 2,6 to 3 without a beep.
        QTest::newRow("Spuren 2,5") << "txtSpurenzahl" << 4 << "2,5" << 4 << true << "4";
        QTest::newRow("Spuren leer") << "txtSpurenzahl" << 4 << "" << 4 << true << "4";
        QTest::newRow("Ergebnisdauer 1000") << "txtAllgDauerErgebMeld" << 30 << "1000" << 30 << true << "30";
        QTest::newRow("Ergebnisdauer 999") << "txtAllgDauerErgebMeld" << 30 << "999" << 999 << false << "999";
        // Chaos refuses 45 with a beep yet leaves the box as typed.
        QTest::newRow("Chaos 45") << "txtAddierenChaosrundenzeit" << 2 << "45" << 2 << true << "-";
        QTest::newRow("Chaos 5") << "txtAddierenChaosrundenzeit" << 2 << "5" << 5 << false << "-";
        QTest::newRow("Restton 120") << "txtTonRennDauer_1" << 0 << "120" << 120 << false << "120";
        // Non-numeric text for Nachlauf resets the box silently, while -1 beeps.
        QTest::newRow("Nachlauf x") << "txtNachlaufZeit" << 3 << "x" << 3 << false << "3";
        QTest::newRow("Nachlauf 7") << "txtNachlaufZeit" << 3 << "7" << 7 << false << "-";
        QTest::newRow("Nachlauf -1") << "txtNachlaufZeit" << 3 << "-1" << 3 << true << "3";
        QTest::newRow("Startdauer 2,6") << "txtStartDauer" << 5 << "2,6" << 3 << false << "-";
        QTest::newRow("Startdauer 40000") << "txtStartDauer" << 5 << "40000" << 5 << true << "5";
        // Tage accepts 0 and 30 but beeps at -3, whereas Pause refuses 0.
        QTest::newRow("Tage -3") << "txtAutoLöschenTage" << 2 << "-3" << 2 << true << "2";
        QTest::newRow("Tage 0") << "txtAutoLöschenTage" << 2 << "0" << 0 << false << "-";
        QTest::newRow("Tage 30") << "txtAutoLöschenTage" << 2 << "30" << 30 << false << "-";
        QTest::newRow("Pause 0") << "txtRennPause" << 120 << "0" << 120 << true << "120";
        QTest::newRow("Pause 60") << "txtRennPause" << 120 << "60" << 60 << false << "-";
    }
    void zahlenfelder()
    {
        QFETCH(QString, feld);
        QFETCH(int, alt);
        QFETCH(QString, getippt);
        QFETCH(int, wert);
        QFETCH(bool, beep);
        QFETCH(QString, box);
        // zahlenFeld maps the field name to an entry whose ziel points at the int16 member it
        // edits.
        const Feld *f = zahlenFeld(feld);
        QVERIFY(f);
        *f->ziel = int16_t(alt);
        const Eingabe e = ZahlEingeben(feld, getippt);
        QCOMPARE(int(*f->ziel), wert);
        QCOMPARE(e.beep, beep);
        // boxNeu is false exactly where the table says "-", and only then is the box text left
        // unchecked.
        QCOMPARE(e.boxNeu, box != QLatin1String("-"));
        if (e.boxNeu)
            QCOMPARE(e.box, box);
    }

    // FensterIniAnfordern is called once for an accepted count and not at all for 9, which also
    // leaves AnzahlSpuren at 4.
    void spurenzahlWirktSofort()
    {
        int angefordert = 0;
        anbindung.FensterIniAnfordern = [&] { ++angefordert; };
        frmA.parSpuren = 4;
        frmA.AnzahlSpuren = 4;
        ZahlEingeben(QStringLiteral("txtSpurenzahl"), QStringLiteral("9"));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(4));
        QCOMPARE(angefordert, 0);
        ZahlEingeben(QStringLiteral("txtSpurenzahl"), QStringLiteral("6"));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(6));
        QCOMPARE(angefordert, 1);
    }

    // Empty text gives port 2, and an unreadable or out-of-range number keeps 7, beeping only for
    // 0 and 11; typing the interface's own number gives 3 with a beep.
    void datenport_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<int>("schnittstelle");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("beep");
        QTest::newRow("leer") << "" << 1 << 2 << false;
        QTest::newRow("3") << "3" << 1 << 3 << false;
        QTest::newRow("der Port der Schnittstelle") << "2" << 2 << 3 << true;
        QTest::newRow("keine Zahl") << "x" << 1 << 7 << false;
        QTest::newRow("0") << "0" << 1 << 7 << true;
        QTest::newRow("11") << "11" << 1 << 7 << true;
    }
    void datenport()
    {
        QFETCH(QString, getippt);
        QFETCH(int, schnittstelle);
        QFETCH(int, port);
        QFETCH(bool, beep);
        frmA.parRes1 = 7;
        const Eingabe e = DatenPortEingeben(getippt, schnittstelle);
        QCOMPARE(int(frmA.parRes1), port);
        QCOMPARE(e.beep, beep);
        // Port entry never rewrites its box.
        QVERIFY(!e.boxNeu);
    }

    // A name is accepted if it is in the list or names a file directly in the Sound folder; the
    // folder's spelling wins and surrounding whitespace is dropped.
    void tonfelder_data()
    {
        QTest::addColumn<QString>("abgelegt");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("aus der Liste") << "Blip.wav" << "Blip.wav";
        QTest::newRow("im Ordner, andere Schreibung") << "TADA.wav" << "Tada.wav";
        QTest::newRow("mit Leerraum") << "  Blip.wav\n" << "Blip.wav";
        QTest::newRow("andere Datei im Ordner") << "hupe.ogg" << "hupe.ogg";
        QTest::newRow("fehlt") << "fehlt.wav" << "";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("Pfad hinaus") << "../Fehler.txt" << "";
        QTest::newRow("absoluter Pfad") << "/etc/passwd" << "";
        QTest::newRow("Windows-Pfad") << "C:\\Windows\\x.wav" << "";
        QTest::newRow("Unterordner") << "sub/Blip.wav" << "";
    }
    void tonfelder()
    {
        QFETCH(QString, abgelegt);
        QFETCH(QString, name);
        const QString ordner = Datenordner::unterordner(QStringLiteral("Sound"));
        // sub/Blip.wav and Fehler.txt really exist, so refusing "sub/Blip.wav" and "../Fehler.txt"
        // shows that the rule rests on the form of the name, not on whether the file is there.
        for (const char *n : {"Tada.wav", "hupe.ogg", "sub/Blip.wav"}) {
            QDir().mkpath(QFileInfo(QDir(ordner).filePath(QString::fromUtf8(n))).path());
            QFile f(QDir(ordner).filePath(QString::fromUtf8(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile f(QDir(Datenordner::pfad()).filePath(QStringLiteral("Fehler.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Blip.wav lies only in the subfolder, not at the top of the Sound folder, yet it is
        // accepted through the list.
        QCOMPARE(TonNameAnnehmen(abgelegt, {QStringLiteral("Blip.wav")}, ordner), name);
    }

    // Each type gives six lamps, and an unknown type gives all neutral.
    void ampel_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("lampen"); // n neutral, r red, g green
        QTest::newRow("0") << 0 << "rrrrrn";
        QTest::newRow("1") << 1 << "rrrrgn";
        QTest::newRow("2") << 2 << "nnnrgn";
        QTest::newRow("unbekannt") << 5 << "nnnnnn";
    }
    void ampel()
    {
        QFETCH(int, typ);
        QFETCH(QString, lampen);
        QString ist;
        for (Lampe l : AmpelVorschau(typ))
            ist += l == Lampe::Rot ? 'r' : l == Lampe::Gruen ? 'g' : 'n';
        QCOMPARE(ist, lampen);
    }

    void beendenSpeichertGruppen()
    {
        AlteEinstellungenÜbernehmen();
        EinstellungenLesen();
        frmA.parSpuren = 5;
        frmA.parNachlaufZeit = 9;
        frmA.parSoundPause = QStringLiteral("Skid.wav");
        frmA.parRundenProFahrzeugSpeichern = 1;
        frmA.parFarbeHiGruErster = 0; // colours are not part of this save
        // The first Speicherwahl sets the Tr keys and the second the Er keys; the final 2 becomes
        // Starttyp.
        BeendenSpeichern(Speicherwahl::Immer, Speicherwahl::Nie, true, 2);
        QCOMPARE(rohGeprüft("Allgemein", "Spuren"), QStringLiteral("5"));
        QCOMPARE(rohGeprüft("Fahrstrom", "Nachlaufzeit"), QStringLiteral("9"));
        QCOMPARE(rohGeprüft("Sound", "Pause"), QStringLiteral("Skid.wav"));
        QCOMPARE(rohGeprüft("Speichern", "TrImmerSpeichern"), QStringLiteral("1"));
        QCOMPARE(rohGeprüft("Speichern", "TrNachAbfrageSpeichern"), QStringLiteral("0"));
        QCOMPARE(rohGeprüft("Speichern", "ErNieSpeichern"), QStringLiteral("1"));
        QCOMPARE(rohGeprüft("Speichern", "ErNachAbfrageSpeichern"), QStringLiteral("0"));
        // parRundenProFahrzeugSpeichern 1 is written to Strecke_RundenProFhrzgSpeichern, with
        // RundenProFhrzgSpeichern set to 0.
        QCOMPARE(rohGeprüft("Speichern", "RundenProFhrzgSpeichern"), QStringLiteral("0"));
        QCOMPARE(rohGeprüft("Speichern", "Strecke_RundenProFhrzgSpeichern"), QStringLiteral("1"));
        QCOMPARE(rohGeprüft("Start", "Starttyp"), QStringLiteral("2"));
        // The file still holds 65535 although the member was set to 0, because colours are not
        // part of this save.
        QCOMPARE(rohGeprüft("Farbe", "HiGruErster"), QStringLiteral("65535"));
    }

    void farbziele()
    {
        QCOMPARE(Farbwahl::ziel(QStringLiteral("txtHiGruSpur_3")), &frmA.parFarbeHiGruSpur3);
        QCOMPARE(Farbwahl::ziel(QStringLiteral("txtSchriftSpur_8")), &frmA.parFarbeVoGruSpur8);
        QCOMPARE(Farbwahl::ziel(QStringLiteral("txtVoGruBahndaten")), &frmA.parFarbeVoGruRennfBahndaten);
        QCOMPARE(Farbwahl::ziel(QStringLiteral("txtHiGruErster")), &frmA.parFarbeHiGruErster);
        // A name without a known prefix, or with lane 9, maps to nothing.
        QCOMPARE(Farbwahl::ziel(QStringLiteral("Text1_3")), nullptr);
        QCOMPARE(Farbwahl::ziel(QStringLiteral("txtHiGruSpur_9")), nullptr);
        frmA.parFarbeHiGruAnfSeite = 77;
        // Grundeinstellung restores the factory colours for lanes and the race window but leaves
        // parFarbeHiGruAnfSeite as it was.
        Farbwahl::Grundeinstellung();
        QCOMPARE(frmA.parFarbeHiGruSpur4, 33023);
        QCOMPARE(frmA.parFarbeHiGruRennfenster, 12632256);
        QCOMPARE(frmA.parFarbeHiGruAnfSeite, 77);
    }
};

ZK_TEST_MAIN(TstEinstellungPruefen)
#include "tst_einstellungpruefen.moc"
