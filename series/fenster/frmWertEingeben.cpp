/*
 * Provides one reusable integer-input dialog. fragen fills the description, start value, bounds
 * and a callback, then shows the dialog without blocking. OK reads the text, uses the lower bound
 * when the text is not a number, clamps the value and calls the stored callback once after the
 * dialog has closed. The instance sits behind a guarded pointer, so a deleted dialog is built anew
 * on the next request.
 */
#include "series/fenster/frmWertEingeben.h"

#include "shell/modError.h"
#include "shell/modT.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

FrmWertEingeben::FrmWertEingeben(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWertEingeben"));
    auto *g = new QGridLayout(this);
    m_beschreibung = new QLabel(this);
    m_beschreibung->setObjectName(QStringLiteral("lblBeschreibung"));
    m_beschreibung->setWordWrap(true);
    m_wert = new QLineEdit(this);
    m_wert->setObjectName(QStringLiteral("txtWert"));
    // The validator only limits typing to -9999..9999; the caller's bounds are applied on OK, so a
    // typed 500 with max 99 still ends as 99.
    m_wert->setValidator(new QIntValidator(-9999, 9999, m_wert));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    // Being the default button lets Enter in the text box trigger OK.
    ok->setDefault(true);
    auto *ab = new QPushButton(this);
    // fragen finds this button by this object name to set its caption.
    ab->setObjectName(QStringLiteral("Abbrechen"));
    g->addWidget(m_beschreibung, 0, 0, 1, 2);
    g->addWidget(m_wert, 1, 0, 1, 2);
    g->addWidget(ok, 2, 0);
    g->addWidget(ab, 2, 1);
    connect(ok, &QPushButton::clicked, this, [this] { okDrücken(); });
    // Cancel closes without calling the callback.
    connect(ab, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmWertEingeben::fragen(const QString &beschreibung, int wert, int min, int max, const QPoint &ort,
                             std::function<void(int)> übernehmen)
{
    // Captions are set on every request, so a catalogue reloaded in between shows up.
    setWindowTitle(modT::text(282));
    findChild<QPushButton *>(QStringLiteral("Abbrechen"))->setText(modT::text(13));
    m_beschreibung->setText(beschreibung);
    m_wert->setText(QString::number(wert));
    m_wert->selectAll();
    m_min = min;
    // A max below min collapses the range to min (min 5, max 3 gives 5..5), which keeps
    // std::clamp's lower bound not above its upper one.
    m_max = std::max(min, max);
    // Replaces the callback of any earlier request that was never answered.
    m_übernehmen = std::move(übernehmen);
    move(ort);
    show();
    raise();
    m_wert->setFocus();
}

void FrmWertEingeben::okDrücken()
{
    sicher(QStringLiteral("frmWertEingeben.cmdOk_Click "), [this] {
        bool ok = false;
        int v = m_wert->text().trimmed().toInt(&ok);
        if (!ok)
            v = m_min;
        // With min 1 and max 12, a typed 20 becomes 12, and text that does not parse becomes 1.
        v = std::clamp(v, m_min, m_max);
        m_wert->setText(QString::number(v));
        // The callback is taken out before it runs, so it fires at most once per request, and a
        // callback that calls fragen again keeps its new callback.
        auto f = std::move(m_übernehmen);
        m_übernehmen = nullptr;
        // The dialog is hidden before the callback runs, so the callback may open it again.
        accept();
        if (f)
            f(v);
    });
}

FrmWertEingeben *WertEingabeFenster()
{
    // QPointer turns null when the dialog is deleted, so the next call builds a new one.
    static QPointer<FrmWertEingeben> w;
    if (!w)
        w = new FrmWertEingeben();
    return w;
}
