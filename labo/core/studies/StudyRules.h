#pragma once
// The studies window's rules without widgets: what each use of the window
// lists and its caption, the questions of a new study, and the study flag of
// a laboratory and doctor (`Passage.Etude_encours`) against their studies.
#include "common/StudyTable.h"
#include "common/db/Database.h"
#include "platform/services/Prompts.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace labo::studies {

// The uses of the window, as `ModeEtudes` holds them.
enum Mode : uint8_t { Alert = 0, Laboratory = 1, Doctor = 2 };

// What the window lists in `mode`: the alert doctor's due studies, the
// laboratory's with the doctor, or all of the doctor's. Nothing for another
// value, or without the laboratory in the laboratory's mode.
common::StudySelection selection(uint8_t mode, const QString &laboratory, const QString &doctor,
                                 const QString &alertDoctor);
QString caption(uint8_t mode, const QString &laboratory, const QString &doctor);

// The three questions of a new study for the laboratory and the doctor, with
// their messages.
struct NewStudyAnswer {
    enum Outcome {
        Cancelled,  // an empty answer or Cancel: nothing said
        Unreadable, // a date that is no date: said, the focus goes to "&Quitter"
        Refused,    // an end date of another form: said
        Ready,
    };
    Outcome outcome = Cancelled;
    common::NewStudy study;
};
NewStudyAnswer askNewStudy(platform::Prompts &prompts, const QString &laboratory, const QString &doctor);

// Whether the laboratory and the doctor have a study; nullopt when the table
// cannot be read.
std::optional<bool> pairHasStudy(const common::db::Database &db, const QString &laboratory, const QString &doctor);
// Writes the study flag of their `Passage` row.
bool setStudyFlag(common::db::Database &db, const QString &laboratory, const QString &doctor, bool on);

} // namespace labo::studies
