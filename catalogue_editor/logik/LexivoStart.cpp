/*
 * Holds the editor's shared state. start() sets the folder and opens a SQLite connection under a
 * name unique to this object. satzeOeffnen loads both record sets from that connection.
 * eigeneTexteLesen copies texts out of the loaded sets into hashes, which text() and meldung()
 * then serve. The order matters: texts read while the sets are still closed all come out empty.
 */
#include "catalogue_editor/logik/LexivoStart.h"

#include "shell/Datenordner.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"

#include <QFileInfo>
#include <QSqlError>

namespace lexivo {

QString sprachCode(int &parSprache)
{
    // This is parSprache order, not column order; the value reaches KatalogSatz only as a code,
    // never as a position.
    static const char *const c[] = {"D", "GB", "NL", "I", "F", "E"};
    // Example: 7 gives "D" and sets parSprache to 1; 3 gives "NL".
    if (parSprache >= 7) {
        parSprache = 1;
        return QStringLiteral("D");
    }
    if (parSprache <= 0)
        return QStringLiteral("D");
    return QLatin1String(c[parSprache - 1]);
}

QStringList sprachListe()
{
    return {QStringLiteral("D"), QStringLiteral("GB"), QStringLiteral("NL"),
            QStringLiteral("I"), QStringLiteral("F"),  QStringLiteral("E")};
}

LexivoStart::LexivoStart()
{
    // The counter gives each object its own name, such as "CnTexte_1" or "CnTexte_2", in Qt's
    // process-wide connection list.
    static int zähler = 0;
    m_verbindung = QStringLiteral("CnTexte_%1").arg(++zähler);
}

LexivoStart::~LexivoStart()
{
    satzeSchliessen();
    // The handle from database() is a temporary that ends with this statement, so removeDatabase
    // finds no handle still alive.
    if (QSqlDatabase::contains(m_verbindung)) {
        QSqlDatabase::database(m_verbindung, false).close();
        QSqlDatabase::removeDatabase(m_verbindung);
    }
}

QString LexivoStart::dateiPfad() const
{
    if (!katalogDatei.isEmpty())
        return katalogDatei;
    return Datenordner::datei(QStringLiteral("Text.mdb"), strAktuellerPfad);
}

void LexivoStart::start()
{
    // This must be set first, because dateiPfad falls back to a file inside this folder.
    strAktuellerPfad = Datenordner::pfad();
    m_verbunden = false;
    const QString pfad = dateiPfad();
    if (QFileInfo(pfad).isFile()) {
        sicher(QStringLiteral("frmA.Form_Load "), [&] {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_verbindung);
            db.setDatabaseName(pfad);
            if (!db.open())
                throw ZkFehler(db.lastError().text(), db.lastError().nativeErrorCode().toInt());
            m_verbunden = true;
        });
    }
    parSprache = 1;
    eigeneTexteLesen();
}

void LexivoStart::satzeOeffnen()
{
    // Without a connection both sets stay closed, and every lookup later gives an empty text.
    if (!m_verbunden)
        return;
    const QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    sicher(QStringLiteral("frmA.SatzOeffnen "), [&] { m_texte.öffnen(db, QStringLiteral("tblTexte")); });
    sicher(QStringLiteral("frmA.SatzOeffnen "), [&] { m_meldungen.öffnen(db, QStringLiteral("tblMeldungen")); });
}

void LexivoStart::satzeSchliessen()
{
    m_texte.schließen();
    m_meldungen.schließen();
}

void LexivoStart::eigeneTexteLesen()
{
    const QString code = sprachCode(parSprache);
    m_textTexte.clear();
    m_meldungsTexte.clear();
    // nachschlagen scans all rows for each number, so this costs one pass over the set per text.
    for (int nr = 1; nr <= 282; ++nr)
        m_textTexte.insert(nr, m_texte.nachschlagen(nr, code));
    for (int nr = zusatztext::txtBuchstabeEingeben; nr <= zusatztext::txtSort; ++nr)
        m_textTexte.insert(nr, m_texte.nachschlagen(nr, code));
    for (int nr = 1; nr <= 43; ++nr)
        m_meldungsTexte.insert(nr, m_meldungen.nachschlagen(nr, code));
}

QString LexivoStart::text(int nr, const QString &vorgabe) const
{
    // A missing number and an empty text both give vorgabe.
    const QString t = m_textTexte.value(nr);
    return t.isEmpty() ? vorgabe : t;
}
} // namespace lexivo
