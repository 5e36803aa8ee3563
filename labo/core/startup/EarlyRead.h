#pragma once
// The start's first reads of the database, begun on another thread as soon
// as the program starts, while the window is made: the database named by
// "CheminBase.cfg" opened, its laboratories' names read in order, and the
// start-up doctor's appointments of today and before; only in a program
// folder at rest (no update running, pending or interrupted). The start-up
// takes them when it opens that same file, unchanged since; otherwise it
// reads as it always does.
#include "common/db/Database.h"
#include "labo/core/appointments/Appointments.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>
#include <thread>

namespace labo::startup {

class EarlyRead {
public:
    struct Read {
        common::db::Database db;
        QStringList laboratories; // in French order
        // The doctor "Vs.ini" names to start with, when there is one.
        std::optional<appointments::DoctorLists> startupDoctor;
    };

    // `today`: the day the start-up doctor's lists are read for.
    explicit EarlyRead(const QString &programDir, const QDate &today = QDate::currentDate());
    ~EarlyRead();
    EarlyRead(const EarlyRead &) = delete;
    EarlyRead &operator=(const EarlyRead &) = delete;

    // What was read, when it was read from `file` and the file is still the
    // one read (the update steps of the start may have put another in its
    // place). Waits for the reads; given once.
    std::optional<Read> take(const QString &file);
    // Waits for the reads to end.
    void finish();

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modifiedNs = -1;
        bool operator==(const Identity &) const = default;
    };
    static std::optional<Identity> identityOf(const QString &file);
    void read(const QString &programDir, const QDate &today);

    QString file_;
    std::optional<Read> read_;
    Identity identity_;
    common::db::ChangeStamp stamp_;
    std::thread worker_;
};

} // namespace labo::startup
