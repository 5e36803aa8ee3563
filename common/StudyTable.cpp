/*
 * Lists studies of the Etude table and holds the study picked in a window, whose Commentaire is
 * bound to an edit field. Listing, adding, removing and closing each call leave() first; leave()
 * writes a changed comment through Data.refresh() and then closes Data. Failures are copied into
 * error_ and failure_ from whichever control or database failed, for the window to read.
 * commentWritten_ records whether the last move wrote the comment it had to write.
 */
#include "common/StudyTable.h"

#include "common/Dates.h"

using namespace common::db;

namespace common {

// Rows are filtered by doctor, and by laboratory when one is named, in the query; the due test is
// applied afterwards, row by row against today.
std::optional<std::vector<StudyLine>> listStudies(const Database &db, const StudySelection &selection,
                                                  const QDate &today) {
    std::vector<StudyLine> lines;
    // An empty doctor would list the rows written without one.
    if (selection.doctor.trimmed().isEmpty())
        return lines;
    RecordSource source = RecordSource(Table::Etude).where("Medecin", selection.doctor);
    if (!selection.laboratory.isEmpty())
        source = source.where("Labo", selection.laboratory);
    const std::optional<Rows> rows = db.select(source);
    if (!rows)
        return std::nullopt;
    // Column positions come from the table definition, so rows are read by position.
    const TableDef &d = tableDef(Table::Etude);
    const int laboratory = d.position("Labo"), doctor = d.position("Medecin"), name = d.position("NomEtude"),
              startPos = d.position("DateDebut"), endPos = d.position("DateFin");
    for (int r = 0; r < rows->size(); ++r) {
        // With dueOnly set, a row whose end date does not read as dd/mm/yyyy is dropped, because
        // isStudyDue never counts it as due.
        if (selection.dueOnly && !isStudyDue(rows->text(r, endPos), today))
            continue;
        lines.push_back({rows->rowid(r), rows->text(r, laboratory), rows->text(r, doctor), rows->text(r, name),
                         rows->text(r, startPos), rows->text(r, endPos)});
    }
    return lines;
}

// The callback keeps the detail and kind of a failed comment write-back, so the window can report
// it after commentWritten() returns false.
StudyTable::StudyTable() : comment_(std::make_unique<BoundField>(Data, "Commentaire")) {
    // Said by the window from commentWritten(), not logged.
    Data.setWriteBackFailed([this](const WriteBackFailure &f) {
        error_ = f.detail;
        failure_ = f.kind;
    });
}

StudyTable::~StudyTable() { close(); }

void StudyTable::setDatabase(const Database &db) { Data.setDatabase(db); }

// Leaves the picked study, writing its comment.
bool StudyTable::leave() {
    // Data is closed whether or not the write succeeded; commentWritten_ keeps the outcome.
    bool ok = true;
    if (comment_->isChanged()) {
        ok = Data.refresh(); // leaves the row: the comment is written
        if (!ok)
            failed(Data);
    }
    Data.close();
    commentWritten_ = ok;
    return ok;
}

std::optional<std::vector<StudyLine>> StudyTable::list(const StudySelection &selection, const QDate &today) {
    // The pending comment is written to its own study before the rows are read again, so the list
    // reflects it.
    leave();
    auto lines = listStudies(Data.database(), selection, today);
    if (!lines)
        failed(Data.database());
    return lines;
}

bool StudyTable::pick(qint64 index) {
    const bool pending = comment_->isChanged();
    // Opening another row moves Data off the current one, which is when a pending comment is
    // written. A failed open with a pending change counts the comment as unwritten; with no
    // pending change the flag stays true.
    const bool ok = Data.open(RecordSource(Table::Etude).where("Index", index));
    commentWritten_ = ok || !pending;
    if (!ok)
        failed(Data);
    return Data.hasCurrent();
}

std::optional<qint64> StudyTable::add(const NewStudy &s) {
    leave();
    // The database is taken after leave(), so errors are read from db rather than from Data.
    Database db = Data.database();
    const auto index = db.insert(Table::Etude, {{"Labo", s.laboratory},
                                                {"Medecin", s.doctor},
                                                {"NomEtude", s.studyName},
                                                {"DateDebut", s.startDate},
                                                {"DateFin", s.endDate},
                                                {"Commentaire", QString()}});
    if (!index)
        failed(db);
    return index;
}

bool StudyTable::remove(qint64 index) {
    leave();
    Database db = Data.database();
    const auto removed = db.remove(RecordSource(Table::Etude).where("Index", index));
    // Any count other than one is reported as the study no longer existing; nullopt is a database
    // failure.
    if (!removed || *removed != 1) {
        if (removed) {
            error_ = QStringLiteral("L'étude n'existe plus.");
            failure_ = db::FailureKind::Other;
        } else {
            failed(db);
        }
        return false;
    }
    return true;
}

// The destructor calls this, so a pending comment is written when the table is destroyed.
bool StudyTable::close() { return leave(); }

} // namespace common
