// Read-only operation: the race database is opened in SQLite's read-only
// way.  Where the folder cannot be written, SQLite cannot make the index
// file a database in WAL mode needs, and the ordinary read-only open fails;
// here that is the same as a folder the index file cannot be made in (a
// folder stands where it would go, which holds for root as well).  The
// intact database is recognised and shown, nothing is written to it, and
// a foreign file is still none.
#include "masterdata/tests/DbTestHilfe.h"
#include "shell/Abfrage.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <QProcess>
#include <unistd.h>

namespace {
QString nlPfad()
{
    return QDir(Datenordner::pfad()).filePath(modDB::dateiName());
}

// The data folder can no longer be written: its permissions for a user,
// the immutable attribute for root (who writes whatever the permissions
// say).  False when neither works here.
bool nlOrdnerSperren(bool sperren)
{
    const QString ordner = Datenordner::pfad();
    if (::geteuid() != 0)
        return QFile::setPermissions(ordner, sperren ? QFile::ReadOwner | QFile::ExeOwner
                                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QProcess::execute(QStringLiteral("chattr"), {sperren ? QStringLiteral("+i") : QStringLiteral("-i"), ordner})
           == 0;
}

QByteArray nlInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstNurLesen : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        modDB::NurLesenSetzen(false);
        dbtest::frischeDatenbank();
    }
    void cleanup()
    {
        nlOrdnerSperren(false);
        modDB::DatenbankSchliessen();
        modDB::NurLesenSetzen(false);
        QDir().rmdir(nlPfad() + QStringLiteral("-shm"));
        QDir().rmdir(nlPfad() + QStringLiteral("-wal"));
    }

    void intakteDatenbankWirdGezeigtUndNichtVeraendert()
    {
        dbtest::sql(QStringLiteral("INSERT INTO tblFahrer (id, name, AutoID) VALUES (77, 'Nur Lesen', 0)"));
        modDB::DatenbankSchliessen();
        QVERIFY(!QFileInfo::exists(nlPfad() + QStringLiteral("-wal")));
        const QByteArray vorher = nlInhalt(nlPfad());
        // The index file cannot be made, as in a read-only folder.
        QVERIFY(QDir().mkdir(nlPfad() + QStringLiteral("-shm")));
        QVERIFY(QDir().mkdir(nlPfad() + QStringLiteral("-wal")));
        QVERIFY2(!zkdb::hatTabellen(nlPfad(), {QStringLiteral("tblFahrer")}),
                 "the ordinary read-only open no longer fails: the fault is not injected");

        modDB::NurLesenSetzen(true);
        QVERIFY(modDB::IstRenndatenbank(nlPfad()));
        modDB::DateiTest();
        QVERIFY(modDB::RsFahrer().istOffen());
        QVERIFY(modDB::RsFahrer().findeAbErster(QStringLiteral("id"), QVariant(qint64(77))));
        QCOMPARE(modDB::RsFahrer().text(QStringLiteral("name")), QStringLiteral("Nur Lesen"));
        // A write fails and says why; the file stays as it was.
        bool abgelehnt = false;
        try {
            zkdb::befehl(modDB::verbindungsName(), QStringLiteral("DELETE FROM tblFahrer WHERE id = 77"));
        } catch (const ZkFehler &e) {
            abgelehnt = QString::fromUtf8(e.what()).contains(QStringLiteral("readonly"), Qt::CaseInsensitive);
        }
        QVERIFY(abgelehnt);
        modDB::DatenbankSchliessen();
        QCOMPARE(nlInhalt(nlPfad()), vorher);
        QVERIFY(QFileInfo(nlPfad() + QStringLiteral("-shm")).isDir());
    }

    // A data folder that cannot be written: the intact database is a race
    // database and opens (read-only), also on the ordinary way the start
    // checks and opens it before the user has chosen read-only operation.
    void schreibgeschuetzterOrdner()
    {
        dbtest::sql(QStringLiteral("INSERT INTO tblFahrer (id, name, AutoID) VALUES (78, 'Im Ordner', 0)"));
        modDB::DatenbankSchliessen();
        const QByteArray vorher = nlInhalt(nlPfad());
        if (!nlOrdnerSperren(true))
            QSKIP("the data folder cannot be made read-only here");
        QVERIFY(QFileInfo(Datenordner::pfad()).isDir());
        QVERIFY2(!QFile(QDir(Datenordner::pfad()).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly),
                 "the folder can still be written");
        QVERIFY(zkdb::hatTabellen(nlPfad(), {QStringLiteral("tblFahrer")}));
        QVERIFY(modDB::IstRenndatenbank(nlPfad()));
        modDB::DateiTest();
        QVERIFY(modDB::RsFahrer().findeAbErster(QStringLiteral("id"), QVariant(qint64(78))));
        modDB::DatenbankSchliessen();
        QVERIFY(nlOrdnerSperren(false));
        QCOMPARE(nlInhalt(nlPfad()), vorher);
    }

    void fremdeDateiBleibtKeineDatenbank()
    {
        modDB::DatenbankSchliessen();
        QFile f(nlPfad());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Tabelle1;Tabelle2\n");
        f.close();
        modDB::NurLesenSetzen(true);
        QVERIFY(!modDB::IstRenndatenbank(nlPfad()));
        QCOMPARE(nlInhalt(nlPfad()), QByteArray("Tabelle1;Tabelle2\n"));
    }
};

ZK_TEST_MAIN(TstNurLesen)
#include "tst_nurlesen.moc"
