#pragma once
// The one reader and writer of the system's text files (settings, doctors,
// medications, absences). Files are written in UTF-8 with CRLF line ends;
// files written by the former Windows program (Windows-1252) still read back.
#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// The system's text files hold a few lines, a few thousand at most: a file
// larger than this is refused unread (read whole, a 100 MB one would keep a
// program busy for a minute).
inline constexpr qint64 MaxTextFileSize = qint64(1) << 20;

// Bytes to text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeText(const QByteArray &bytes);

// The lines of a file, without their line ends (CRLF or LF); nullopt when the
// file is missing, cannot be read, is larger than MaxTextFileSize, or is no
// plain file (a folder; a pipe or a device, which have no end to wait for).
// A symbolic link is read as the file it leads to.
std::optional<QStringList> readLines(const QString &path);

// Why readLines refuses the file when it is too large, in French and naming
// it; nothing when it is not.
std::optional<QString> tooLargeMessage(const QString &path);

// Why readLines refuses the file, in French, one sentence naming it: too
// large, a folder, a special file, or the system's reason; nothing when it
// reads or is missing.
std::optional<QString> readRefusal(const QString &path);

// Why nothing is ever written at `path`, in French, naming it: a symbolic
// link (written through, it would change the file it leads to, wherever that
// is), a folder or a special file; nothing for a plain file or no file.
std::optional<QString> writeRefusal(const QString &path);
// Why the file at `path` cannot be changed, when that is known: writeRefusal,
// else readRefusal (every change reads the file first).
std::optional<QString> changeRefusal(const QString &path);
// `message`, followed on a line of its own by changeRefusal(path) when there is one.
QString withReason(const QString &message, const QString &path);

// The one writer of the system's text files: the whole file through a scratch
// file and a rename, so that it is never left missing or half written; never
// through a link (writeRefusal). False when anything failed (the old file stays).
bool replaceFile(const QString &path, const QByteArray &bytes);
// The lines in UTF-8 with CRLF line ends, through replaceFile.
bool writeLines(const QString &path, const QStringList &lines);

// Adds lines at the end (the file is made when missing), keeping the file in
// one encoding. False, and the file as it was, when it cannot be read or written.
bool appendLines(const QString &path, const QStringList &added);
bool appendLine(const QString &path, const QString &line);

} // namespace common
