#pragma once
// A database failure as a command of the main window meets it: the database
// layer's message and its kind, handed from the rules to the handler that
// reports it, so that the command stops and the user is told why.
#include "common/db/DataControl.h"

#include <QString>
#include <optional>

namespace platform {
class Prompts;
}

namespace labo {

struct DbFailure {
    QString detail; // the database layer's message, in French
    common::db::FailureKind kind = common::db::FailureKind::Other;

    bool damaged() const { return kind == common::db::FailureKind::Damaged; }
    bool keyRefused() const { return kind == common::db::FailureKind::KeyRefused; }
    // The detail, and for a damaged file the way to repair it.
    QString explained() const;

    static DbFailure of(const common::db::DataControl &c) { return {c.lastError(), c.lastFailure()}; }
    static DbFailure of(const common::db::Database &db) { return {db.lastError(), db.lastFailure()}; }
};

// "<what>" and the database's words; for a damaged file, the way to repair it.
QString failureMessage(const QString &what, const DbFailure &failure);

// What a write-back that failed left unsaved, as the user knows it (the
// laboratory's card, the pair's visiting rights, a product's comment), and
// why; for a row gone or changed elsewhere, the values not written.
QString writeBackMessage(const common::db::WriteBackFailure &failure);
// The yes/no question on fields another workstation changed meanwhile: which
// record, each field with both values, what "Oui" and "Non" do.
QString changedElsewhereQuestion(const common::db::WriteBackFailure &conflict);
// From now on the control's failed write-backs are said through `prompts`,
// and its conflicts asked there. With nullptr (the session's end: nobody to
// answer) the stored values are kept and everything goes to standard error.
void reportWriteBacks(common::db::DataControl &control, platform::Prompts *prompts);

// What a read gives: its value, or the failure that stopped it (the value is
// then empty and must not be shown as if nothing had been found).
template <class T>
struct Read {
    T value{};
    std::optional<DbFailure> failure;
    bool ok() const { return !failure; }
};

} // namespace labo
