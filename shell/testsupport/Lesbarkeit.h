// Test helper: which captions, boxes and grid columns of a window cut off
// their text.  A text is cut off when the room its control gives it (the
// label's contents, the button's text area, the box's text area, the combo
// box's field, a grid column inside the visible part of its grid) is
// narrower than the text in the control's font.  Only shown controls count.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QTextDocument>
#include <algorithm>

namespace lesbarkeit {

// Mnemonic ampersands are dropped while "&&" stays a literal "&". The pair is first parked as \x01
// so that removing single ampersands cannot eat it; for example, "Save && &Exit" becomes "Save &
// Exit".
inline QString ohneKuerzelzeichen(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// For multi-line text, only the widest line counts.
inline int breitesteZeile(const QFontMetrics &fm, const QString &text)
{
    int b = 0;
    for (const QString &z : text.split(QLatin1Char('\n')))
        b = std::max(b, fm.horizontalAdvance(z));
    return b;
}

inline QString befund(const QWidget *w, const QString &text, int braucht, int hat)
{
    return QStringLiteral("%1.%2: \"%3\" needs %4 px, has %5 px")
        .arg(w->window()->objectName(), w->objectName(), text)
        .arg(braucht)
        .arg(hat);
}

// Every shown control of `fenster` whose text does not fit, as
// "window.control: "text" needs N px, has M px".
inline QStringList abgeschnitten(QWidget *fenster)
{
    QStringList aus;
    // A control counts only when it is shown on screen and also visible relative to the window.
    const auto gezeigt = [fenster](const QWidget *w) { return w->isVisible() && w->isVisibleTo(fenster); };
    for (QLabel *l : fenster->findChildren<QLabel *>()) {
        // Labels showing a pixmap, and labels with only blank text, are skipped.
        if (!gezeigt(l) || !l->pixmap().isNull() || l->text().trimmed().isEmpty())
            continue;
        QString t = l->text();
        // Rich text is turned into plain text first, so its tags do not add to the width.
        if (Qt::mightBeRichText(t)) {
            QTextDocument d;
            d.setHtml(t);
            t = d.toPlainText();
        }
        // The ampersand is removed only for a label that is not plain text and has a buddy.
        if (l->textFormat() != Qt::PlainText && l->buddy())
            t = ohneKuerzelzeichen(t);
        const QFontMetrics fm(l->font());
        // The label's room is its contents width, less the margin on both sides, less the indent;
        // a negative indent counts as 0.
        const int hat = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        // A word-wrapped label fails only when a single word is wider than the label.
        if (l->wordWrap()) {
            for (const QString &wort : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(wort) > hat)
                    aus << befund(l, wort, fm.horizontalAdvance(wort), hat);
        } else if (breitesteZeile(fm, t) > hat) {
            aus << befund(l, t, breitesteZeile(fm, t), hat);
        }
    }
    for (QAbstractButton *b : fenster->findChildren<QAbstractButton *>()) {
        // Buttons with an icon are skipped.
        if (!gezeigt(b) || b->text().trimmed().isEmpty() || !b->icon().isNull())
            continue;
        // Only push, check and radio buttons are measured; any other button type is skipped.
        QStyle::SubElement feld;
        if (qobject_cast<QPushButton *>(b))
            feld = QStyle::SE_PushButtonContents;
        else if (qobject_cast<QCheckBox *>(b))
            feld = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(b))
            feld = QStyle::SE_RadioButtonContents;
        else
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // The room is the contents area the button's style gives it.
        const int hat = b->style()->subElementRect(feld, &opt, b).width();
        const QString t = ohneKuerzelzeichen(b->text());
        const int braucht = breitesteZeile(b->fontMetrics(), t);
        if (braucht > hat)
            aus << befund(b, t, braucht, hat);
    }
    for (QLineEdit *e : fenster->findChildren<QLineEdit *>()) {
        // A line edit whose parent is a combo box is skipped here, since the combo box check
        // measures it.
        if (!gezeigt(e) || e->text().trimmed().isEmpty() || qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        // The text area inside the frame, less the box's own margin of 2 px
        // each side.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->contentsRect();
        // The frame width is taken from the style only when the edit has a frame.
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        const int hat = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - m.left() - m.right()
                        - 4;
        const int braucht = e->fontMetrics().horizontalAdvance(e->text());
        if (braucht > hat)
            aus << befund(e, e->text(), braucht, hat);
    }
    for (QComboBox *c : fenster->findChildren<QComboBox *>()) {
        if (!gezeigt(c))
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        // Every item is measured against the combo box's edit field, not just the current one.
        const int hat = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i) {
            const int braucht = c->fontMetrics().horizontalAdvance(c->itemText(i));
            if (braucht > hat)
                aus << befund(c, c->itemText(i), braucht, hat);
        }
    }
    for (QGroupBox *g : fenster->findChildren<QGroupBox *>()) {
        if (!gezeigt(g) || g->title().trimmed().isEmpty())
            continue;
        const QString t = ohneKuerzelzeichen(g->title());
        const int braucht = g->fontMetrics().horizontalAdvance(t);
        // A group box's room is its width, less the frame on both sides, less another 8 px.
        const int hat = g->width() - 2 * g->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, g) - 8;
        if (braucht > hat)
            aus << befund(g, t, braucht, hat);
    }
    for (QTableWidget *t : fenster->findChildren<QTableWidget *>()) {
        if (!gezeigt(t))
            continue;
        // The visible part of the grid is the viewport width, not the table's own width.
        const int sichtbar = t->viewport()->width();
        const QFontMetrics fm(t->font());
        const QFontMetrics kopf(t->horizontalHeader()->font());
        for (int c = 0; c < t->columnCount(); ++c) {
            if (t->isColumnHidden(c) || t->columnWidth(c) == 0)
                continue;
            const QString name = QStringLiteral("%1[%2]").arg(t->objectName()).arg(c);
            const int links = t->columnViewportPosition(c);
            const int rechts = links + t->columnWidth(c);
            // A column lying partly outside the visible part is reported even when its text fits.
            if (links < 0 || rechts > sichtbar)
                aus << QStringLiteral("%1.%2: column ends at %3 px, the grid shows %4 px")
                           .arg(fenster->objectName(), name)
                           .arg(rechts)
                           .arg(sichtbar);
            int braucht = 0;
            QString längster;
            if (t->horizontalHeader()->isVisible() && t->horizontalHeaderItem(c)) {
                // The header text needs 8 px beyond its width and each cell text 6 px. The widest
                // of these decides, and its text is named in the report.
                braucht = kopf.horizontalAdvance(t->horizontalHeaderItem(c)->text()) + 8;
                längster = t->horizontalHeaderItem(c)->text();
            }
            for (int r = 0; r < t->rowCount(); ++r)
                if (QTableWidgetItem *i = t->item(r, c)) {
                    const int b = fm.horizontalAdvance(i->text()) + 6;
                    if (b > braucht) {
                        braucht = b;
                        längster = i->text();
                    }
                }
            if (braucht > t->columnWidth(c))
                aus << QStringLiteral("%1.%2: \"%3\" needs %4 px, has %5 px")
                           .arg(fenster->objectName(), name, längster)
                           .arg(braucht)
                           .arg(t->columnWidth(c));
        }
    }
    return aus;
}

} // namespace lesbarkeit
