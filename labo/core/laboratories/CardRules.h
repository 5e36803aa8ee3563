#pragma once
// The small rules of the laboratory card's boxes: where the caret goes in a
// telephone box, the web and mail addresses to open, the colour of the
// visits allowed, the photo chooser's filter.
#include <QColor>
#include <QString>
#include <QUrl>
#include <optional>

namespace labo::laboratories {

// Where the caret goes when a telephone box receives the focus: right after
// the digits typed, whatever the point clicked ("01 23 4_ __ __" gives 7).
int telephoneCaret(const QString &text);

// The web address to open, or nothing when the text is not an http or https
// address with a host.
std::optional<QUrl> webAddress(const QString &text);

// The "mailto:" address for the text of the e-mail box, blanks around it
// removed; nothing when it is empty or holds "?" or a control or invisible
// formatting character.
std::optional<QUrl> mailAddress(const QString &text);

// The visits allowed: red when the laboratory is refused ("0"), else dark green.
QColor visitsColour(const QString &passage);

// The photo chooser's filter: "*.jpg" in every usual spelling.
QString photoFilter();

inline const QString UrlPrefix = QStringLiteral("http://www.");
inline const QString MailBlanks = QStringLiteral("   ");

} // namespace labo::laboratories
