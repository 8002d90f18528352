// Catalogue numbers of texts that the windows used to hold in German only.
// They live above the classic range (1..415) so that older catalogues keep
// their numbering.  Read them like every other text: modT::text(nr).
// The German column holds the wording exactly as the program always showed it.
#pragma once

namespace zusatztext {
constexpr int txtChaosExternEin = 500;        // "Chaos EXTERN ist EIN"
constexpr int txtChaosExternAus = 501;        // "Chaos EXTERN ist AUS"
constexpr int txtUeberbrueckungEin = 502;     // "Überbrückung ist EIN"
constexpr int txtUeberbrueckungAus = 503;     // "Überbrückung ist AUS"
constexpr int txtSpurrelais = 504;            // "Spurrelais" (lane relay window caption)
constexpr int txtEAStatus = 505;              // "E/A-Status" (I/O status window caption)
constexpr int txtBahnrelais = 506;            // "Bahnrelais" (I/O status row)
constexpr int txtAmpel = 507;                 // "Ampel" (I/O status row)
constexpr int txtBatt1 = 508;                 // "Batt1"
constexpr int txtBatt2 = 509;                 // "Batt2"
constexpr int txtPos = 510;                   // "Pos." (place caption of a lane panel)
constexpr int txtZubuchen = 511;              // "Zubuchen" (driving-time window)
constexpr int txtStart = 512;                 // "Start" (driving-time window, start-sequence caption)
constexpr int txtStop = 513;                  // "Stop" (driving-time window)
constexpr int txtEnde = 514;                  // "Ende" (driving-time window)
constexpr int txtSetup = 515;                 // "Setup" (frames and buttons of the record windows)
constexpr int txtSpeichern = 516;             // "Speichern" (save buttons of the record dialog)
constexpr int txtAenderungenSpeichern = 517;  // "Änderungen Speichern ?" (setup-captions window)
constexpr int txtRennenDurchgang = 518;       // "Rennen" (round label of the heat lines)
constexpr int txtErster = 519;                // "Erster" (gap header, line-up window)
constexpr int txtNaechster = 520;             // "Nächster" (gap header, line-up window)
constexpr int txtTestzeit = 521;              // "-Testzeit"
constexpr int txtSDauer = 522;                // "s Dauer"
constexpr int txtSchnittstelleLoggen = 523;   // "Schnittstelle loggen"
constexpr int txtCountdownGrossesFenster = 524; // "-Countdown in großem Fenster ausgeben"
constexpr int txtStartMit3sCountdown = 525;   // "-Start mit 3s Countdown"
constexpr int txtTipZufallszeit = 526;        // tool tip of optStartZeitZufall
constexpr int txtTipFruehstart = 527;         // tool tip of chkStartFrühstartüberw
constexpr int txtDbV0Gefunden = 528;          // question: version-0 database found
constexpr int txtDbV0Nochmals = 529;          // second question before the conversion
constexpr int txtBuchstabeEingeben = 530;     // "Buchstabe eingeben " (Lexivo quick-search tool tip)
constexpr int txtDatenbankSpeichern = 531;    // "Datenbank Speichern" (Lexivo tool tip)
constexpr int txtSort = 532;                  // "Sort" (Lexivo sort buttons)
constexpr int txtMin = 533;                   // "Min" (unit label of the driving-time window)
constexpr int txtFeld = 534;                  // "Feld" ("Feld 1" ... "Feld 5", setup-captions window)
constexpr int txtVerbindungWeg = 540;         // "Verbindung zur Bahn unterbrochen!" (race window message line)
constexpr int txtVerbindungWieder = 541;      // "Verbindung zur Bahn wieder hergestellt"
constexpr int txtKeineVerbindung = 542;       // "KEINE VERBINDUNG" (lane panels while the link is lost)

// Start-up and data messages.
constexpr int txtLaeuftSchon = 560;           // Torvex already runs with this data folder
constexpr int txtNichtBeschreibbar = 561;     // data folder or databases cannot be written
constexpr int txtNurLesenWeiter = 562;        // question: go on read-only?
constexpr int txtDbV0Unlesbar = 563;          // the version-0 database cannot be read
constexpr int txtKeineRenndatenbank = 564;    // the file is no race database
constexpr int txtBeiseiteLegen = 565;         // question: put it aside and start empty?
constexpr int txtSpeichernFehlgeschlagen = 566; // a save failed, data read again
constexpr int txtGesamt = 567;                // "Gesamt" (race setup: total length in laps)
constexpr int txtTextkatalogUnlesbar = 580;   // "Text.mdb" cannot be read, the built-in texts are used

constexpr int erste = 500;
constexpr int letzte = 534;
// Texts of the race window's link supervision.
constexpr int rennErste = 540;
constexpr int rennLetzte = 542;

// Texts of the start window and its settings dialogs (590..599).
constexpr int txtBeendenWaehrendLauf = 590; // question: end the program while a heat runs
constexpr int fensterErste = 590;
constexpr int fensterLetzte = 590;

// Texts of the master-data windows (600..609).
constexpr int txtTeilnHinzufuegen = 600;      // "Teilnehmer Hinzufügen" (drivers window, participant choice)
constexpr int stammErste = 600;
constexpr int stammLetzte = 600;

// Texts of the evaluation window, its export and the lap-time chart (740..769).
constexpr int txtRennenLoeschenFrage = 740;   // question before deleting one race (%1: its name)
constexpr int txtAlleLoeschenFrage = 741;     // second question before deleting all races (%1: count)
constexpr int txtExportFehlgeschlagen = 742;  // the export file could not be written
constexpr int txtDiagramm = 743;              // "Rundenzeiten-&Diagramm" (button)
constexpr int txtDiagrammRunde = 744;         // "Runde" (axis, hover text)
constexpr int txtDiagrammZeit = 745;          // "Rundenzeit (s)" (axis)
constexpr int txtDiagrammChaos = 746;         // "Chaosrunde" (legend)
constexpr int txtDiagrammBeste = 747;         // "Beste Runde" (legend)
constexpr int txtDiagrammAlle = 748;          // "alle Läufe" (heat choice)
constexpr int txtLoeschenFortschritt = 749;   // "%1 von %2 Rennen gelöscht"
constexpr int txtNichtAllesGeloescht = 750;   // some races could not be deleted
constexpr int auswertungErste = 740;
constexpr int auswertungLetzte = 750;
// Texts of the live timing board and its settings (830..849).
constexpr int txtTafel = 830;               // "Live-Anzeigetafel" (settings frame, page title)
constexpr int txtTafelEinschalten = 831;    // "Anzeigetafel im Netz einschalten"
constexpr int txtTafelPort = 832;           // "Port"
constexpr int txtTafelOeffnen = 833;        // "Im Browser öffnen:"
constexpr int txtTafelNichtGestartet = 834; // the board could not listen on its port
constexpr int txtTafelSpur = 835;           // "Spur"
constexpr int txtTafelFahrer = 836;         // "Fahrer"
constexpr int txtTafelAuto = 837;           // "Auto"
constexpr int txtTafelRunden = 838;         // "Runden"
constexpr int txtTafelLetzte = 839;         // "Letzte" (last lap)
constexpr int txtTafelBeste = 840;          // "Beste" (best lap)
constexpr int txtTafelAbstand = 841;        // "Abstand" (gap to the leader)
constexpr int txtTafelRest = 842;           // "Rest" (remaining laps or time)
constexpr int txtTafelStrafe = 843;         // "Strafe"
constexpr int txtTafelChaos = 844;          // "Chaos"
constexpr int txtTafelZiel = 845;           // "Ziel" (finish)
constexpr int txtTafelNaechsterLauf = 846;  // "Nächster Lauf" (line-up between heats)
constexpr int txtTafelStand = 847;          // "Stand" (standing of the series)
constexpr int txtTafelLetztesErgebnis = 848; // "Letztes Ergebnis"
constexpr int txtTafelVoll = 849;           // too many viewers: refused
constexpr int tafelErste = 830;
constexpr int tafelLetzte = 849;
} // namespace zusatztext

// Messages (tblMeldungen) beyond 1-43, read with their own number.
namespace zusatzmeldung {
constexpr int mldErgebnisseNichtGespeichert = 650; // storing of results failed, nothing written
// A result that cannot be stored is kept (results/Verwahrung.h).
constexpr int mldVerwahrt = 880;                // kept in memory and in a side file: %1 why, %2 the file
constexpr int mldVerwahrtNurImSpeicher = 881;   // kept in memory only: %1 why
constexpr int mldVerwahrungWiederholen = 882;   // button "Erneut versuchen"
constexpr int mldVerwahrungAnderswo = 883;      // button "Anderswo sichern …"
constexpr int mldVerwahrungSpaeter = 884;       // button "Später"
constexpr int mldVerwahrtAnderswo = 885;        // saved elsewhere: %1 the folder
constexpr int mldVerwahrtAnbieten = 886;        // start: store a kept result? %1 what it is
constexpr int mldLaufAbgebrochenAnbieten = 887; // start: store a heat broken off by the end? %1 what it is
constexpr int mldVerwahrtWiederNicht = 888;     // start: storing failed again, %1 why, %2 the file
// A file that is no race database and stays: the program ends.
constexpr int mldOhneDatenbankEnde = 889;     // %1 the file
constexpr int mldUmbenennenGescheitert = 890; // %1 the file, %2 why
// The question at start that offers a series kept in the race database
// (results/SerienStandSpeicher.h), and the parts of its description.
constexpr int mldSerieFortsetzen = 891;       // %1 the series
constexpr int mldSerieDurchgangBeendet = 892; // %1 the round finished, %2 the next
constexpr int mldSerieQualifikation = 893;    // in the middle of the qualifying
constexpr int mldSerieNaechsterLauf = 894;    // %1 the round, %2 the next heat
constexpr int mldArtSerienrennen = 895;       // the kind of race: a series race
constexpr int mldArtJederGegenJeden = 896;    // the kind of race: all against all

// Every such number, for the completeness check of the catalogue.
constexpr int alle[] = {mldErgebnisseNichtGespeichert,
                        mldVerwahrt,
                        mldVerwahrtNurImSpeicher,
                        mldVerwahrungWiederholen,
                        mldVerwahrungAnderswo,
                        mldVerwahrungSpaeter,
                        mldVerwahrtAnderswo,
                        mldVerwahrtAnbieten,
                        mldLaufAbgebrochenAnbieten,
                        mldVerwahrtWiederNicht,
                        mldOhneDatenbankEnde,
                        mldUmbenennenGescheitert,
                        mldSerieFortsetzen,
                        mldSerieDurchgangBeendet,
                        mldSerieQualifikation,
                        mldSerieNaechsterLauf,
                        mldArtSerienrennen,
                        mldArtJederGegenJeden};
} // namespace zusatzmeldung

// Headers and questions of the line-up window between the heats.
namespace zusatztext {
constexpr int txtVorKorrektur = 860; // "gefahren" (header of the laps and time as driven)
constexpr int txtSchnitt = 861;      // "Ø" (header of the average lap time)
constexpr int aufstellungErste = 860;
constexpr int aufstellungLetzte = 861;
} // namespace zusatztext
namespace zusatzmeldung {
constexpr int mldKorrekturOffen = 860;  // a typed correction is not taken over yet: take it over?
constexpr int mldLaufWiederholen = 861; // "Lauf %1 wiederholen? ..." (the stored heat is deleted)
constexpr int aufstellung[] = {mldKorrekturOffen, mldLaufWiederholen};
} // namespace zusatzmeldung

// Captions of the settings dialog that name the caution in every language
// (the classic texts 374 and 411 keep their built-in wording), and the
// question before a qualifying is abandoned.
namespace zusatztext {
constexpr int txtTonCautionCountdown = 870;  // "Chaosende Countdown" (sounds of the restart countdown)
constexpr int txtCautionRundeAddieren = 871; // "s addieren zu Chaosrundenzeit"
constexpr int einstellungErste = 870;
constexpr int einstellungLetzte = 871;
} // namespace zusatztext
namespace zusatzmeldung {
constexpr int mldQualiAbbrechen = 870; // "Qualifikation wirklich abbrechen?" (message 13 speaks of the series)
constexpr int quali[] = {mldQualiAbbrechen};
} // namespace zusatzmeldung
