#pragma once
// The studies (table `Etude`) as the studies windows of the main program and
// of the alert program use them: the lines of a list, the comment of the
// study picked, a new study, the deletion of one. No widgets here.
#include "common/db/DataControl.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace common {

// One line of a studies list.
struct StudyLine {
    qint64 index = -1; // Etude.Index, the line's tag
    QString laboratory;
    QString doctor;
    QString studyName;
    QString startDate;
    QString endDate;
};

// Which studies a list shows: the doctor's, only those with one laboratory
// when it is named, only those due (isStudyDue) when asked.
struct StudySelection {
    QString doctor;
    QString laboratory;
    bool dueOnly = false;

    static StudySelection due(const QString &doctor) { return {doctor, {}, true}; }
    static StudySelection ofDoctor(const QString &doctor) { return {doctor, {}, false}; }
    static StudySelection ofPair(const QString &laboratory, const QString &doctor) { return {doctor, laboratory, false}; }
};

// The studies of `selection` on `today`, in the table's order; none without
// a doctor. Nullopt when the table cannot be read.
std::optional<std::vector<StudyLine>> listStudies(const db::Database &db, const StudySelection &selection,
                                                  const QDate &today);

// A new study, as typed.
struct NewStudy {
    QString laboratory;
    QString doctor;
    QString studyName;
    QString startDate;
    QString endDate;
};

// The data control `Data` of a studies window: the study picked, whose
// comment the comment box edits. A typed comment is written into the row of
// the study it was typed for, when another is picked, when the list is read
// again, before a study is added or deleted, and on close.
class StudyTable {
public:
    StudyTable();
    ~StudyTable(); // writes a pending comment

    void setDatabase(const db::Database &db);

    // Lists the selection; no study is picked afterwards, so that the
    // comment box shows (and takes) nothing until one is.
    std::optional<std::vector<StudyLine>> list(const StudySelection &selection, const QDate &today);

    // Points `Data` at the study. True when it is found and its comment can
    // be edited.
    bool pick(qint64 index);
    // Whether the last move wrote the comment it had to write.
    bool commentWritten() const { return commentWritten_; }

    // TxtEtude's field: `Commentaire` of the picked study.
    db::BoundField &comment() { return *comment_; }

    // The new row's Index; nullopt when it could not be added.
    std::optional<qint64> add(const NewStudy &study);
    // Deletes the study of that Index, in one statement. False when it
    // could not be deleted.
    bool remove(qint64 index);

    // Writes a pending comment; no study is picked afterwards. False when
    // the comment could not be written.
    bool close();
    QString lastError() const { return error_; }
    db::FailureKind lastFailure() const { return failure_; }

    db::DataControl Data;

private:
    bool leave();

    std::unique_ptr<db::BoundField> comment_;
    bool commentWritten_ = true;
    QString error_;
    db::FailureKind failure_ = db::FailureKind::None;
    void failed(const db::DataControl &c) { error_ = c.lastError(); failure_ = c.lastFailure(); }
    void failed(const db::Database &db) { error_ = db.lastError(); failure_ = db.lastFailure(); }
};

} // namespace common
