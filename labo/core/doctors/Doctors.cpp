/*
 * Registering and removing doctors changes the database tables and the doctors file together.
 * withFile runs the database work and then the file change inside one db.transaction. When the
 * transaction reports failure after the file was already changed, withFile rewrites the file from
 * a snapshot of its earlier lines, or deletes it if it did not exist. add and remove both take
 * that snapshot with currentLines before any database work, and stop at once if the file cannot be
 * read. listedNames and nameRefusal only work on name lists.
 */
#include "labo/core/doctors/Doctors.h"

#include "common/TextFile.h"
#include "labo/core/NameRules.h"
#include "platform/services/FrenchOrder.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

namespace labo::doctors {

using common::db::RecordSource;
using common::db::Table;

QStringList listedNames(const QStringList &names) {
    QStringList doctors;
    for (const QString &n : names)
        doctors << n.toUpper();
    return platform::sortedNames(doctors);
}

namespace {

// The database work, then the file change, in one transaction. Should the
// commit fail after the file changed, the file is put back as it was.
bool withFile(common::db::Database &db, const QString &file, const QStringList *before,
                 const std::function<bool()> &work, const std::function<bool()> &changeFile,
                 DbFailure *failure) {
    bool fileChanged = false;
    bool fileFailed = false;
    // Either step returning false makes ok false. fileFailed records that the file side was the
    // one that failed, so the message can name the file instead of the database.
    const bool ok = db.transaction([&] {
        if (!work())
            return false;
        if (!changeFile()) {
            fileFailed = true;
            return false;
        }
        fileChanged = true;
        return true;
    });
    // fileChanged is set only after changeFile succeeded, its last step. So ok is false here only
    // when the commit itself failed. A null before means the file did not exist, so it is deleted
    // rather than rewritten.
    if (!ok && fileChanged) {
        if (before)
            common::writeLines(file, *before);
        else
            QFile::remove(file);
    }
    // A file failure gets a message naming the file. Any other failure takes the connection's own
    // failure through DbFailure::of.
    if (!ok && failure) {
        const QString notWritten =
            QStringLiteral("Le fichier \"%1\" n'a pas pu être écrit.").arg(QFileInfo(file).fileName());
        *failure = fileFailed ? DbFailure{common::withReason(notWritten, file)} : DbFailure::of(db);
    }
    return ok;
}

// The doctors file as it is now: no lines when it is missing, nullopt when
// it cannot be read.
std::optional<QStringList> currentLines(const QString &file, bool *fileExists, DbFailure *failure) {
    *fileExists = QFile::exists(file);
    // A missing file reads as no lines, and fileExists stays false, so a later rollback removes
    // the file instead of rewriting it.
    if (!*fileExists)
        return QStringList();
    auto lines = common::readLines(file);
    // The read failure is passed on as nullopt, and callers stop before opening a transaction.
    if (!lines && failure)
        *failure = {common::withReason(
            QStringLiteral("Le fichier \"%1\" n'a pas pu être lu.").arg(QFileInfo(file).fileName()), file)};
    return lines;
}

} // namespace

QString nameRefusal(const QString &name, const QStringList &listedDoctors) {
    const names::Verdict v = names::judge(name.toUpper(), listedDoctors);
    // Forbidden characters are checked before the duplicate test. So a listed name holding "/"
    // gets the character message. Blank and Free both fall through to the empty answer.
    if (name.contains(u'/') || name.contains(u'\\') || v == names::Verdict::BreaksTheLine)
        return QStringLiteral("Le nom d'un médecin ne peut contenir ni \"/\", ni \"\\\", "
                              "ni retour à la ligne, ni caractère de contrôle.");
    if (v == names::Verdict::Listed)
        return QStringLiteral("Nom déjà présent dans la liste !");
    return {};
}

Registration add(common::db::Database &db, const QString &doctorsFile, const QString &name,
                 const QStringList &laboratories) {
    using Outcome = Registration::Outcome;
    Registration r;
    bool fileExists = false;
    // On a read failure, r comes back with its failure set and its outcome left at the default.
    const auto before = currentLines(doctorsFile, &fileExists, &r.failure);
    if (!before)
        return r;
    const QString doctor = name.toUpper();
    const bool ok = withFile(
        db, doctorsFile, fileExists ? &*before : nullptr,
        [&] {
            // Read again under the database's write lock: another workstation
            // registering a doctor holds it until his line is in the file.
            bool stillThere = false;
            // If the re-read fails, the snapshot taken before the transaction is searched instead.
            for (const QString &l : currentLines(doctorsFile, &stillThere, nullptr).value_or(*before))
                if (names::sameName(l.toUpper(), doctor)) {
                    r.outcome = Outcome::NameTaken;
                    r.name = l.toUpper();
                    return false;
                }
            for (const QString &laboratory : laboratories)
                if (!db.insert(Table::Passage, {{QStringLiteral("Labo"), laboratory},
                                                {QStringLiteral("Medecin"), doctor}})) {
                    // A refused key means a Passage row for this laboratory and doctor is still
                    // stored. Other insert failures leave the outcome at its default, and withFile
                    // fills the failure from the connection.
                    if (db.lastFailure() == common::db::FailureKind::KeyRefused) {
                        r.outcome = Outcome::RightsLeft;
                        r.other = laboratory;
                    }
                    return false;
                }
            return true;
        },
        [&] { return common::appendLine(doctorsFile, name); }, &r.failure);
    if (ok)
        r.outcome = Outcome::Registered;
    return r;
}

bool remove(common::db::Database &db, const QString &doctorsFile, const QString &doctor,
              QStringList *remaining, DbFailure *failure) {
    bool fileExists = false;
    const auto before = currentLines(doctorsFile, &fileExists, failure);
    if (!before)
        return false;
    QStringList kept;
    // Only the line is upper-cased, so doctor must come in capitals. For example, with doctor
    // "ABC", the lines "Abc" and "ABC" are both dropped.
    for (const QString &l : *before)
        if (l.toUpper() != doctor)
            kept << l;
    const bool ok = withFile(
        db, doctorsFile, fileExists ? &*before : nullptr,
        [&] {
            // With &&, the Passage rows are left alone when deleting the Visite rows fails.
            return db.remove(RecordSource(Table::Visite).where("Medecin", doctor)) &&
                   db.remove(RecordSource(Table::Passage).where("Medecin", doctor));
        },
        [&] {
            // When no line is left, the file is deleted; a file already absent counts as success.
            if (kept.isEmpty())
                return !QFile::exists(doctorsFile) || QFile::remove(doctorsFile);
            return common::writeLines(doctorsFile, kept);
        },
        failure);
    // remaining is filled only after a commit.
    if (ok && remaining)
        *remaining = kept;
    return ok;
}

} // namespace labo::doctors
