#pragma once
// The one reader and writer of the system's text files (settings, doctors,
// medications, absences). Files are written in UTF-8 with CRLF line ends;
// files written by the former Windows program (Windows-1252) still read back.
#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// Bytes to text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeText(const QByteArray &bytes);

// The lines of a file, without their line ends (CRLF or LF); nullopt when the
// file is missing or cannot be read.
std::optional<QStringList> readLines(const QString &path);

// Writes the whole file through a scratch file and a rename: the file is never
// left missing or half written. False when anything failed (the old file stays).
bool writeLines(const QString &path, const QStringList &lines);

// Adds lines at the end (the file is made when missing), keeping the file in
// one encoding. False, and the file as it was, when it cannot be read or written.
bool appendLines(const QString &path, const QStringList &added);
bool appendLine(const QString &path, const QString &line);

} // namespace common
