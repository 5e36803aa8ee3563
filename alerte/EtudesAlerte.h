#pragma once
// The data side of the study alert: where the alert program finds its
// database and doctor, which studies are due, and the data control `Data` on
// `Etude` whose current row the comment box edits. No widgets here.
#include "common/Paths.h"
#include "common/db/DataControl.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace alerte {

// "Doc_Alerte.ini" of the program folder: the database file and the alert doctor.
struct AlerteSettings {
    QString databasePath; // line 1 + "/Labo.mdb"
    QString medecin;      // line 2, as written
};

// Nullopt when the file is missing or unreadable, names no database folder
// or no doctor: the alert then has nothing to show.
std::optional<AlerteSettings> readAlerteSettings(const common::Paths &paths);

// One line of the list: a due study.
struct DueStudy {
    qint64 index = -1; // Etude.Index, the line's tag
    QString labo;
    QString nomEtude;
    QString dateDebut;
    QString dateFin;
};

class StudyAlert {
public:
    StudyAlert();
    ~StudyAlert(); // writes a pending comment, then closes the database

    // Gives `Data` its database. False (with lastError()) when the file is
    // missing, not ours or cannot be opened.
    bool open(const QString &databasePath);
    bool isOpen() const { return db_.isOpen(); }
    // What the open found that the user must know (keys the rows repeat,
    // objects that are not ours); empty when nothing.
    QString openNotice() const { return notice_; }

    // The doctor's studies due on `today`, in the order the rows come. Leaves
    // `Data` without a current row: the comment box shows no study until one
    // is picked.
    std::optional<std::vector<DueStudy>> dueStudies(const QString &medecin, const QDate &today);

    // Points `Data` at the study, writing the comment of the study left. True
    // when the study is found and its comment can be edited.
    bool pick(qint64 index);
    bool hasPick() const { return Data.hasCurrent(); }
    // Whether the last move wrote the comment it had to write.
    bool commentWritten() const { return commentWritten_; }

    // TxtEtude's field: `Commentaire` of the picked study.
    common::db::BoundField &comment() { return *comment_; }

    // Writes a pending comment and closes the database; false when the
    // comment could not be written (lastError()).
    bool close();
    QString lastError() const { return error_; }

    common::db::DataControl Data;

private:
    common::db::Database db_;
    std::unique_ptr<common::db::BoundField> comment_;
    bool commentWritten_ = true;
    QString error_;
    QString notice_;
};

} // namespace alerte
