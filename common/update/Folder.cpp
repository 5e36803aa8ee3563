/*
 * Builds each update file's path by joining one fixed name from common::files to the program
 * folder. The parked update program is the only path one folder deeper.
 */
#include "common/update/Folder.h"

#include "common/Paths.h"

#include <QDir>

namespace common::update {

namespace files = common::files;

// QDir::filePath keeps `name` unchanged when it is absolute, and otherwise joins it to `dir`;
// neither path is checked to exist.
QString Folder::file(const QString &name) const { return QDir(dir).filePath(name); }
QString Folder::source() const { return file(files::Base); }
QString Folder::target() const { return file(files::CopieBase); }
QString Folder::safetyCopy() const { return file(files::Ancien1Base); }
QString Folder::exchangeName() const { return file(files::TmpBase); }
QString Folder::updateMark() const { return file(files::UpdateMark); }
QString Folder::doctors() const { return file(files::Medecin); }
QString Folder::updateProgram() const { return file(files::ProgNivor); }
// Two joins: the subfolder named files::Sauvegarde under the program folder, then the update
// program's name inside it.
QString Folder::parkedUpdateProgram() const {
    return QDir(file(files::Sauvegarde)).filePath(files::ProgNivor);
}
QString Folder::mainProgram() const { return file(files::ProgLabo); }

} // namespace common::update
