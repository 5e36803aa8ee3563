#pragma once
// The data side of the study alert: where the alert program finds its
// database and doctor, its own connection, and the studies' data control
// `Data` (common::StudyTable) whose picked study the comment box edits. No
// widgets here.
#include "common/Paths.h"
#include "common/StudyTable.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace alerte {

// "Doc_Alerte.ini" of the program folder: the database file and the alert doctor.
struct AlerteSettings {
    QString databasePath; // line 1 + "/Labo.mdb"
    QString doctor;      // line 2, as written
};

// Nullopt when the file is missing or unreadable, names no database folder
// or no doctor: the alert then has nothing to show.
std::optional<AlerteSettings> readAlerteSettings(const common::Paths &paths);

class StudyAlert {
public:
    StudyAlert() = default;
    ~StudyAlert(); // writes a pending comment, then closes the database

    // Opens the database for `studies`. False (with lastError()) when the
    // file is missing, not ours or cannot be opened.
    bool open(const QString &databasePath);
    bool isOpen() const { return db_.isOpen(); }
    // What the open found that the user must know (keys the rows repeat,
    // objects that are not ours); empty when nothing.
    QString openNotice() const { return notice_; }

    // The doctor's studies due on `today`, in the order the rows come.
    std::optional<std::vector<common::StudyLine>> dueStudies(const QString &doctor, const QDate &today) {
        return studies.list(common::StudySelection::due(doctor), today);
    }

    // Writes a pending comment and closes the database; false when the
    // comment could not be written (lastError()).
    bool close();
    QString lastError() const { return error_.isEmpty() ? studies.lastError() : error_; }

    common::StudyTable studies;

private:
    common::db::Database db_;
    QString error_;
    QString notice_;
};

} // namespace alerte
