#include "results/Druck.h"

namespace Druck {

QStringList Seite::texte() const
{
    QStringList t;
    for (const Element &e : elemente)
        if (e.art == Element::Text)
            t << e.text;
    return t;
}

double Zeilenhoehe(double punkte)
{
    return punkte * 25.4 / 72.0 * 1.15;
}

Dokument Auswertung(const QStringList &, const AuswertungKopf &, const QImage &, const QDate &) { return {}; }
Dokument Zwischenstand(const QStringList &, int, int, const QDate &) { return {}; }
Dokument QualiStand(const QList<QualiPlatz> &, int, const QDate &) { return {}; }
QString QualiZeile(int, const QualiPlatz &) { return {}; }
QList<QualiPlatz> QualiListe(const TeilnehmerDaten &, int) { return {}; }
Dokument Gruppeneinteilung(const QList<DruckGruppe> &, const QDate &) { return {}; }
QList<DruckGruppe> GruppenAusEinteilung(const GruppenDaten &, const TeilnehmerDaten &, bool, int) { return {}; }
BahnUeberschriften BahnUeberschriftenLesen() { return {}; }
Dokument Bahndaten(const QList<BahnZeile> &, bool, int, const BahnUeberschriften &, const QDate &) { return {}; }
QList<BahnZeile> BahnenLesen(bool) { return {}; }
bool Zeichnen(const Dokument &, QPagedPaintDevice &, QString *) { return false; }
bool PdfSchreiben(const Dokument &, const QString &, QString *) { return false; }
QString PdfPfad(const Dokument &) { return {}; }

} // namespace Druck
