// A workstation killed while its card is written back (power cut, kill -9):
// at each step of the file's writes, and while the question on another
// workstation's change is open, the row is left whole, as it was or as
// written, and the file opens and takes writes again.
#include "tests/common/db/DbFixture.h"
#include "common/db/DataControl.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common::db;

namespace {

// A file layer over the default one that kills the process before its
// `killAt`-th write, sync, truncation or deletion once armed.
struct Killer {
    static inline sqlite3_vfs *real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline int killAt = 0;
    static inline int steps = -1; // -1: not armed

    struct File {
        sqlite3_file base;
        sqlite3_file *real; // the real file follows this struct
    };
    static sqlite3_file *of(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }
    static void step() {
        if (steps >= 0 && ++steps == killAt)
            raise(SIGKILL);
    }

    static void install(int at) {
        killAt = at;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "killer";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = [](sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *out) {
            auto *file = reinterpret_cast<File *>(f);
            file->real = reinterpret_cast<sqlite3_file *>(file + 1);
            const int rc = real->xOpen(real, name, file->real, flags, out);
            file->base.pMethods = rc == SQLITE_OK ? &methods : nullptr;
            return rc;
        };
        vfs.xDelete = [](sqlite3_vfs *, const char *name, int dirSync) {
            step();
            return real->xDelete(real, name, dirSync);
        };
        methods.iVersion = 1; // no shared memory, no mapping: the plain writes
        methods.xClose = [](sqlite3_file *f) { return of(f)->pMethods->xClose(of(f)); };
        methods.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
            return of(f)->pMethods->xRead(of(f), b, n, o);
        };
        methods.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            step();
            return of(f)->pMethods->xWrite(of(f), b, n, o);
        };
        methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) {
            step();
            return of(f)->pMethods->xTruncate(of(f), n);
        };
        methods.xSync = [](sqlite3_file *f, int flags) {
            step();
            return of(f)->pMethods->xSync(of(f), flags);
        };
        methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) { return of(f)->pMethods->xFileSize(of(f), n); };
        methods.xLock = [](sqlite3_file *f, int l) { return of(f)->pMethods->xLock(of(f), l); };
        methods.xUnlock = [](sqlite3_file *f, int l) { return of(f)->pMethods->xUnlock(of(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file *f, int *r) {
            return of(f)->pMethods->xCheckReservedLock(of(f), r);
        };
        methods.xFileControl = [](sqlite3_file *f, int op, void *a) {
            return of(f)->pMethods->xFileControl(of(f), op, a);
        };
        methods.xSectorSize = [](sqlite3_file *f) { return of(f)->pMethods->xSectorSize(of(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return of(f)->pMethods->xDeviceCharacteristics(of(f));
        };
        sqlite3_vfs_register(&vfs, 1);
    }
};

enum class Exit { Killed, Done };

// In a child process: BETA's card edited (representative, telephone,
// notes) and left, killed before the file step `killAt`, or (0) while the
// question on the representative, changed meanwhile by `other`, is open.
Exit writeBackKilledAt(const QString &path, int killAt) {
    const pid_t pid = fork();
    if (pid == 0) {
        Killer::install(killAt);
        Database db = Database::open(path).db;
        DataControl data1(db);
        BoundField name(data1, u"Nom"), phone(data1, u"Tel"), notes(data1, u"Laboratoire");
        if (!data1.open(RecordSource(Table::Labo).where(u"Labo", QStringLiteral("BETA"))))
            _exit(2);
        name.setText(QStringLiteral("Bruno-Marc"));
        phone.setText(QStringLiteral("01 02 03 04 05"));
        notes.setText(QString(3000, u'n')); // more than a page's worth of the row
        if (killAt == 0) {
            Database::open(path).db.update(RecordSource(Table::Labo).where(u"Labo", QStringLiteral("BETA")),
                                           {{QStringLiteral("Nom"), QStringLiteral("Bruno L.")}});
            data1.setChangedElsewhere([](const WriteBackFailure &) -> bool {
                raise(SIGKILL);
                return true;
            });
        }
        Killer::steps = 0;
        data1.close();
        _exit(data1.lastFailure() == FailureKind::None ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return Exit::Killed;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return Exit::Done;
}

} // namespace

TEST(KilledWriteBack, LeavesTheRowAsItWasOrAsWritten) {
    const QString before = QStringLiteral("Bruno||"),
                  written = QStringLiteral("Bruno-Marc|01 02 03 04 05|") + QString(3000, u'n');
    int killed = 0;
    for (int step = 0;; ++step) {
        SCOPED_TRACE(step);
        TestDb t;
        t.addLabo(QStringLiteral("ALPHA"), QStringLiteral("Anne"));
        t.addLabo(QStringLiteral("BETA"), QStringLiteral("Bruno"));
        t.db.close();
        const Exit exit = writeBackKilledAt(t.path, step);
        // Opened again as the next start would: a hot journal is rolled back.
        t.db = Database::open(t.path).db;
        ASSERT_TRUE(t.db.isOpen());
        EXPECT_TRUE(t.db.verify());
        const QString row = t.raw(QStringLiteral("SELECT \"Nom\" || '|' || ifnull(\"Tel\", '') || '|' || "
                                                 "ifnull(\"Laboratoire\", '') FROM \"Labo\" WHERE \"Labo\" = 'BETA'"))
                                .toString();
        if (step == 0) {
            EXPECT_EQ(exit, Exit::Killed);
            EXPECT_EQ(row, QStringLiteral("Bruno L.||")) << "the other workstation's value, nothing of this one";
        } else if (exit == Exit::Killed) {
            ++killed;
            EXPECT_TRUE(row == before || row == written) << row.left(40).toStdString();
        } else {
            EXPECT_EQ(row, written);
        }
        EXPECT_TRUE(t.db.update(RecordSource(Table::Labo).where(u"Labo", QStringLiteral("ALPHA")),
                                {{QStringLiteral("Nom"), QStringLiteral("Annie")}}))
            << "no lock left behind";
        if (exit == Exit::Done)
            break;
    }
    EXPECT_GE(killed, 4) << "the journal's writes and sync, the file's, the journal's deletion";
}
