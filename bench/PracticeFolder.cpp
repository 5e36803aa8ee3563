/*
 * Prepares a program folder for a database: the doctor names are read from its Passage table, put
 * in French order, and written out with the database path, the options and the appointment hours.
 */
#include "bench/PracticeFolder.h"

#include "common/Paths.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/db/FileOps.h"
#include "platform/services/FrenchOrder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

namespace {

// The distinct doctor names of the Passage table, in the query's order; an empty list when the
// file cannot be opened.
QStringList doctorsOf(const QString &databaseFile) {
    QString error;
    QStringList out;
    sqlite3 *db = common::db::fileops::openRaw(databaseFile, true, &error);
    if (!db)
        return out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT DISTINCT \"Medecin\" FROM \"Passage\"", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace

bool settleProgramFolder(const QString &programDir, const QString &databaseFile, const QString &startupDoctor) {
    QStringList doctors = doctorsOf(databaseFile);
    // The start-up doctor is a place in the doctors list, which keeps French order.
    std::stable_sort(doctors.begin(), doctors.end(),
                     [](const QString &a, const QString &b) { return platform::compareNames(a, b) < 0; });
    common::VsIni vs;
    if (!startupDoctor.isEmpty())
        vs.MedecinLancement = int16_t(doctors.indexOf(startupDoctor));
    const QDir program(programDir);
    using namespace common::files;
    // Needs at least one doctor, and the chain stops at the first failed write. The doctors file
    // goes beside the database, not into programDir.
    const bool ok = !doctors.isEmpty() && (startupDoctor.isEmpty() || vs.MedecinLancement >= 0) &&
                    common::writeCheminBaseCfg(program.filePath(CheminBase), databaseFile) &&
                    common::writeVsIni(program.filePath(Vs), vs) &&
                    common::writeHeureRv(program.filePath(HeureRV), common::HeureRv{}) &&
                    common::writeLines(QFileInfo(databaseFile).dir().filePath(Medecin), doctors);
    if (!ok)
        std::fprintf(stderr, "cannot settle the program folder %s on %s\n", qPrintable(programDir),
                     qPrintable(databaseFile));
    return ok;
}

} // namespace bench
