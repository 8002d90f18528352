/*
 * Message boxes behind the subsystems' questions and notices. Questions are modal and turned into
 * an Antwort or a bool; notices are non-modal boxes that delete themselves when closed. Each box
 * is parented to the active window and titled with the version text unless a title is given.
 */
#include "app/Dialoge.h"

#include "shell/modT.h"

#include <QApplication>
#include <QMessageBox>

namespace Dialoge {
namespace {
void nichtModal(QMessageBox::Icon zeichen, const QString &text, const QString &titel)
{
    // The parent is the active window, which may be null; WA_DeleteOnClose frees the box once it
    // is closed, so no pointer to it is kept.
    auto *box = new QMessageBox(zeichen, titel, text, QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
} // namespace

Antwort frage(int meldung, Knöpfe knöpfe)
{
    // Any other Knöpfe value gets a single OK button.
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    if (knöpfe == Knöpfe::JaNein)
        b = QMessageBox::Yes | QMessageBox::No;
    else if (knöpfe == Knöpfe::JaNeinAbbrechen)
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const auto r = QMessageBox::question(QApplication::activeWindow(), modT::versionText(), modT::meldung(meldung), b);
    // OK counts as Yes; every result other than Yes, OK or No is Abbrechen.
    if (r == QMessageBox::Yes || r == QMessageBox::Ok)
        return Antwort::Ja;
    if (r == QMessageBox::No)
        return Antwort::Nein;
    return Antwort::Abbrechen;
}

Antwort jaNeinAbbrechen(const QString &text)
{
    const auto r = QMessageBox::question(QApplication::activeWindow(), modT::versionText(), text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return r == QMessageBox::Yes ? Antwort::Ja : r == QMessageBox::No ? Antwort::Nein : Antwort::Abbrechen;
}

bool jaNein(const QString &text)
{
    return QMessageBox::question(QApplication::activeWindow(), modT::versionText(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void hinweis(const QString &text, const QString &titel)
{
    nichtModal(QMessageBox::Information, text, titel);
}

void hinweisText(const QString &text)
{
    hinweis(text, modT::versionText());
}

void warnung(const QString &text)
{
    nichtModal(QMessageBox::Warning, text, modT::versionText());
}

void katalogHinweis(int meldung, int titel)
{
    // A title number of 0 or below uses the version text.
    hinweis(modT::meldung(meldung), titel > 0 ? modT::text(titel) : modT::versionText());
}
} // namespace Dialoge
