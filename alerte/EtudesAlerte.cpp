#include "alerte/EtudesAlerte.h"

#include "common/Dates.h"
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
    if (!doc || doc->cheminBase.trimmed().isEmpty() || doc->medecin.trimmed().isEmpty())
        return std::nullopt;
    return AlerteSettings{QDir(doc->cheminBase).filePath(common::files::Base), doc->medecin};
}

StudyAlert::StudyAlert() : comment_(std::make_unique<BoundField>(Data, "Commentaire")) {}

StudyAlert::~StudyAlert() { close(); }

bool StudyAlert::open(const QString &databasePath) {
    OpenResult r = Database::open(databasePath);
    if (!r) {
        error_ = r.message;
        return false;
    }
    db_ = r.db;
    notice_ = db_.report().message;
    Data.setDatabase(db_);
    return true;
}

std::optional<std::vector<DueStudy>> StudyAlert::dueStudies(const QString &medecin, const QDate &today) {
    if (!Data.open(RecordSource(Table::Etude).where("Medecin", medecin))) {
        error_ = Data.lastError();
        return std::nullopt;
    }
    std::vector<DueStudy> due;
    for (; !Data.eof(); Data.moveNext()) {
        if (!common::isStudyDue(Data.text("DateFin"), today))
            continue;
        due.push_back({Data.value("Index").toLongLong(), Data.text("Labo"), Data.text("NomEtude"),
                       Data.text("DateDebut"), Data.text("DateFin")});
    }
    // Left on a row, the comment box would show (and let the user overwrite)
    // the comment of a study nobody picked.
    Data.close();
    return due;
}

bool StudyAlert::pick(qint64 index) {
    const bool pending = comment_->isChanged();
    const bool ok = Data.open(RecordSource(Table::Etude).where("Index", index));
    commentWritten_ = ok || !pending;
    if (!ok)
        error_ = Data.lastError();
    return Data.hasCurrent();
}

bool StudyAlert::close() {
    bool ok = true;
    if (comment_->isChanged()) {
        ok = Data.refresh(); // leaves the row: the comment is written
        if (!ok)
            error_ = Data.lastError();
    }
    Data.close();
    db_.close();
    return ok;
}

} // namespace alerte
