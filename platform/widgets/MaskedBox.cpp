#include "platform/widgets/MaskedBox.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

MaskedBox::MaskedBox(QWidget *parent) : QLineEdit(parent) {}

QString MaskedBox::qtMask(const QString &mask) {
    if (mask.isEmpty())
        return {};
    // Letters and digits may be mask characters in Qt ("h", "0", "9"): every
    // fixed one is escaped, and so are Qt's own signs.
    static const QString special = QStringLiteral("#><!;\\[]{}");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask.at(i);
        if (c == u'#' || c == u'9') { // a digit to type
            out += u'0';
            continue;
        }
        if (c == u'\\') {
            if (++i >= mask.size())
                break;
            c = mask.at(i);
        }
        if (c.isLetterOrNumber() || special.contains(c))
            out += u'\\';
        out += c;
    }
    return out + QStringLiteral(";_");
}

void MaskedBox::setMask(const QString &mask) {
    mask_ = mask;
    setInputMask(qtMask(mask));
    fitMask();
}

void MaskedBox::changeEvent(QEvent *e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fitMask();
}

void MaskedBox::fitMask() {
    if (mask_.isEmpty()) {
        setMinimumWidth(0);
        return;
    }
    // The widest the text gets: every place typed.
    QString sample = mask_;
    sample.remove(u'\\');
    sample.replace(u'#', u'0');
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QMargins m = textMargins();
    const QSize text(fontMetrics().horizontalAdvance(sample) + m.left() + m.right() + 4,
                     fontMetrics().height());
    setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, this).width());
}

QString MaskedBox::text() const { return displayText(); }

} // namespace platform
