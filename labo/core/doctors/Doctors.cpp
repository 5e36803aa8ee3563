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

QStringList listedNames(const QStringList &noms) {
    QStringList medecins;
    for (const QString &n : noms)
        medecins << n.toUpper();
    return platform::sortedNames(medecins);
}

namespace {

// The database work, then the file change, in one transaction. Should the
// commit fail after the file changed, the file is put back as it was.
bool withFile(common::db::Database &db, const QString &fichier, const QStringList *avant,
                 const std::function<bool()> &travail, const std::function<bool()> &changeFichier,
                 DbFailure *failure) {
    bool fichierChange = false;
    bool echecFichier = false;
    const bool ok = db.transaction([&] {
        if (!travail())
            return false;
        if (!changeFichier()) {
            echecFichier = true;
            return false;
        }
        fichierChange = true;
        return true;
    });
    if (!ok && fichierChange) {
        if (avant)
            common::writeLines(fichier, *avant);
        else
            QFile::remove(fichier);
    }
    if (!ok && failure) {
        const QString nonEcrit =
            QStringLiteral("Le fichier \"%1\" n'a pas pu être écrit.").arg(QFileInfo(fichier).fileName());
        *failure = echecFichier ? DbFailure{common::withReason(nonEcrit, fichier)} : DbFailure::of(db);
    }
    return ok;
}

// The doctors file as it is now: no lines when it is missing, nullopt when
// it cannot be read.
std::optional<QStringList> currentLines(const QString &fichier, bool *existe, DbFailure *failure) {
    *existe = QFile::exists(fichier);
    if (!*existe)
        return QStringList();
    auto lignes = common::readLines(fichier);
    if (!lignes && failure)
        *failure = {common::withReason(
            QStringLiteral("Le fichier \"%1\" n'a pas pu être lu.").arg(QFileInfo(fichier).fileName()), fichier)};
    return lignes;
}

} // namespace

QString nameRefusal(const QString &nom, const QStringList &medecinsListes) {
    const names::Verdict v = names::judge(nom.toUpper(), medecinsListes);
    if (nom.contains(u'/') || nom.contains(u'\\') || v == names::Verdict::BreaksTheLine)
        return QStringLiteral("Le nom d'un médecin ne peut contenir ni \"/\", ni \"\\\", "
                              "ni retour à la ligne, ni caractère de contrôle.");
    if (v == names::Verdict::Listed)
        return QStringLiteral("Nom déjà présent dans la liste !");
    return {};
}

Registration add(common::db::Database &db, const QString &fichierMedecins, const QString &nom,
                 const QStringList &laboratories) {
    using Outcome = Registration::Outcome;
    Registration r;
    bool existe = false;
    const auto avant = currentLines(fichierMedecins, &existe, &r.failure);
    if (!avant)
        return r;
    const QString medecin = nom.toUpper();
    const bool ok = withFile(
        db, fichierMedecins, existe ? &*avant : nullptr,
        [&] {
            // Read again under the database's write lock: another workstation
            // registering a doctor holds it until his line is in the file.
            bool encore = false;
            for (const QString &l : currentLines(fichierMedecins, &encore, nullptr).value_or(*avant))
                if (names::sameName(l.toUpper(), medecin)) {
                    r.outcome = Outcome::NameTaken;
                    r.name = l.toUpper();
                    return false;
                }
            for (const QString &labo : laboratories)
                if (!db.insert(Table::Passage, {{QStringLiteral("Labo"), labo},
                                                {QStringLiteral("Medecin"), medecin}})) {
                    if (db.lastFailure() == common::db::FailureKind::KeyRefused) {
                        r.outcome = Outcome::RightsLeft;
                        r.other = labo;
                    }
                    return false;
                }
            return true;
        },
        [&] { return common::appendLine(fichierMedecins, nom); }, &r.failure);
    if (ok)
        r.outcome = Outcome::Registered;
    return r;
}

bool remove(common::db::Database &db, const QString &fichierMedecins, const QString &medecin,
              QStringList *restants, DbFailure *failure) {
    bool existe = false;
    const auto avant = currentLines(fichierMedecins, &existe, failure);
    if (!avant)
        return false;
    QStringList gardees;
    for (const QString &l : *avant)
        if (l.toUpper() != medecin)
            gardees << l;
    const bool ok = withFile(
        db, fichierMedecins, existe ? &*avant : nullptr,
        [&] {
            return db.remove(RecordSource(Table::Visite).where("Medecin", medecin)) &&
                   db.remove(RecordSource(Table::Passage).where("Medecin", medecin));
        },
        [&] {
            if (gardees.isEmpty())
                return !QFile::exists(fichierMedecins) || QFile::remove(fichierMedecins);
            return common::writeLines(fichierMedecins, gardees);
        },
        failure);
    if (ok && restants)
        *restants = gardees;
    return ok;
}

} // namespace labo::doctors
