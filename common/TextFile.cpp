#include "common/TextFile.h"

#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace common {

QString decodeText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A folder or a special file where a text file is expected, said as what it is.
std::optional<QString> notAPlainFile(const QFileInfo &fi) {
    if (fi.isDir())
        return QStringLiteral("'%1' est un dossier, et non un fichier.").arg(native(fi.filePath()));
    if (fi.exists() && !fi.isFile())
        return QStringLiteral("'%1' est un fichier spécial (tube, périphérique ou socket), et non un fichier texte.")
            .arg(native(fi.filePath()));
    return std::nullopt;
}

} // namespace

std::optional<QStringList> readLines(const QString &path) {
    // A pipe would wait for a writer, a device never ends.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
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

std::optional<QString> readRefusal(const QString &path) {
    const QFileInfo fi(path);
    if (!fi.exists())
        return std::nullopt;
    if (auto what = notAPlainFile(fi))
        return what;
    if (auto tooLarge = tooLargeMessage(path))
        return tooLarge;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("Le fichier '%1' ne peut pas être lu : %2.")
            .arg(native(path), platform::systemErrorText(errno));
    ::close(fd);
    return std::nullopt;
}

std::optional<QString> writeRefusal(const QString &path) {
    const QFileInfo fi(path);
    if (fi.isSymLink())
        return QStringLiteral("'%1' est un lien symbolique vers '%2' : Quorvel n'écrit jamais au travers d'un lien. "
                              "Remplacez le lien par le fichier lui-même.")
            .arg(native(path), native(fi.symLinkTarget()));
    return notAPlainFile(fi);
}

std::optional<QString> changeRefusal(const QString &path) {
    if (auto why = writeRefusal(path))
        return why;
    return readRefusal(path);
}

QString withReason(const QString &message, const QString &path) {
    const auto why = changeRefusal(path);
    return why ? message + u'\n' + *why : message;
}

bool replaceFile(const QString &path, const QByteArray &bytes) {
    // QSaveFile follows a link and replaces the file it leads to.
    if (writeRefusal(path))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile::commit() ignores a failure of its own last flush (a full
    // disk) and puts the short file in place: flushed and checked first.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeLines(const QString &path, const QStringList &lines) {
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    return replaceFile(path, out);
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
