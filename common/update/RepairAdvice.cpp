/*
 * Decides from an open refusal and the file's path whether the repair tool "Utile" is worth
 * offering, and gives the two fixed French instructions: one for the secretary's copy, one for the
 * doctor's database.
 */
#include "common/update/RepairAdvice.h"

#include <QFileInfo>

namespace common::update {

using common::db::OpenError;

// The three refusals about a file's content qualify only when the path is an existing regular
// file. A missing path or a folder gives false even for these refusals.
bool repairToolMends(const QString &path, OpenError error) {
    switch (error) {
    case OpenError::NotADatabase: // a damaged header, unless it is no file at all
    case OpenError::WrongSchema:
    case OpenError::Damaged:
        return QFileInfo(path).isFile();
    // Every other refusal answers false, whatever the file is.
    default:
        return false;
    }
}

QString secretaryCopyRepairAdvice() {
    return QStringLiteral("Sur le poste du secrétariat, choisissez « Réparer et compacter la base » dans le menu "
                          "Maintenance de Quorvel, puis refaites la copie avec « Copier la base de données du "
                          "secrétariat » et recopiez le fichier 'Copie de Labo.mdb' dans le dossier de votre "
                          "programme.");
}

QString doctorsDatabaseRepairAdvice() {
    return QStringLiteral("Pour remettre votre base en ordre, lancez le programme « Utile » du dossier de Quorvel "
                          "(c'est la commande « Réparer et compacter la base » du menu Maintenance), puis refaites "
                          "la mise à jour.");
}

} // namespace common::update
