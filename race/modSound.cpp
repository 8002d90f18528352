/*
 * Turns a sound setting's name into a file path and plays WAV files without waiting, through one
 * QSoundEffect per absolute path that is kept and reused across calls. Playing first reports the
 * path to the test observer. It skips missing files and machines with no audio output. The
 * output-device count is asked once and cached, unless a test hook supplies it.
 */
#include "race/modSound.h"

#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace modSound {
Anschluss<int()> geräteÜberschreiben{"modSound.geräteÜberschreiben", AnschlussBasis::optional};
Anschluss<void(const QString &)> beobachter{"modSound.beobachter", AnschlussBasis::optional};

namespace {
// -1 means the system has not been asked yet.
int gemerkt = -1;

QHash<QString, QSoundEffect *> &spieler()
{
    static QHash<QString, QSoundEffect *> h;
    return h;
}
} // namespace

int geräteAnzahl()
{
    // A filled test hook wins every time and leaves the cached count untouched.
    if (geräteÜberschreiben)
        return geräteÜberschreiben();
    if (gemerkt < 0) {
        // Set to 0 before asking, so a query that does not complete counts as no device and is not
        // repeated.
        gemerkt = 0;
        sicher(QStringLiteral("modSound.geraeteAnzahl "),
               [] { gemerkt = int(QMediaDevices::audioOutputs().size()); });
    }
    return gemerkt;
}

void anmelden()
{
    SoundGeräteZählen = [] { return geräteAnzahl(); };
}

QString tonPfad(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QLatin1String("0"))
        return QString();
    // The factory names are lower case ("tada.wav") while the shipped files
    // are capitalised ("Tada.wav"): a file of the sound folder whose name
    // matches without regard to case is found, an exact match first.
    if (!frmA.strTonPfad.isEmpty() && Umwandlung::istBloßerDateiname(n))
        return Datenordner::datei(n, frmA.strTonPfad);
    // In every other case the name is joined to the sound folder as given.
    return QDir(frmA.strTonPfad).filePath(n);
}

bool tonSpielen(const QString &name)
{
    const QString p = tonPfad(name);
    return p.isEmpty() ? false : WavSpielen(p);
}
} // namespace modSound

bool WavSpielen(const QString &pfad)
{
    bool ok = false;
    sicher(QStringLiteral("modSound.WavSpielen "), [&] {
        // Reported before any check, so tests also see names whose files are missing.
        if (modSound::beobachter)
            modSound::beobachter(pfad);
        if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
            return;
        if (modSound::geräteAnzahl() <= 0)
            return;
        const QString schlüssel = QFileInfo(pfad).absoluteFilePath();
        // A new key inserts a null pointer, filled in below.
        QSoundEffect *&e = modSound::spieler()[schlüssel];
        if (!e) {
            e = new QSoundEffect();
            e->setSource(QUrl::fromLocalFile(schlüssel));
        }
        // Stopping first makes a repeated sound start again from the beginning.
        if (e->isPlaying())
            e->stop();
        e->play(); // starts once loaded; never waits here
        // play() does not wait for loading, so this only says the status is not Error yet.
        ok = e->status() != QSoundEffect::Error;
    });
    return ok;
}
