#include "labo/core/startup/EarlyRead.h"

#include "common/Paths.h"
#include "common/SettingsFiles.h"
#include "labo/core/doctors/Doctors.h"
#include "labo/core/handover/HandoverFolder.h"
#include "labo/core/laboratories/Laboratories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace labo::startup {

EarlyRead::EarlyRead(const QString &programDir, const QDate &today)
    : worker_([this, programDir, today] { read(programDir, today); }) {}

EarlyRead::~EarlyRead() {
    finish();
    if (read_)
        read_->db.close();
}

std::optional<EarlyRead::Identity> EarlyRead::identityOf(const QString &file) {
    struct stat s {};
    if (::stat(QFile::encodeName(file).constData(), &s) != 0)
        return std::nullopt;
    return Identity{s.st_dev, s.st_ino, s.st_size, s.st_mtim.tv_sec * 1000000000LL + s.st_mtim.tv_nsec};
}

namespace {
// The doctor the start-up selects: the place "Vs.ini" gives in the doctors'
// list. Empty for none.
QString startupDoctor(const common::Paths &paths) {
    common::VsIni vs;
    if (common::readVsIni(paths.programFile(common::files::Vs), vs) != common::ReadStatus::Ok ||
        vs.MedecinLancement < 0)
        return {};
    const auto names = common::readMedecinIni(paths.databaseFile(common::files::Medecin));
    if (!names)
        return {};
    const QStringList doctors = doctors::listedNames(*names);
    return vs.MedecinLancement < doctors.size() ? doctors[vs.MedecinLancement] : QString();
}
} // namespace

void EarlyRead::read(const QString &programDir, const QDate &today) {
    common::Paths paths;
    paths.programDir = programDir;
    // Only a folder at rest: an update running, pending or interrupted is
    // the start-up's to settle, before anything opens the database.
    if (handover::updateRunning(paths) || handover::folderState(paths) != handover::FolderState::Normal ||
        QFileInfo::exists(paths.programFile(common::files::TmpBase)))
        return;
    // Only what the start-up itself would open: a path it accepts.
    const auto path = common::readCheminBaseCfg(paths.programFile(common::files::CheminBase));
    if (!path || path->size() < 9)
        return;
    paths.databaseDir = common::databaseDirFromPath(*path);
    const QString file = paths.databaseFile(common::files::Base);
    auto opened = common::db::Database::open(file);
    if (!opened)
        return;
    // The file as it is once open (the open may give it its keys): a change
    // from then on, during the reads or after, and the reads are not taken.
    const auto identity = identityOf(file);
    const common::db::ChangeStamp before = opened.db.changeStamp();
    // The start-up doctor's lists beside the names, on a connection of their
    // own: the longer read of the two.
    std::optional<appointments::DoctorLists> doctor;
    std::thread lists([&] {
        const QString name = startupDoctor(paths);
        if (name.isEmpty())
            return;
        common::db::OpenOptions readOnly;
        readOnly.readOnly = true;
        auto own = common::db::Database::open(file, readOnly);
        if (!own)
            return;
        if (auto l = appointments::todayAndHistory(own.db, name, today); l.ok())
            doctor = appointments::DoctorLists{name, today, before, std::move(l.value)};
        own.db.close();
    });
    auto names = laboratories::orderedNames(opened.db);
    lists.join();
    // Taken only if nothing was written since `before`, by any connection
    // (take() looks): both reads then saw the file as it was.
    if (!names || !identity) {
        opened.db.close();
        return;
    }
    file_ = file;
    identity_ = *identity;
    stamp_ = before;
    read_ = Read{opened.db, std::move(*names), std::move(doctor)};
}

void EarlyRead::finish() {
    if (worker_.joinable())
        worker_.join();
}

std::optional<EarlyRead::Read> EarlyRead::take(const QString &file) {
    finish();
    std::optional<Read> out = std::exchange(read_, std::nullopt);
    // Another file put in its place, or a change another connection wrote
    // (which a file's times on a share may not show).
    if (out && (file != file_ || identityOf(file) != std::optional<Identity>(identity_) ||
                out->db.changeStamp() != stamp_)) {
        out->db.close();
        return std::nullopt;
    }
    return out;
}

} // namespace labo::startup
