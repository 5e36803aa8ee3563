/*
 * Reads and edits the medication list file through the common text-file helpers. Lines are shown
 * and compared in the per-character upper case that upper produces.
 */
#include "labo/core/products/MedicationList.h"

#include "common/TextFile.h"

#include <QChar>
#include <QFile>

namespace labo::products {

QString upper(const QString &text) {
    // Works on code points rather than UTF-16 units, so characters outside the basic plane are
    // mapped whole, each to exactly one code point.
    QList<uint> points = text.toUcs4();
    for (uint &p : points)
        p = QChar::toUpper(char32_t(p));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

std::optional<QStringList> readMedications(const QString &path) {
    if (!QFile::exists(path))
        return QStringList();
    auto lines = common::readLines(path);
    if (!lines)
        return std::nullopt;
    for (QString &l : *lines)
        l = upper(l);
    return lines;
}

QString countCaption(int count) { return QString::number(count) + QStringLiteral(" médicaments listés"); }

bool addMedication(const QString &path, const QString &typed) { return common::appendLine(path, typed); }

bool removeMedication(const QString &path, const QString &entry) {
    if (!QFile::exists(path))
        return true;
    const auto lines = common::readLines(path);
    if (!lines)
        return false;
    const QString u = upper(entry);
    QStringList kept;
    for (const QString &l : *lines)
        if (upper(l) != u)
            kept << l;
    // An unchanged list skips the rewrite, so removing an absent entry leaves the file untouched.
    return kept.size() == lines->size() || common::writeLines(path, kept);
}

} // namespace labo::products
