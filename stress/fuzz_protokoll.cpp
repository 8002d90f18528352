// libFuzzer target: bytes from the track interface's line through the
// decoding (interface/Protokoll), the interface's receiving and the lap
// booking of the race engine (SpurImpuls), on the test clock.
//
// The first input byte chooses the lane count (1..8), the size of the
// chunks the line is read in and whether the communication log is on; the
// rest is the line.  Checked on every input (a breach aborts):
//  - no lap is booked on a lane outside 1..lane count, and no impulse of
//    such a lane reaches the race engine;
//  - a message containing "S" never switches the caution or the bypass;
//  - the lap count of a lane never goes down;
//  - one message books at most one lap.
#include "interface/Schnittstelle.h"
#include "race/Rundenzaehlung.h"
#include "race/tests/RennFixture.h"
#include "shell/testsupport/ZkTest.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void verletzt(const char *was, const QByteArray &meldung)
{
    std::fprintf(stderr, "invariant broken: %s (message '%s')\n", was, meldung.toPercentEncoding(" :;=").constData());
    std::abort();
}

QCoreApplication *app = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zktest::umgebung();
    app = new QCoreApplication(*argc, *argv);
    rennTest::frischesRennen(8);
    return 0;
}

namespace {
// A fresh heat of `spuren` lanes: the lap records emptied, measuring on.
void heat(int spuren)
{
    Stammdaten.HoleDatenProSpurVonAdoBahn = [](int) {};
    Stammdaten.SpurBelegungLesen = [](int s) { return SpurBelegung{s, QStringLiteral("F"), s, QStringLiteral("A")}; };
    modTimer::TestUhrEinschalten(0);
    frmA.AnzahlSpuren = int16_t(spuren);
    frmA.MindestRundenZeit = 2.0f;
    RennDatenIni();
    LaufIni();
    SetZAblauf(Phase::RennenLäuft);
    Daten.MessenAktiv = true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t größe)
{
    if (größe < 1)
        return 0;
    const uint8_t wahl = daten[0];
    const int spuren = 1 + (wahl & 7);
    const int stück = 1 + ((wahl >> 3) & 7) * 9; // 1, 10, ... 64 bytes per receive event
    heat(spuren);
    frmA.parDauerRundenrennen = 30000; // no lane finishes
    frmA.ComLog = (wahl & 0x80) != 0;
    Daten.ChaosExternAktiv = false;
    Daten.UeberbrueckungAktiv = false;

    // One interface for every input (making one costs more than the
    // input); what a new heat empties, ResetIE empties.
    static Schnittstelle &s = *new Schnittstelle;
    s.ResetIE();
    s.VerbindungOK = false;
    s.comChaos = s.comBrücke = false;
    s.DatenString.clear();
    ProSpur<int32_t> runden = Daten.Runden;
    int impulseDieserMeldung = 0;
    QByteArray letzteMeldung;
    const auto meldungPrüfen = [&] {
        // A new message (DatenString holds the one being decoded).
        if (s.DatenString.constData() != letzteMeldung.constData() || s.DatenString != letzteMeldung) {
            letzteMeldung = s.DatenString;
            impulseDieserMeldung = 0;
        }
    };
    s.laufAktiv = [] { return true; };
    s.messenAktiv = [] { return Daten.MessenAktiv; };
    s.startAblaufAktiv = [] { return Daten.StartAblaufAktiv; };
    const auto schalter = [&](const char *was) {
        if (s.DatenString.contains('S'))
            verletzt(was, s.DatenString);
    };
    s.chaosEin = [&] { schalter("caution switched on by an impulse message"); };
    s.chaosAus = [&] { schalter("caution switched off by an impulse message"); };
    s.chaosExternSetzen = [&](bool an) {
        schalter("external caution set by an impulse message");
        Daten.ChaosExternAktiv = an;
    };
    s.chaosExternAktiv = [] { return Daten.ChaosExternAktiv; };
    s.ueberbrueckungSetzen = [&](bool an) {
        schalter("bypass set by an impulse message");
        Daten.UeberbrueckungAktiv = an;
    };
    s.ueberbrueckungAktiv = [] { return Daten.UeberbrueckungAktiv; };
    s.meldungZeigen = [](const QString &) {};
    s.impulsEmpfänger = [&](int spur, qint64 zeitMs) {
        if (spur < 1 || spur > spuren)
            verletzt("impulse of a lane outside the lane count", s.DatenString);
        meldungPrüfen();
        if (++impulseDieserMeldung > 1)
            verletzt("two impulses from one message", s.DatenString);
        SpurImpuls(spur, zeitMs);
        for (int i = 1; i <= MaxSpuren; ++i) {
            const int32_t r = Daten.Runden[i];
            if (r < runden[i])
                verletzt("lap count went down", s.DatenString);
            if (r - runden[i] > (i == spur ? 1 : 0))
                verletzt("more than one lap for one message", s.DatenString);
            if (r != 0 && i > spuren)
                verletzt("lap booked on a lane outside the lane count", s.DatenString);
            runden[i] = r;
        }
    };

    for (size_t i = 1; i < größe; i += size_t(stück)) {
        const size_t n = std::min(größe - i, size_t(stück));
        s.empfangen(QByteArray(reinterpret_cast<const char *>(daten + i), qsizetype(n)));
        // The messages beyond 20 per event come in follow-up events.
        for (int k = 0; k < 1000 && s.comInString.contains(';'); ++k)
            QCoreApplication::sendPostedEvents();
        if (s.comInString.contains(';'))
            verletzt("messages left unread", s.comInString.left(40));
        modTimer::TestUhrVorrücken(7);
    }
    for (int i = 1; i <= MaxSpuren; ++i)
        if (Daten.Runden[i] != runden[i])
            verletzt("laps booked outside an impulse", QByteArray());
    QCoreApplication::sendPostedEvents();
    return 0;
}
