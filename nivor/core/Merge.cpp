/*
 * Copies the secretary's database (the source, opened read-only) into the doctor's database (the
 * target) in one transaction on the target. The phases run in order: laboratories, appointments,
 * deletion of cancelled ones, cancellations, products and studies. Merge carries the state shared
 * between phases: both handles and paths, the doctor list from Medecin.ini, the skipped-row counts
 * and the gate asked before each step. Statement wraps one prepared SQLite statement, turns SQLite
 * errors into Failure with a French message, and sorts write results into written, already held or
 * refused. mergeDatabases catches any Failure and returns it in the MergeResult.
 */
#include "nivor/core/Merge.h"

#include "nivor/core/MergeContext.h"

#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/db/Database.h"
#include "common/db/SqliteErrors.h"
#include "common/update/RepairAdvice.h"

#include <QDir>
#include <sqlite3.h>

namespace nivor {

namespace detail {

using common::db::Table;
using common::db::tableDef;

// Without a gate every operation goes ahead. An Io fault ends the merge with a message naming the
// operation; any other fault is returned, and write treats Row as a refused row.
Fault Merge::ask(const QByteArray &operation) const {
    if (!gate)
        return Fault::None;
    const Fault f = gate(QString::fromUtf8(operation));
    if (f == Fault::Io)
        throw Failure{QStringLiteral("Erreur d'écriture sur le disque (%1).").arg(QString::fromUtf8(operation))};
    return f;
}

// A table listed as missing in the source's open report counts as absent; every other table is
// present.
bool Merge::sourceHas(Table t) const { return std::ranges::find(sourceLacks, t) == sourceLacks.end(); }

// Every skipped row is counted, but row() is called to describe it only for the first
// NamedRowsNotTaken, so later skips cost only the count.
void Merge::skip(const std::function<QString()> &row) {
    if (++skipped <= NamedRowsNotTaken)
        notTaken << row();
}

Statement::Statement(Merge &m, sqlite3 *db, const QByteArray &sql, QByteArray what)
    : m_(m), db_(db), what_(std::move(what)) {
    // PERSISTENT tells SQLite the statement is kept and reused many times; a failed prepare throws
    // from the constructor.
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                                      nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement::~Statement() { sqlite3_finalize(st_); }

void Statement::fail(int rc) const {
    // The failing database is found by its handle, so the message names the right path and, for
    // damage, the right database to mend.
    const bool source = db_ == m_.source;
    const QString path = QDir::toNativeSeparators(source ? m_.sourcePath : m_.targetPath);
    // Keeps the primary code of an extended one: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, which is
    // SQLITE_BUSY.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw Failure{QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(path)};
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) // met beyond the check made at open
        throw Failure{QStringLiteral("La base de données '%1' est endommagée.").arg(path),
                      source ? Mendable::SecretaryCopy : Mendable::DoctorsDatabase};
    throw Failure{
        QStringLiteral("Erreur de la base de données '%1' : %2").arg(path, common::db::sqliteErrorText(db_))};
}

// A row leaves the statement positioned for text() and the other readers. The end of the rows
// resets it so the same query can run again, and any other code throws.
bool Statement::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(rc);
    sqlite3_reset(st_);
    return false;
}

void Statement::reset() { sqlite3_reset(st_); }

Statement::Written Statement::write() {
    // The gate is asked before each write; a Row fault refuses the row without stepping, just as a
    // bad row would be refused.
    if (m_.ask(what_) == Fault::Row) {
        sqlite3_reset(st_);
        return Written::Refused;
    }
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(st_);
        return Written::Yes;
    }
    // A unique-constraint clash means the row is already in the target. It is compared as the full
    // extended code before the primary-code cases below.
    if (rc == SQLITE_CONSTRAINT_UNIQUE) {
        sqlite3_reset(st_);
        return Written::Held;
    }
    // Every path that does not throw resets the statement, which keeps its bindings, so the caller
    // can rebind and write again.
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH: // the row itself is at fault: the merge goes on without it
        sqlite3_reset(st_);
        return Written::Refused;
    default:
        fail(rc);
    }
}

// The view points into SQLite's buffer and stays valid only until the statement is stepped, reset
// or finalised. A NULL column gives an empty view, so isNull is needed to tell NULL from empty
// text.
std::string_view Statement::text(int column) const {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st_, column));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st_, column))) : std::string_view();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }
long long Statement::integer(int column) const { return sqlite3_column_int64(st_, column); }
sqlite3_value *Statement::value(int column) const { return sqlite3_column_value(st_, column); }

void Statement::bind(int index, std::string_view text) {
    // Never a null pointer: SQLite would bind Null instead of the empty text.
    sqlite3_bind_text(st_, index, text.empty() ? "" : text.data(), int(text.size()), SQLITE_TRANSIENT);
}
void Statement::bind(int index, sqlite3_value *value) { sqlite3_bind_value(st_, index, value); }
void Statement::bindInt(int index, long long n) { sqlite3_bind_int64(st_, index, n); }

// Wraps the table name in double quotes, so a name with spaces or a reserved word can be used in
// the SQL.
QByteArray quoted(Table table) { return '"' + QByteArray(tableDef(table).name) + '"'; }

// Names the columns from `from` to `to` inclusive, each quoted and separated by commas; a `from`
// greater than `to` gives an empty list.
QByteArray columns(Table table, int from, int to) {
    QByteArray out;
    for (int i = from; i <= to; ++i)
        out += (i > from ? ", \"" : "\"") + QByteArray(tableDef(table).columns[size_t(i)].name) + '"';
    return out;
}

// Numbered parameters ?1 to ?n, matching the bind indices: n = 3 gives "?1, ?2, ?3", and n = 0
// gives nothing.
QByteArray parameters(int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += (i > 1 ? ", ?" : "?") + QByteArray::number(i);
    return out;
}

// Each column is written as its 4-byte length in native byte order, then its bytes, so ("ab", "c")
// and ("a", "bc") give different keys. When spelling is given, it replaces the text of column
// labo. NULL and empty text give the same key.
std::string keyOf(const Statement &st, int first, int count, int labo, const std::string *spelling) {
    std::string key;
    for (int c = first; c < first + count; ++c) {
        const std::string_view t = spelling && c == labo ? std::string_view(*spelling) : st.text(c);
        const auto n = quint32(t.size());
        key.append(reinterpret_cast<const char *>(&n), sizeof n);
        key.append(t);
    }
    return key;
}

Keys keysOf(Merge &m, sqlite3 *db, Table table, int first, int count, const QByteArray &what) {
    // Only an Io fault matters here, because it throws; the returned fault is not used.
    m.ask(what);
    Statement st(m, db, "SELECT " + columns(table, first, first + count - 1) + " FROM " + quoted(table), what);
    const bool source = db == m.source;
    const int labo = laboColumn(table, first);
    Keys keys;
    while (st.next())
        keys.insert(keyOf(st, 0, count, labo, source && labo >= 0 && labo < count ? m.labos.spellingOf(st, labo) : nullptr));
    return keys;
}

// The Labo column's position relative to first. It is negative, or past the selection, when Labo
// lies outside it, and keysOf then uses no spelling.
int laboColumn(Table table, int first) { return tableDef(table).position("Labo") - first; }

// position is a column of the table's definition and becomes a statement column by subtracting
// first, so st must select from column first onwards.
QString describe(Table table, const Statement &st, int first) {
    const auto text = [&](int position) {
        const std::string_view t = st.text(position - first);
        const QString s = QString::fromUtf8(t.data(), qsizetype(t.size())).trimmed();
        return s.isEmpty() ? QStringLiteral("(sans nom)") : s;
    };
    const auto date = [&] { return text(2) + QLatin1Char('/') + text(3) + QLatin1Char('/') + text(4); };
    switch (table) {
    case Table::Labo:
        return QStringLiteral("le laboratoire %1").arg(text(0));
    case Table::Passage:
        return QStringLiteral("les droits de visite de %1 auprès de %2").arg(text(0), text(1));
    case Table::Visite:
        return QStringLiteral("le rendez-vous de %1 avec %2 le %3").arg(text(0), text(1), date());
    case Table::Visite_Tmp:
        return QStringLiteral("l'annulation du rendez-vous de %1 avec %2 le %3").arg(text(0), text(1), date());
    case Table::Produit:
        // Column 1, the product, is named before its laboratory in column 0.
        return QStringLiteral("le produit %1 de %2").arg(text(1), text(0));
    case Table::Etude:
        return QStringLiteral("l'étude « %1 » de %2 avec %3").arg(text(3), text(1), text(2));
    }
    return {};
}

namespace {

common::db::Database openChecked(Merge &m, const QString &path, bool outside) {
    using namespace common::db;
    const auto refused = [&](const QString &message, OpenError error) {
        // No when the repair tool cannot mend this error; otherwise the database to mend: the
        // secretary's copy for the source, the doctor's database for the target.
        const Mendable mendable = !common::update::repairToolMends(path, error) ? Mendable::No
                                  : outside                     ? Mendable::SecretaryCopy
                                                                : Mendable::DoctorsDatabase;
        return Failure{message, mendable};
    };
    m.ask(outside ? "ouverture de la source" : "ouverture de la cible");
    OpenOptions options;
    options.readOnly = outside; // the source is only read
    options.outside = outside;
    if (outside) // only the doctor's database must hold every table, to be his "Labo.mdb"
        options.mayLack = common::update::TablesACopyMayLack;
    OpenResult r = Database::open(path, options);
    if (!r)
        throw refused(r.message, r.error);
    m.ask(outside ? "vérification de la source" : "vérification de la cible");
    // A quick integrity check; a problem it finds throws with the same repair advice as a failed
    // open.
    const Verdict v = r.db.verify(Check::Quick);
    if (!v)
        throw refused(v.problem, v.error);
    return r.db;
}

} // namespace

} // namespace detail

MergeResult mergeDatabases(const Folder &folder, Progress &progress, const Gate &gate) {
    using namespace detail;
    MergeResult result;
    Merge m(folder.source(), folder.target(), progress, gate);
    // Declared outside the try, so both are closed after a failure as well as after success.
    common::db::Database source, target;
    try {
        source = openChecked(m, m.sourcePath, true);
        target = openChecked(m, m.targetPath, false);
        result.notice = target.report().message;
        m.source = source.handle();
        m.target = target.handle();
        m.sourceLacks = source.report().missingTables;
        // A large cache keeps the indexes of the big tables in memory during the merge.
        sqlite3_exec(m.target, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);

        progress.message(QStringLiteral("Mise à jour des labos, patientez ..."));
        m.ask("lecture de Medecin.ini");
        const auto doctors = common::readMedecinIni(folder.doctors());
        // An unreadable Medecin.ini ends the merge, with the too-large message when there is one.
        if (!doctors)
            throw Failure{common::tooLargeMessage(folder.doctors())
                              .value_or(QStringLiteral("Le fichier '%1' ne peut pas être lu.")
                                            .arg(QDir::toNativeSeparators(folder.doctors())))};
        for (const QString &d : *doctors)
            m.doctors.push_back(d.toStdString());

        m.ask("début de la transaction");
        const bool ok = target.transaction([&] {
            mergeLaboratories(m);

            // The counter starts again at 0 for each phase.
            m.counter = 0;
            progress.message(QStringLiteral("Mise à jour des labos terminée"));
            progress.pendingEvents();
            progress.message(QStringLiteral("Mise à jour des rendez-vous, patientez ..."));
            Keys sourceAppointments;
            // Fills sourceAppointments with the keys of the source's appointments, which
            // deleteCancelled takes next, so this call must come first.
            mergeAppointments(m, sourceAppointments);

            m.counter = 0;
            progress.pendingEvents();
            progress.message(QStringLiteral("Mise à jour des rendez-vous terminée"));
            progress.pendingEvents();
            progress.message(QStringLiteral("Poursuite de la mise à jour, patientez..."));
            progress.clearCount();
            progress.pendingEvents();
            deleteCancelled(m, sourceAppointments);
            copyCancellations(m);

            m.counter = 0;
            progress.message(QStringLiteral("Mise à jour des produits enregistrés, patientez ..."));
            mergeProducts(m);
            mergeStudies(m);

            // The gate is asked last inside the transaction callback, before it returns true.
            m.ask("validation de la transaction");
            return true;
        });
        // A false result from transaction becomes a Failure carrying the target's last error.
        if (!ok)
            throw Failure{target.lastError()};
        // Reached only when the transaction succeeded. After a Failure, committed stays false and
        // skipped and notTaken are not filled.
        result.committed = true;
        result.skipped = m.skipped;
        result.notTaken = m.notTaken;
    } catch (const Failure &f) {
        result.error = f.message;
        result.mendable = f.mendable;
    }
    source.close();
    target.close();
    return result;
}

} // namespace nivor
