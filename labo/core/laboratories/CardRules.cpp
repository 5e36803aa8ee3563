#include "labo/core/laboratories/CardRules.h"

namespace labo::laboratories {

int telephoneCaret(const QString &text) {
    int n = 0;
    for (QChar c : text)
        if (c.isDigit())
            ++n;
    // One blank between pairs: the caret passes one more after each full pair.
    return n == 0 ? 0 : n + (n - 1) / 2;
}

std::optional<QUrl> webAddress(const QString &text) {
    if (text.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    return url;
}

std::optional<QUrl> mailAddress(const QString &text) {
    const QString address = text.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    // A query after "?" could make a mail client attach files of this computer.
    for (QChar c : address)
        if (c == u'?' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode); // "#", "%" and the like stay part of the address
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QColor visitsColour(const QString &passage) {
    return passage == QLatin1String("0") ? QColor(255, 0, 0) : QColor(0, 64, 0);
}

QString photoFilter() {
    // Picture files made on other systems are often named in capitals or ".jpeg".
    return QStringLiteral("*.jpg  (*.jpg *.JPG *.jpeg *.JPEG)");
}

} // namespace labo::laboratories
