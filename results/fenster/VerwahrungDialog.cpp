/*
 * Shows the warning that a result could not be stored and turns the clicked button into a
 * Verwahrung::Wahl; it also asks for a folder for storing elsewhere. Button labels come from the
 * message catalogue, with a built-in German text when the catalogue has none.
 */
#include "results/fenster/VerwahrungDialog.h"

#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The label is looked up first among the loaded messages, then read for the current language code,
// and only when both are empty is the built-in text `ersatz` used.
QString verwahrungKnopfText(int nr, const char *ersatz)
{
    QString t = modT::meldung(nr);
    if (t.isEmpty())
        t = modT::MeldungLesen(nr, modT::SprachCode());
    return t.isEmpty() ? QString::fromUtf8(ersatz) : t;
}
} // namespace

namespace VerwahrungDialog {
Verwahrung::Wahl fragen(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, modT::versionText(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("frmNichtGespeichert"));
    box.setTextFormat(Qt::PlainText);
    QPushButton *wiederholen = box.addButton(
        verwahrungKnopfText(zusatzmeldung::mldVerwahrungWiederholen, "Erneut versuchen"), QMessageBox::AcceptRole);
    wiederholen->setObjectName(QStringLiteral("cmdWiederholen"));
    QPushButton *anderswo = box.addButton(
        verwahrungKnopfText(zusatzmeldung::mldVerwahrungAnderswo, "Anderswo sichern …"), QMessageBox::ActionRole);
    anderswo->setObjectName(QStringLiteral("cmdAnderswo"));
    QPushButton *später = box.addButton(verwahrungKnopfText(zusatzmeldung::mldVerwahrungSpaeter, "Später"),
                                        QMessageBox::RejectRole);
    später->setObjectName(QStringLiteral("cmdSpaeter"));
    // Später is both default and escape button, so Enter, Escape and the close box all pick the
    // choice that keeps the result.
    box.setDefaultButton(später);
    box.setEscapeButton(später);
    box.exec();
    // The buttons are compared by pointer, because the roles alone cannot tell the buttons apart
    // reliably.
    if (box.clickedButton() == wiederholen)
        return Verwahrung::Wahl::Wiederholen;
    if (box.clickedButton() == anderswo)
        return Verwahrung::Wahl::Anderswo;
    // Any other outcome, Später included, lands here.
    return Verwahrung::Wahl::Behalten;
}

QString ordnerWählen(const QString &titel)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titel, QDir::homePath());
}
} // namespace VerwahrungDialog
