// Names, captions, target text and the remaining display of the race
// window, written into the display model.
#include "race/Rennablauf.h"
#include "race/RennablaufIntern.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "race/RennAnbindung.h"
#include "race/RennAnzeige.h"
#include "race/RennTexte.h"
#include "race/Rundenzaehlung.h"
#include "race/modSound.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <algorithm>
#include <cmath>

using namespace rennablauf;

// ------------------------------------------------------------ names and texts

void RennSteuerung::FahrerAutoSerienRennen(bool quali)
{
    // The steps run in a fixed order: clear the standings, fill the names for the mode, rebuild
    // the standings, label the lane panels, then derive the participant names. An error is logged
    // under the tag "frmRennFenster.FahrerAutoSerienRennen ".
    sicher(TAG + QStringLiteral("FahrerAutoSerienRennen "), [&] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        // Every standings entry is reset, not only the first StandAnzahl, so nothing from an
        // earlier heat survives past the new count.
        for (auto &st : d.Stand)
            st = StandSatz();
        d.StandAnzahl = 0;
        // In the qualifying only lane parSRSpurQuali gets the participant and every other lane
        // gets empty names. If the hook gives nothing, `oder` yields an empty FahrerUndAuto.
        if (quali) {
            const FahrerUndAuto q = Serie.QualiTeilnehmer.oder(FahrerUndAuto{});
            for (int s = 1; s <= MaxSpuren; ++s) {
                const bool qs = s == a.parSRSpurQuali;
                d.FahrerName[s] = qs ? q.fahrer : QString();
                d.AutoName[s] = qs ? q.auto_ : QString();
            }
        } else if (d.Serienrennen) {
            for (int s = 1; s <= MaxSpuren; ++s) {
                const FahrerUndAuto fa = Serie.FahrerDerSpurImLauf.oder(FahrerUndAuto{}, s);
                d.FahrerName[s] = fa.fahrer;
                d.AutoName[s] = fa.auto_;
            }
        }
        // The series standings are capped at 15 entries. The list is 0-based and Stand is 1-based,
        // so list entry i-1 goes to Stand[i]. For example, 20 entries give StandAnzahl 15.
        if (d.Serienrennen && Serie.StandDesLaufs) {
            const auto liste = Serie.StandDesLaufs();
            d.StandAnzahl = std::min<int>(int(liste.size()), 15);
            for (int i = 1; i <= d.StandAnzahl; ++i) {
                StandSatz &st = d.Stand[size_t(i)];
                st.Fahrer = liste[size_t(i - 1)].fahrer;
                st.ZeitVorher = liste[size_t(i - 1)].zeitVorher;
                st.RundenVorher = liste[size_t(i - 1)].rundenVorher;
                // The average is only computed after at least one earlier lap, which avoids
                // dividing by zero. For example, ZeitVorher 120 and RundenVorher 40 give Schnitt
                // 3. With 0 laps, Schnitt keeps its reset value.
                if (st.RundenVorher >= 1)
                    st.Schnitt = st.ZeitVorher / st.RundenVorher;
            }
        } else {
            // Without series standings there is one entry per used lane, in lane order, named by
            // the lane's driver.
            d.StandAnzahl = anzahl();
            for (int i = 1; i <= d.StandAnzahl; ++i)
                d.Stand[size_t(i)].Fahrer = d.FahrerName[i];
        }
        // The place is just the position in the list, so the series hook's order decides the
        // places.
        for (int i = 1; i <= d.StandAnzahl; ++i)
            d.Stand[size_t(i)].Platz = int16_t(i);
        // Runs before the participant names are derived, so the panels show FahrerName unchanged,
        // including a "?".
        SpurbezeichnungErmitteln();
        // A lane without a driver ("?" from the driver list) has no
        // participant: no records, no result under the name "?".
        for (int s = 1; s <= MaxSpuren; ++s) {
            const QString f = d.FahrerName[s].trimmed();
            // An empty or "?" name becomes a single space, the value ohneFahrer treats as no
            // driver. FahrerName and AutoName themselves are left unchanged.
            d.TeilnFahrer[s] = (f.isEmpty() || f == QLatin1String("?")) ? QStringLiteral(" ") : d.FahrerName[s];
            const QString au = d.AutoName[s].trimmed();
            d.TeilnAuto[s] = (au.isEmpty() || au == QLatin1String("?")) ? QStringLiteral(" ") : d.AutoName[s];
        }
    });
}

void RennSteuerung::SpurbezeichnungErmitteln()
{
    // Called first, before any slot is written.
    SpurDaten();
    for (int s = 1; s <= MaxSpuren; ++s) {
        // The slot comes from FensterNrBerechnen(s), so lane s is not necessarily panel s.
        SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(s)];
        const bool benutzt = s <= anzahl();
        // During the qualifying only the qualifying lane's panel is shown.
        sl.sichtbar = benutzt && (!Daten.QualiAktiv || s == frmA.parSRSpurQuali);
        // Slots of lanes beyond anzahl() are only hidden; their texts and colours stay as they
        // were.
        if (!benutzt)
            continue;
        sl.SpurNr = frmA.txzÜSpur(s);
        sl.SpurNrFertig = false;
        sl.Name = Daten.FahrerName[s];
        sl.Auto = Daten.AutoName[s];
        sl.Hintergrund = frmA.parFarbeHiGruSpur(s);
        sl.Vordergrund = frmA.parFarbeVoGruSpur(s);
        sl.SpurNrHintergrund = -1;
    }
}

// Only the slots of used lanes are reset, and unused slots keep their old captions. The flag set
// at the end marks that the captions are written.
void RennSteuerung::IniTexte()
{
    // Panel captions of every used slot (rows and columns alike; the window
    // decides what it shows).
    Anzeige.Spalten = frmA.parSpaltenAnzeige;
    for (int s = 1; s <= anzahl(); ++s) {
        SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(s)];
        sl.SpurNr = frmA.txzÜSpur(s);
        sl.SpurNrFertig = false;
        // The row and column layouts get different placeholders: an empty text for columns and a
        // single space for rows. The same applies to Bestzeit, whose row placeholder has a leading
        // space.
        sl.Position = frmA.parSpaltenAnzeige ? QString() : QStringLiteral(" ");
        sl.TextPos = textOder(zusatztext::txtPos, "Pos.");
        sl.Runden = QStringLiteral(" ");
        sl.TextRunden = RennTextOhneKuerzel(198);
        sl.Zeit = QStringLiteral(" ");
        sl.TextZeit = RennTextOhneKuerzel(116);
        sl.Liste.clear();
        sl.Bestzeit = frmA.parSpaltenAnzeige ? QStringLiteral("- - - -") : QStringLiteral(" - - - -");
        sl.TotalZeit.clear();
    }
    RennFenster.AnzeigeIstInitialisiert = true;
}

void RennSteuerung::TextInit()
{
    // The message line depends on the mode, checked in this order: qualifying, series, training or
    // centre operation. With none of these, it stays a single space.
    sicher(TAG + QStringLiteral("TextInit "), [] {
        DatenModul &d = Daten;
        QString z = QStringLiteral(" ");
        if (d.QualiAktiv) {
            // At most five upcoming qualifying participants are listed.
            const QStringList nächste = Serie.NaechsteQualiTeilnehmer.oder(QStringList());
            z = RennTextOhneKuerzel(240) + QStringLiteral(": ");
            for (int i = 0; i < nächste.size() && i < 5; ++i)
                z += QStringLiteral(" > ") + nächste.at(i);
        } else if (d.Serienrennen) {
            QStringList fahrer, weitere;
            // If the hook returns true, its drivers are listed, and any further drivers follow on
            // a second line after "\r". If it returns false, catalogue text 242 is shown. If there
            // is no hook, the line stays a single space.
            if (Serie.NächsterLauf && Serie.NächsterLauf(fahrer, weitere)) {
                z = RennTextOhneKuerzel(241) + QStringLiteral(": ");
                for (const QString &f : fahrer)
                    z += QStringLiteral(" - ") + f;
                if (!weitere.isEmpty()) {
                    z += QStringLiteral("\r") + RennTextOhneKuerzel(49) + QStringLiteral(": ");
                    for (const QString &f : weitere)
                        z += QStringLiteral(" - ") + f;
                }
            } else if (Serie.NächsterLauf) {
                z = RennTextOhneKuerzel(242);
            }
        } else if (d.Zeittraining || d.FreiesTraining || d.Centerbetrieb) {
            // One key hint per used lane, joined with "  -  ". For example, two lanes give "F1 = …
            // 1  -  F2 = … 2".
            QStringList teile;
            for (int s = 1; s <= anzahl(); ++s)
                teile << QStringLiteral("F%1 = ").arg(s) + RennTextOhneKuerzel(243) + QLatin1Char(' ') + RennTextOhneKuerzel(104)
                             + QString::number(s);
            z = teile.join(QStringLiteral("  -  "));
        }
        Anzeige.Meldezeile = z;
        Anzeige.MeldezeileRot = false;
        Anzeige.cmdabbrechenText = RennText(13);
        Anzeige.cmdweiterText = RennText(229);
        Anzeige.cmdChaosText = RennText(232);
        Anzeige.cmdStrafeText = RennText(248);
        Anzeige.cmdAuswertungText = QStringLiteral("Auswertung");
        // Only filled when empty, so a power button text already set elsewhere is not overwritten
        // on each call.
        if (Anzeige.cmdFahrstromText.isEmpty())
            Anzeige.cmdFahrstromText = RennText(228);
    });
}

void RennSteuerung::TextRenndaten()
{
    // Builds the target lines and joins them with "\r" into Anzeige.Vorgabe. With no matching
    // mode, the target is empty.
    sicher(TAG + QStringLiteral("TextRenndaten "), [] {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        QStringList z;
        // A minute target shows as "5:00" for 5, a seconds target as "30 s" for 30.
        auto zeitZiel = [](bool minuten, int min, int sek) {
            return minuten ? QString::number(min) + QStringLiteral(":00") : QString::number(sek) + QStringLiteral(" s");
        };
        if (d.QualiAktiv) {
            z << RennTextOhneKuerzel(247);
            // parRes2 decides whether the qualifying length is shown as laps or as seconds.
            z << (a.parRes2 ? QString::number(a.parSRDauerQuali) + QLatin1Char(' ') + RennTextOhneKuerzel(115)
                            : QString::number(a.parSRDauerQuali) + QStringLiteral(" s"));
            z << RennTextOhneKuerzel(119) + QLatin1Char(' ') + QString::number(Serie.QualiTeilnehmerNr.oder(0)) + QLatin1Char('/')
                     + QString::number(Serie.QualiTeilnehmerAnzahl.oder(0));
        } else if (d.Centerbetrieb) {
            z << RennTextOhneKuerzel(283);
        } else if (d.FreiesTraining) {
            z << RennTextOhneKuerzel(107);
        } else if (d.Zeittraining) {
            z << RennTextOhneKuerzel(106);
            if (d.TrainingRunden)
                z << QString::number(a.parDauerRundentraining) + QLatin1Char(' ') + RennTextOhneKuerzel(115);
            else
                z << zeitZiel(a.parTrainingVorgabeMinuten, a.parDauerZeittrainingMin, a.parDauerZeittrainingSek);
        } else if (a.parRennenAktiviert) {
            if (a.parRennVorgabeRunden) {
                // The end mode 1, 2 or any other value picks catalogue text 110, 246 or 117.
                z << RennTextOhneKuerzel(a.parRennendeRunden == 1 ? 110 : a.parRennendeRunden == 2 ? 246 : 117);
                z << QString::number(a.parDauerRundenrennen) + QLatin1Char(' ') + RennTextOhneKuerzel(115);
            }
            // A lap target and a time target can both be set, and then both blocks appear one
            // after the other.
            if (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden) {
                if (a.parRennendeZeit == 1)
                    z << RennTextOhneKuerzel(110);
                else if (a.parRennendeZeit == 2 && d.Serienrennen)
                    z << RennTextOhneKuerzel(111) << RennTextOhneKuerzel(414);
                else
                    z << RennTextOhneKuerzel(111);
                z << zeitZiel(a.parRennVorgabeMinuten, a.parDauerZeitrennenMin, a.parDauerZeitrennenSek);
            }
            if (d.Serienrennen) {
                z << RennTextOhneKuerzel(119) + QLatin1Char(' ') + QString::number(d.LaufNr) + QLatin1Char('/')
                         + QString::number(Serie.LaufAnzahl.oder(0));
                // The group line is left out for a round-robin series and whenever the hook gives
                // an empty text.
                if (!d.JederGegenJeden) {
                    const QString g = Serie.GruppenZeile.oder(QString());
                    if (!g.isEmpty())
                        z << RennTextOhneKuerzel(182) + QLatin1Char(' ') + g;
                }
            }
        }
        Anzeige.Vorgabe = z.join(QLatin1Char('\r'));
    });
}

// ------------------------------------------------------------ remaining display

void RennSteuerung::Balkenanzeige()
{
    sicher(TAG + QStringLiteral("Balkenanzeige "), [this] {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        const RennFensterDaten &f = RennFenster;
        // Nothing is updated in centre operation or during a caution or its run-out. The display
        // keeps its last values.
        if (d.Centerbetrieb || f.ChaosIstAktiv || f.ChaosNachlaufAktiv)
            return;
        const int n = anzahl();
        // Takes the highest lap count among lanes still below the target and ignores lanes that
        // reached it. For example, with target 20 and lanes at 20, 17 and 12 the result is 17, so
        // 3 laps remain. It is 0 when no lane is below.
        auto höchsteUnterZiel = [&](int ziel) {
            int p = 0;
            for (int s = 1; s <= n; ++s)
                if (d.Runden[s] < ziel)
                    p = std::max(p, int(d.Runden[s]));
            return p;
        };
        // Ticks of 100 ms become whole seconds, with negatives treated as 0. For example, 1234
        // ticks give 123 s.
        const int sekunden = int(std::floor(std::max(0.0, f.RennDauer100ms) / 10.0));
        int m = 0, p = 0;
        double b = 0;
        bool zeitText = false;
        Anzeige.ZeitDauerSichtbar = true;
        Anzeige.restSichtbar = true;
        if (d.TrainingRunden) {
            m = a.parDauerRundentraining;
            p = höchsteUnterZiel(m);
            b = m - p;
            Anzeige.ZeitDauerSichtbar = false;
        } else if (d.TrainingZeit) {
            m = a.parTrainingVorgabeMinuten ? a.parDauerZeittrainingMin * 60 : a.parDauerZeittrainingSek;
            p = sekunden;
            b = m - p;
            zeitText = true;
        } else if (d.QualiAktiv) {
            m = a.parSRDauerQuali;
            if (a.parRes2) {
                p = d.Runden[std::clamp<int>(a.parSRSpurQuali, 1, MaxSpuren)];
                b = m - p;
            } else {
                p = sekunden;
                b = m - p;
                zeitText = true;
            }
        } else if (a.parRennenAktiviert) {
            if (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden) {
                // ZeitVorgabeTicks() is in 100 ms ticks, so dividing by 10 gives seconds to match
                // `sekunden`.
                m = int(ZeitVorgabeTicks() / 10);
                p = sekunden;
                b = m - p;
                zeitText = true;
            } else if (a.parRennVorgabeRunden) {
                m = a.parDauerRundenrennen;
                p = höchsteUnterZiel(m);
                b = m - p;
                Anzeige.restSichtbar = false;
            }
        }
        // The remaining value never goes below zero.
        b = std::max(0.0, b);
        // Time modes are formatted with MsToHMinSek, and lap modes as a whole number.
        Anzeige.ZeitDauer = zeitText ? MsToHMinSek(10.0 * b, false) : QString::number(int(b));
        if (d.FreiesTraining || d.Centerbetrieb) {
            Anzeige.restSichtbar = Anzeige.VorgabeSichtbar = Anzeige.ZeitDauerSichtbar = false;
            Anzeige.BarSichtbar = false;
        } else {
            Anzeige.VorgabeSichtbar = true;
            Anzeige.BarMax = m;
            // The bar value is kept between 0 and m, and a negative m makes it 0.
            Anzeige.BarWert = std::clamp(p, 0, std::max(m, 0));
            Anzeige.BarSichtbar = a.parMitRestlaufanzeige != 0;
        }
        if (a.Soundkarte) {
            const int r = int(std::lround(b));
            // The remaining value is rounded and each value is announced only once. With ten ticks
            // a second the same value repeats, and m_letzteRestAnsage stops repeats. Its start
            // value of -1000000 lets the first match play.
            if (r != m_letzteRestAnsage) {
                if (r == a.parSoundRennenRest1) {
                    modSound::tonSpielen(a.parSoundRest1);
                    m_letzteRestAnsage = r;
                } else if (r == a.parSoundRennenRest2) {
                    modSound::tonSpielen(a.parSoundRest2);
                    m_letzteRestAnsage = r;
                }
            }
        }
    });
}

