/*
 * Reads the alert's settings and owns its database connection, which open hands to the studies
 * table; close lets the table write a pending comment before the connection goes.
 */
#include "alerte/StudyAlert.h"

#include "common/SettingsFiles.h"

#include <QDir>

using namespace common::db;

namespace alerte {

std::optional<AlerteSettings> readAlerteSettings(const common::Paths &paths) {
    if (paths.programDir.isEmpty())
        return std::nullopt;
    const auto doc = common::readDocAlerte(paths.programFile(common::files::DocAlerte));
    // An empty folder would name a "Labo.mdb" relative to wherever the
    // program was started from.
    if (!doc || doc->databaseDir.trimmed().isEmpty() || doc->doctor.trimmed().isEmpty())
        return std::nullopt;
    return AlerteSettings{QDir(doc->databaseDir).filePath(common::files::Base), doc->doctor};
}

StudyAlert::~StudyAlert() { close(); }

bool StudyAlert::open(const QString &databasePath) {
    OpenResult r = Database::open(databasePath);
    if (!r) {
        error_ = r.message;
        return false;
    }
    db_ = r.db;
    notice_ = db_.report().message;
    studies.setDatabase(db_);
    return true;
}

bool StudyAlert::close() {
    // The table closes first, so a pending comment is written while the connection is still open.
    const bool ok = studies.close();
    db_.close();
    return ok;
}

} // namespace alerte
