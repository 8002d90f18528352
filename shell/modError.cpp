/*
 * Writes entries of the error log "Fehler.txt" in the data folder. melden composes the global
 * FehlerText and calls FehlerEintragen. That function appends a block as UTF-8 with CRLF line
 * ends: a heading line on a new file, a blank line, the time line, the text, and optionally the
 * trace text and dump lines. It then may hand the entry to the window connection. A static guard
 * keeps a nested call from writing while an entry is being written.
 */
#include "shell/modError.h"

#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTime>

QString FehlerText;

namespace modError {
Anschluss<void(const QString &)> fensterAnzeige{"modError.fensterAnzeige"};
bool dumpAngefordert = false;
QString traceText;
Anschluss<QStringList()> dumpZeilen{"modError.dumpZeilen"};

QString dateiPfad()
{
    return Datenordner::datei(QStringLiteral("Fehler.txt"));
}

void melden(const QString &tag, const QString &beschreibung, int nummer)
{
    // For example, tag "modT.TexteAusDb ", text "Text.mdb fehlt" and number 3024 give
    // "modT.TexteAusDb Text.mdb fehlt 3024".
    FehlerText = tag + beschreibung + QLatin1Char(' ') + QString::number(nummer);
    FehlerEintragen();
}
} // namespace modError

static QString zeitZeile()
{
    const QLocale loc = QLocale::system();
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ")
           + loc.toString(QDate::currentDate(), QLocale::ShortFormat);
}

void FehlerEintragen()
{
    static bool aktiv = false; // an error while logging must not log itself
    if (aktiv)
        return;
    aktiv = true;
    const QString zeit = zeitZeile();
    const QString pfad = modError::dateiPfad();
    QFile f(pfad);
    // Checked before opening, since opening in append mode creates the file; only a new file gets
    // the heading line.
    const bool neu = !f.exists();
    if (f.open(QIODevice::Append | QIODevice::WriteOnly)) {
        // The whole entry is collected first and written with a single write call.
        QByteArray out;
        auto zeile = [&out](const QString &s) { out += s.toUtf8() + "\r\n"; };
        if (neu)
            zeile(QStringLiteral("Fehleraufzeichnung"));
        zeile(QStringLiteral(" "));
        zeile(zeit);
        zeile(FehlerText);
        if (modError::dumpAngefordert) {
            // The flag and trace are cleared as they are used, so a requested dump goes into this
            // entry only.
            modError::dumpAngefordert = false;
            zeile(modError::traceText);
            modError::traceText.clear();
            if (modError::dumpZeilen)
                for (const QString &z : modError::dumpZeilen())
                    zeile(z);
        }
        f.write(out);
        f.close();
    }
    // The entry is shown in a window only with parFehlerNurFenster 1 and a filled connection.
    // Anything thrown there is swallowed, so logging itself never throws.
    if (frmA.parFehlerNurFenster == 1 && modError::fensterAnzeige) {
        try {
            modError::fensterAnzeige(zeit + QLatin1Char('\r') + FehlerText);
        } catch (...) {
        }
    }
    aktiv = false;
}
