// The wiring of the whole program: after TorvexVerdrahten() every connection
// between the subsystems is filled, except those that wait for a feature
// still to come (the table in WartendeAnschluesse.h names each with that
// feature); an entry whose connections are all filled by now must leave the
// table.
#include "app/Verdrahtung.h"
#include "app/tests/WartendeAnschluesse.h"
#include "interface/Schnittstelle.h"
#include "race/modSound.h"
#include "shell/Anschluss.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <vector>

using wartend::passt;

class TstVerbindungen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        EinstellungenZurücksetzen();
        modSound::geräteÜberschreiben = [] { return 0; };
        TorvexVerdrahten();
    }

    // Every connection is filled, or waits in the table for its feature.
    void alleVerbunden()
    {
        // The hook structs of all subsystems are in the registry.
        QVERIFY2(anschluss::alle().size() > 120, qPrintable(QString::number(anschluss::alle().size())));
        QStringList offen;
        for (const AnschlussBasis *a : anschluss::alle()) {
            if (a->istOptional() || a->gefüllt())
                continue;
            if (!wartend::wartet(a->name()) && !offen.contains(a->name()))
                offen << a->name();
        }
        QVERIFY2(offen.isEmpty(), qPrintable(QStringLiteral("not connected: ") + offen.join(QStringLiteral(", "))));
    }

    // The hooks that were plain std::function globals are connections, each
    // required or optional as decided (tools/ebenen_pruefen.py keeps new ones
    // from coming back); the wiring fills the required ones, the dump with
    // the series' participant list.
    void früherLoseHaken()
    {
        const std::vector<std::pair<const char *, bool>> erwartet = {
            {"modError.fensterAnzeige", false},
            {"modError.dumpZeilen", false},
            {"modT.hinweisAnzeige", false},
            {"Satzliste.schreibFehlerAnzeige", false},
            {"StartAblauf.StartAblaufBeobachter", false},
            {"StartAblauf.StartAblaufGeschlossen", true},
            {"RennAnzeige.AnzeigeBeobachter", true},
            {"Center.Beobachter", true},
            {"modSound.geräteÜberschreiben", true},
            {"modSound.beobachter", true},
        };
        for (const auto &[name, optional] : erwartet) {
            const AnschlussBasis *gefunden = nullptr;
            for (const AnschlussBasis *a : anschluss::alle())
                if (a->name() == QString::fromUtf8(name))
                    gefunden = a;
            QVERIFY2(gefunden, name);
            QVERIFY2(gefunden->istOptional() == optional, name);
            QVERIFY2(optional || gefunden->gefüllt(), name);
        }
        QVERIFY(modError::dumpZeilen().value(0).startsWith(QStringLiteral("Anzahl Teilnehmer: ")));
    }

    // The table stays true: each entry still names at least one empty
    // connection.
    void tabelleAktuell()
    {
        QStringList erledigt;
        for (const wartend::Eintrag &w : wartend::tabelle()) {
            bool leer = false;
            for (const AnschlussBasis *a : anschluss::alle())
                leer = leer || (!a->gefüllt() && passt(a->name(), QString::fromUtf8(w.muster)));
            if (!leer)
                erledigt << QString::fromUtf8(w.muster);
        }
        QVERIFY2(erledigt.isEmpty(),
                 qPrintable(QStringLiteral("connected by now, remove from the table: ") + erledigt.join(QStringLiteral(", "))));
    }
};

ZK_TEST_MAIN(TstVerbindungen)
#include "tst_verbindungen.moc"
