-- Race database "TorvexDatV1.mdb": master tables.
--
-- Read by the build tool zk_datenbank_anlegen, which writes the shipped
-- empty database "TorvexDatV1.001".  Statements end with ";" at the end of
-- a line.  The result tables of the stored races follow the master
-- tables; results/ErgebnisSchema.cpp adds them to a file of an older
-- build in the same form.

-- Drivers.  id 0 ("-") means: no driver.
CREATE TABLE tblFahrer (
  id     INTEGER PRIMARY KEY NOT NULL,
  name   TEXT CHECK (name IS NULL OR length(name) <= 50),
  AutoID INTEGER DEFAULT 0
);

-- Cars with five free setup texts.  id 0 ("-") means: no car.
CREATE TABLE tblAuto (
  id     INTEGER PRIMARY KEY NOT NULL,
  name   TEXT,
  setup1 TEXT DEFAULT '-',
  setup2 TEXT DEFAULT '-',
  setup3 TEXT DEFAULT '-',
  setup4 TEXT DEFAULT '-',
  setup5 TEXT DEFAULT '-'
);

-- Tracks: lane lengths (cm), lane drivers, lane records.
CREATE TABLE tblBahnDaten (
  id             INTEGER PRIMARY KEY NOT NULL,
  name           TEXT,
  minzeit        REAL DEFAULT 2,
  masstab        REAL DEFAULT 0,
  BestzeitSpurNr INTEGER DEFAULT 1,
  LängeSpur1 INTEGER DEFAULT 0 CHECK (LängeSpur1 BETWEEN -32768 AND 32767),
  LängeSpur2 INTEGER DEFAULT 0 CHECK (LängeSpur2 BETWEEN -32768 AND 32767),
  LängeSpur3 INTEGER DEFAULT 0 CHECK (LängeSpur3 BETWEEN -32768 AND 32767),
  LängeSpur4 INTEGER DEFAULT 0 CHECK (LängeSpur4 BETWEEN -32768 AND 32767),
  LängeSpur5 INTEGER DEFAULT 0 CHECK (LängeSpur5 BETWEEN -32768 AND 32767),
  LängeSpur6 INTEGER DEFAULT 0 CHECK (LängeSpur6 BETWEEN -32768 AND 32767),
  LängeSpur7 INTEGER DEFAULT 0 CHECK (LängeSpur7 BETWEEN -32768 AND 32767),
  LängeSpur8 INTEGER DEFAULT 0 CHECK (LängeSpur8 BETWEEN -32768 AND 32767),
  FahrerIDSpur1 INTEGER DEFAULT 0,
  FahrerIDSpur2 INTEGER DEFAULT 0,
  FahrerIDSpur3 INTEGER DEFAULT 0,
  FahrerIDSpur4 INTEGER DEFAULT 0,
  FahrerIDSpur5 INTEGER DEFAULT 0,
  FahrerIDSpur6 INTEGER DEFAULT 0,
  FahrerIDSpur7 INTEGER DEFAULT 0,
  FahrerIDSpur8 INTEGER DEFAULT 0,
  AutoIDSpur1 INTEGER DEFAULT 0,
  AutoIDSpur2 INTEGER DEFAULT 0,
  AutoIDSpur3 INTEGER DEFAULT 0,
  AutoIDSpur4 INTEGER DEFAULT 0,
  AutoIDSpur5 INTEGER DEFAULT 0,
  AutoIDSpur6 INTEGER DEFAULT 0,
  AutoIDSpur7 INTEGER DEFAULT 0,
  AutoIDSpur8 INTEGER DEFAULT 0,
  BestZeitSpur1 REAL DEFAULT 0,
  BestZeitSpur2 REAL DEFAULT 0,
  BestZeitSpur3 REAL DEFAULT 0,
  BestZeitSpur4 REAL DEFAULT 0,
  BestZeitSpur5 REAL DEFAULT 0,
  BestZeitSpur6 REAL DEFAULT 0,
  BestZeitSpur7 REAL DEFAULT 0,
  BestZeitSpur8 REAL DEFAULT 0,
  BestzeitDatumSpur1 TEXT DEFAULT ' ',
  BestzeitDatumSpur2 TEXT DEFAULT ' ',
  BestzeitDatumSpur3 TEXT DEFAULT ' ',
  BestzeitDatumSpur4 TEXT DEFAULT ' ',
  BestzeitDatumSpur5 TEXT DEFAULT ' ',
  BestzeitDatumSpur6 TEXT DEFAULT ' ',
  BestzeitDatumSpur7 TEXT DEFAULT ' ',
  BestzeitDatumSpur8 TEXT DEFAULT ' ',
  BestZeitFahrerSpur1 TEXT DEFAULT ' ',
  BestZeitFahrerSpur2 TEXT DEFAULT ' ',
  BestZeitFahrerSpur3 TEXT DEFAULT ' ',
  BestZeitFahrerSpur4 TEXT DEFAULT ' ',
  BestZeitFahrerSpur5 TEXT DEFAULT ' ',
  BestZeitFahrerSpur6 TEXT DEFAULT ' ',
  BestZeitFahrerSpur7 TEXT DEFAULT ' ',
  BestZeitFahrerSpur8 TEXT DEFAULT ' ',
  BestZeitAutoSpur1 TEXT DEFAULT ' ',
  BestZeitAutoSpur2 TEXT DEFAULT ' ',
  BestZeitAutoSpur3 TEXT DEFAULT ' ',
  BestZeitAutoSpur4 TEXT DEFAULT ' ',
  BestZeitAutoSpur5 TEXT DEFAULT ' ',
  BestZeitAutoSpur6 TEXT DEFAULT ' ',
  BestZeitAutoSpur7 TEXT DEFAULT ' ',
  BestZeitAutoSpur8 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur1 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur1 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur1 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur1 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur1 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur2 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur2 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur2 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur2 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur2 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur3 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur3 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur3 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur3 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur3 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur4 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur4 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur4 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur4 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur4 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur5 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur5 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur5 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur5 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur5 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur6 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur6 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur6 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur6 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur6 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur7 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur7 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur7 TEXT DEFAULT ' ',
  BestZeitAutoSetup4Spur7 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur7 TEXT DEFAULT ' ',
  BestZeitAutoSetup1Spur8 TEXT DEFAULT ' ',
  BestZeitAutoSetup2Spur8 TEXT DEFAULT ' ',
  BestZeitAutoSetup3Spur8 TEXT DEFAULT ' ',
  BestZeitAutoSetup4spur8 TEXT DEFAULT ' ',
  BestZeitAutoSetup5Spur8 TEXT DEFAULT ' '
);

-- Stored races.  id -1 is the placeholder race "Default" (first in id
-- order); real races count from 1.
CREATE TABLE Rennen (
  id               INTEGER PRIMARY KEY NOT NULL,
  name             TEXT,
  rennmodus        TEXT,
  renntyp          TEXT,
  vorgabe          TEXT,
  vorgabedauer     INTEGER DEFAULT 0,
  Datum            TEXT,
  uhrzeit          TEXT,
  BesterLaufRnd    REAL DEFAULT 0,
  BesterLaufzeit   REAL DEFAULT 0,
  BesterLaufSpur   INTEGER DEFAULT 0,
  BesterLaufFahrer TEXT DEFAULT ' ',
  BesterLaufAuto   TEXT DEFAULT ' ',
  BahnName         TEXT DEFAULT ' ',
  BahnRekordZeit   REAL DEFAULT 0,
  BahnRekordSpur   INTEGER DEFAULT 0,
  BahnRekordFahrer TEXT DEFAULT '?',
  BahnRekordAuto   TEXT DEFAULT '?',
  AnzTeilnehmer    TEXT DEFAULT '000'
);

-- Final result of a driver in a race.
CREATE TABLE Ergebnis (
  id               INTEGER PRIMARY KEY NOT NULL,
  rennenid         INTEGER NOT NULL,
  Fahrer           TEXT,
  Auto             TEXT,
  Endplazierung    INTEGER DEFAULT 0,
  Endrunden        REAL DEFAULT 0,
  Endzeit          REAL DEFAULT 0,
  RückRnderster    REAL DEFAULT 0,
  RückZeiterster   REAL DEFAULT 0,
  RückRndNächster  REAL DEFAULT 0,
  RückZeitNächster REAL DEFAULT 0,
  QualiRunden      REAL DEFAULT 0,
  Qualizeit        REAL DEFAULT 0,
  QualiTyp         INTEGER DEFAULT 0,
  QualiPlazierung  INTEGER DEFAULT 0
);
CREATE INDEX ErgebnisRennenFahrer ON Ergebnis (rennenid, Fahrer);

-- Result of one driver in one heat.
CREATE TABLE FahrerLaufErgTab (
  id             INTEGER PRIMARY KEY NOT NULL,
  rennenid       INTEGER NOT NULL,
  durchgang      INTEGER DEFAULT 1,
  LaufNr         INTEGER DEFAULT 1,
  SpurNr         INTEGER DEFAULT 0,
  Fahrer         TEXT,
  Auto           TEXT,
  setup1         TEXT,
  setup2         TEXT,
  setup3         TEXT,
  setup4         TEXT,
  setup5         TEXT,
  rennmodus      TEXT,
  renntyp        TEXT,
  vorgabe        TEXT,
  vorgabedauer   INTEGER DEFAULT 0,
  anzLäufe       INTEGER DEFAULT 1,
  LaufErgRnd     REAL DEFAULT 0,
  LaufErgZeit    REAL DEFAULT 0,
  LaufErgRndOrg  REAL DEFAULT 0,
  LaufErgZeitOrg REAL DEFAULT 0,
  Bestzeit       REAL DEFAULT 0,
  BzInRnd        REAL DEFAULT 0,
  Strecke        REAL DEFAULT 0,
  vdurchschn     REAL DEFAULT 0,
  vMasstab       REAL DEFAULT 0
);
CREATE INDEX FahrerLaufErgTabLauf ON FahrerLaufErgTab (rennenid, durchgang, LaufNr, SpurNr);

-- Per driver and round: the result on each lane.
CREATE TABLE SpurErgebnis (
  id        INTEGER PRIMARY KEY NOT NULL,
  rennenid  INTEGER NOT NULL,
  Fahrer    TEXT,
  durchgang INTEGER DEFAULT 1,
  LaufNr    INTEGER DEFAULT 1,
  ErgSpur1  REAL,
  ErgSpur2  REAL,
  ErgSpur3  REAL,
  ErgSpur4  REAL,
  ErgSpur5  REAL,
  ErgSpur6  REAL,
  ErgSpur7  REAL,
  ErgSpur8  REAL,
  Rnd_s     TEXT
);
CREATE INDEX SpurErgebnisRennenFahrer ON SpurErgebnis (rennenid, Fahrer, durchgang);

-- One row per lap.
CREATE TABLE ZeitTab (
  id         INTEGER PRIMARY KEY NOT NULL,
  rennenid   INTEGER NOT NULL,
  durchgang  INTEGER DEFAULT 1,
  LaufNr     INTEGER DEFAULT 1,
  SpurNr     INTEGER DEFAULT 0,
  Runde      INTEGER DEFAULT 0,
  Rundenzeit REAL DEFAULT 0,
  Chaosrunde INTEGER DEFAULT 0
);
CREATE INDEX ZeitTabLauf ON ZeitTab (rennenid, durchgang, LaufNr, SpurNr);

-- The series being run, kept with each of its stored heats so that it can
-- go on after the program was closed or failed; one row (id 1) at most.
CREATE TABLE SerienStand (
  id        INTEGER PRIMARY KEY NOT NULL,
  rennenid  INTEGER DEFAULT 0,
  art       INTEGER DEFAULT 0,
  name      TEXT,
  durchgang INTEGER DEFAULT 1,
  LaufNr    INTEGER DEFAULT 0,
  Stand     BLOB
);

-- Window settings (kept for the file format; not used by the program).
CREATE TABLE tblFenster (
  id   INTEGER PRIMARY KEY NOT NULL,
  name TEXT,
  wert TEXT
);

-- Rows every database starts with: "-" driver and car, driver 1, track 1.
INSERT INTO tblFahrer (id, name, AutoID) VALUES (0, '-', 0);
INSERT INTO tblFahrer (id, name, AutoID) VALUES (1, 'Fahrer 1', 0);
INSERT INTO tblAuto (id, name, setup1, setup2, setup3, setup4, setup5) VALUES (0, '-', '-', '-', '-', '-', '-');
INSERT INTO tblBahnDaten (id, name, minzeit, masstab, BestzeitSpurNr) VALUES (1, 'Bahn 1', 2, 0, 1);
INSERT INTO Rennen (id, name) VALUES (-1, 'Default');
