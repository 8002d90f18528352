/*
 * Restores missing data files from shipped copies and puts a version-0 database aside.
 * auslieferungsDatei finds a shipped copy, and kopierenGeprüft copies it and verifies the copy
 * byte for byte. ergänzen combines the two for one file, and DatenbankenErgänzen and
 * TonDateienErgänzen call it per file, each file's step passed to sicher separately. Failures go
 * to modError::melden with a tag naming the start-up step.
 */
#include "shell/Dateien.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"

#include <QDir>
#include <QTemporaryFile>
#include <QFile>
#include <QFileInfo>

namespace Dateien {
const std::vector<TonDatei> &tonDateien()
{
    // The table order is the order in which TonDateienErgänzen restores files.
    static const std::vector<TonDatei> t = {
        {QStringLiteral("Tada.wav"), QStringLiteral("tada.001")},
        {QStringLiteral("Skid.wav"), QStringLiteral("Skid.001")},
        {QStringLiteral("Sengine.wav"), QStringLiteral("Sengine.001")},
        {QStringLiteral("Nosound.wav"), QStringLiteral("nosound.001")},
        {QStringLiteral("Bremse.wav"), QStringLiteral("bremse.001")},
        {QStringLiteral("Bounce.wav"), QStringLiteral("bounce.001")},
        {QStringLiteral("Blip.wav"), QStringLiteral("blip.001")},
        {QStringLiteral("Applaus.wav"), QStringLiteral("Applaus.001")},
        {QStringLiteral("count_1.wav"), QStringLiteral("count_1.001")},
        {QStringLiteral("count_2.wav"), QStringLiteral("count_2.001")},
        {QStringLiteral("count_3.wav"), QStringLiteral("count_3.001")},
        {QStringLiteral("count_4.wav"), QStringLiteral("count_4.001")},
        {QStringLiteral("count_5.wav"), QStringLiteral("count_5.001")},
        {QStringLiteral("count_start.wav"), QStringLiteral("count_start.001")},
    };
    return t;
}

QString auslieferungsDatei(const QString &name)
{
    const QString basis = Datenordner::auslieferung();
    const QString p = Datenordner::datei(name, basis);
    // Datenordner::datei has already matched the name case-insensitively, so only a plain file
    // check is needed here.
    if (QFileInfo(p).isFile())
        return p;
    const QDir b(basis);
    for (const QString &e : b.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The subfolder is chosen by comparing its name to "Sound" without regard to case.
        if (e.compare(tonOrdnerName(), Qt::CaseInsensitive) != 0)
            continue;
        const QString s = Datenordner::datei(name, b.filePath(e));
        if (QFileInfo(s).isFile())
            return s;
    }
    return QString();
}

bool kopierenGeprüft(const QString &quelle, const QString &ziel)
{
    // An existing target is refused so a real file is never overwritten.
    if (QFileInfo::exists(ziel))
        return false;
    if (!QFile::copy(quelle, ziel)) {
        QFile::remove(ziel);
        return false;
    }
    QFile a(quelle), b(ziel);
    // Sizes are compared first, so files of different length fail without reading any data.
    bool gleich = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.size() == b.size();
    while (gleich && !a.atEnd()) {
        const QByteArray x = a.read(1 << 16);
        const QByteArray y = b.read(1 << 16);
        // An empty chunk before atEnd counts as a mismatch, so a read that yields nothing cannot
        // loop forever.
        gleich = x == y && !x.isEmpty();
    }
    b.close();
    if (!gleich)
        QFile::remove(ziel);
    return gleich;
}

namespace {
// Restores `name` in `ordner` from the first shipped copy found; true when
// the file is there afterwards.
bool ergänzen(const QString &ordner, const QString &name, const QStringList &kopien, const QString &tag)
{
    if (QFileInfo(Datenordner::datei(name, ordner)).isFile())
        return true;
    for (const QString &k : kopien) {
        const QString quelle = auslieferungsDatei(k);
        if (quelle.isEmpty())
            continue;
        // The first shipped copy found decides: if copying it fails, the next name is not tried
        // and the failure is logged with code 75.
        if (kopierenGeprüft(quelle, QDir(ordner).filePath(name)))
            return true;
        modError::melden(tag, QStringLiteral("\"%1\" nicht kopiert nach \"%2\"").arg(quelle, name), 75);
        return false;
    }
    // This is reached only when no name in kopien has a shipped copy; it logs code 53.
    modError::melden(tag, QStringLiteral("Auslieferungskopie \"%1\" für \"%2\" fehlt").arg(kopien.last(), name), 53);
    return false;
}
} // namespace

QStringList nichtBeschreibbar(const QString &ordner, const QStringList &dateien)
{
    QStringList nicht;
    {
        // The probe file is deleted when it leaves this block; failing to create it marks the
        // folder itself as not writable.
        QTemporaryFile probe(QDir(ordner).filePath(QStringLiteral("zk-probe-XXXXXX")));
        if (!QFileInfo(ordner).isDir() || !probe.open())
            nicht << QDir::toNativeSeparators(ordner);
    }
    for (const QString &name : dateien) {
        const QString pfad = Datenordner::datei(name, ordner);
        // Files that do not exist are skipped, because they will simply be created later.
        if (!QFileInfo::exists(pfad))
            continue;
        QFile f(pfad);
        if (!f.open(QIODevice::ReadWrite)) // neither truncates nor changes the file
            nicht << QDir::toNativeSeparators(pfad);
    }
    return nicht;
}

QString freierName(const QString &pfad, const QString &zusatz)
{
    QString ziel = pfad + QLatin1Char('.') + zusatz;
    // For "a.mdb" and "alt" this tries a.mdb.alt, then a.mdb.alt-1, a.mdb.alt-2 and so on, until a
    // name is free.
    for (int n = 1; QFileInfo::exists(ziel); ++n)
        ziel = pfad + QLatin1Char('.') + zusatz + QStringLiteral("-%1").arg(n);
    return ziel;
}

bool DatenbankenErgänzen()
{
    const QString tag = QStringLiteral("frmA.Formload ");
    const QString ordner = Datenordner::pfad();
    bool neu = false;
    sicher(tag, [&] {
        // neu is set only when the race database was missing before the restore, whether or not
        // the restore then succeeds.
        if (!QFileInfo(Datenordner::datei(datenbankName(), ordner)).isFile()) {
            neu = true;
            ergänzen(ordner, datenbankName(), {datenbankKopie()}, tag);
        }
    });
    // The catalogue is restored in its own step, so a failure with the database does not skip it.
    sicher(tag, [&] { ergänzen(ordner, texteName(), {texteKopie()}, tag); });
    return neu;
}

void TonDateienErgänzen()
{
    const QString tag = QStringLiteral("frmA.TonDateienPrüfen ");
    QString ordner;
    sicher(tag, [&] { ordner = Datenordner::unterordner(tonOrdnerName()); });
    // The check follows the lookup because the ordner assignment happens inside sicher and may not
    // have happened.
    if (!QFileInfo(ordner).isDir()) {
        modError::melden(tag, QStringLiteral("Ordner \"%1\" fehlt").arg(tonOrdnerName()), 76);
        return;
    }
    // Each sound file tries its current name first, then the older name of its shipped copy.
    for (const TonDatei &t : tonDateien())
        sicher(tag, [&] { ergänzen(ordner, t.datei, {t.datei, t.kopie}, tag); });
}

bool DatenbankV0Wegräumen()
{
    const QString tag = QStringLiteral("frmA.Timer1 ");
    const QString ordner = Datenordner::pfad();
    const QString alt = Datenordner::datei(datenbankV0Name(), ordner);
    if (!QFileInfo(alt).isFile())
        return true;
    const QDir d(ordner);
    bool gesichert = false;
    // Name 0 is TorvexDatV0.mdb and later names are TorvexDatV0-n.mdb. An existing file with
    // identical bytes counts as saved; a different one moves on to the next name; at most 100
    // names are tried.
    for (int n = 0; n < 100 && !gesichert; ++n) {
        const QString name = n == 0 ? datenbankV0Sicherung() : QStringLiteral("TorvexDatV0-%1.mdb").arg(n);
        const QString ziel = Datenordner::datei(name, ordner);
        if (QFileInfo::exists(ziel)) {
            // A copy from an earlier start: the same data counts as saved.
            QFile a(alt), b(ziel);
            if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.size() == b.size()
                && a.readAll() == b.readAll())
                gesichert = true;
            continue;
        }
        gesichert = kopierenGeprüft(alt, d.filePath(name));
        if (!gesichert) {
            modError::melden(tag, QStringLiteral("\"%1\" nicht gesichert nach \"%2\"").arg(alt, name), 75);
            return false;
        }
    }
    // If no name was free or identical, the old file is kept and false is returned.
    if (!gesichert)
        return false;
    if (!QFile::remove(alt)) {
        modError::melden(tag, QStringLiteral("\"%1\" nicht gelöscht").arg(alt), 75);
        return false;
    }
    return true;
}
} // namespace Dateien
