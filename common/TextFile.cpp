#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace common {

QString decodeText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}

std::optional<QStringList> readLines(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read up to the limit, not by the size told: a device has none.
    const QByteArray bytes = f.read(MaxTextFileSize + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > MaxTextFileSize)
        return std::nullopt;
    QString text = decodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

std::optional<QString> tooLargeMessage(const QString &path) {
    const qint64 size = QFileInfo(path).size();
    if (size <= MaxTextFileSize)
        return std::nullopt;
    return QStringLiteral("Le fichier '%1' est trop volumineux pour être lu (%2 octets ; la limite est de %3 "
                          "octets).\nRemplacez-le par une copie valide ou supprimez-le.")
        .arg(QDir::toNativeSeparators(path)).arg(size).arg(MaxTextFileSize);
}

bool writeLines(const QString &path, const QStringList &lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool appendLines(const QString &path, const QStringList &added) {
    QStringList lines;
    if (QFile::exists(path)) {
        auto existing = readLines(path);
        if (!existing)
            return false;
        lines = *existing;
    }
    lines << added;
    return writeLines(path, lines);
}

bool appendLine(const QString &path, const QString &line) { return appendLines(path, {line}); }

} // namespace common
