// Lexivo's start object (its never-shown start window `frmA`, caption
// "Qzl Texte"): the current folder, the editor's own language, the
// connection `CnTexte` to "Text.mdb" and the two shared record sets.
#pragma once

#include "catalogue_editor/logik/KatalogSatz.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace lexivo {

// Language code of a `parSprache` value: 1 "D", 2 "GB", 3 "NL", 4 "I",
// 5 "F", 6 "E".  7 or more gives "D" and sets the value back to 1; 0 or
// less gives "D" and leaves it.
QString sprachCode(int &parSprache);

// Entries of the language list, in list order.
QStringList sprachListe();

class LexivoStart {
public:
    LexivoStart();
    ~LexivoStart();
    LexivoStart(const LexivoStart &) = delete;
    LexivoStart &operator=(const LexivoStart &) = delete;

    QString strAktuellerPfad;
    int parSprache = 1;
    // The catalogue file named on the command line; empty: "Text.mdb" in
    // the current folder.
    QString katalogDatei;

    // Start steps 1 to 4: current folder; open `CnTexte` on "Text.mdb" when
    // it exists there (a missing file is not reported and leaves the record
    // sets closed; the file is never created); parSprache := 1; own texts.
    void start();
    bool verbunden() const { return m_verbunden; }
    // Opens (re-reads) both record sets; errors go to the error log.
    void satzeOeffnen();
    void satzeSchliessen();
    KatalogSatz &texte() { return m_texte; }
    KatalogSatz &meldungen() { return m_meldungen; }

    // Reads the own texts (1..282 and the editor's extra texts) and messages
    // 1..43 from the record sets in the language `parSprache`.
    void eigeneTexteLesen();
    // An own text; `vorgabe` when the catalogue has none (an older file
    // without the extra texts).
    QString text(int nr, const QString &vorgabe = QString()) const;
    QString meldung(int nr) const { return m_meldungsTexte.value(nr); }

    // Path of the catalogue file: katalogDatei, else "Text.mdb" in the current folder.
    QString dateiPfad() const;

private:
    QString m_verbindung;
    bool m_verbunden = false;
    KatalogSatz m_texte;
    KatalogSatz m_meldungen;
    QHash<int, QString> m_textTexte;
    QHash<int, QString> m_meldungsTexte;
};
} // namespace lexivo
