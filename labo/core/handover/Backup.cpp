#include "labo/core/handover/Backup.h"

#include "common/TextFile.h"

#include <QDir>
#include <QFile>

namespace labo {

using common::db::FileResult;
using namespace common::files;

namespace {

FileResult failure(const QString &texte) { return {false, texte}; }

// A kept text file is replaced whole or left as it was.
FileResult copyText(const QString &source, const QString &copie) {
    if (!QFile::exists(source)) {
        if (QFile::exists(copie) && !QFile::remove(copie))
            return failure(QStringLiteral("L'ancienne sauvegarde '%1' ne peut pas être supprimée.")
                             .arg(QDir::toNativeSeparators(copie)));
        return {true, {}};
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Le fichier '%1' ne peut pas être lu.").arg(QDir::toNativeSeparators(source)));
    const QByteArray contenu = in.readAll();
    if (in.error() != QFileDevice::NoError || !common::replaceFile(copie, contenu))
        return failure(common::withReason(
            QStringLiteral("La sauvegarde '%1' ne peut pas être écrite.").arg(QDir::toNativeSeparators(copie)),
            copie));
    return {true, {}};
}

} // namespace

FileResult makeBackup(const common::Paths &paths) {
    const QDir dossier(paths.programFile(Sauvegarde));
    if (!dossier.mkpath(QStringLiteral(".")))
        return failure(QStringLiteral("Le dossier '%1' ne peut pas être créé.")
                         .arg(QDir::toNativeSeparators(dossier.path())));
    common::db::removeScratchLeftovers(dossier.path(), {CopieBase}); // of a backup killed before its end
    if (FileResult r = common::db::copyDatabase(paths.databaseFile(Base), dossier.filePath(CopieBase)); !r)
        return r;
    for (const QString &nom : {Medoc, Medecin})
        if (FileResult r = copyText(paths.databaseFile(nom), dossier.filePath(nom)); !r)
            return r;
    return {true, {}};
}

} // namespace labo
