/*
 * Rebuilds a database into a new file of our schema from the rows a page-by-page reading finds,
 * and turns what happened into French report lines. salvageDatabase opens a PageReader on the
 * source connection and lets RowRecovery hand each found row to the TableWriter of its table. The
 * writers insert into a scratch file inside one transaction, and fileops::writeNewDatabase
 * supplies that file. Once the rows are in, it sets Etude's sequence, builds the indexes and
 * commits. It then copies the recovery's per-table findings and the foreign objects into the
 * SalvageResult, which describeSalvage reads.
 */
#include "utile/Salvage.h"

#include "common/db/FileOps.h"
#include "common/db/Schema.h"
#include "common/db/Tables.h"
#include "common/db/Collation.h"
#include "common/db/PageReader.h"
#include "common/db/RowRecovery.h"
#include "common/db/SqliteErrors.h"

#include <QByteArray>
#include <QLocale>
#include <QSet>
#include <memory>
#include <span>
#include <sqlite3.h>

using namespace common::db;

namespace utile {

namespace {

// Wraps a name in double quotes so it is read as an SQL identifier in the statements built below.
QByteArray quoted(const char *name) { return '"' + QByteArray(name) + '"'; }

// The one message for every failure while the scratch file is being written, with SQLite's text
// for the connection's last error.
QString writeError(sqlite3 *db) {
    return QStringLiteral("La base réparée ne peut pas être écrite : %1").arg(sqliteErrorText(db));
}

// The error text is set only on failure, so callers can chain calls with && and keep the first
// failure's message.
bool exec(sqlite3 *db, const char *sql, QString *error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = writeError(db);
    return false;
}

// The nearest of 0 and 1.
int nearestYesNo(double v) { return v >= 0.5 ? 1 : 0; }

class TableWriter {
public:
    // Builds INSERT INTO "T" (rowid, "c1", …) VALUES (?1, ?2, …), so column i binds at i + 2. A
    // three-column table gives ?1 to ?4. A failed prepare leaves insert_ null, which prepared()
    // reports. key_ gets the positions of the columns of this table's key indexes, in index order.
    TableWriter(sqlite3 *db, Table t) : def_(tableDef(t)) {
        QByteArray cols = "rowid";
        QByteArray params = "?1";
        for (int i = 0; i < def_.columnCount(); ++i) {
            cols += ", " + quoted(def_.columns[size_t(i)].name);
            params += ", ?" + QByteArray::number(i + 2);
        }
        const QByteArray sql = "INSERT INTO " + quoted(def_.name) + " (" + cols + ") VALUES (" + params + ")";
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &insert_, nullptr);
        // Etude's key is its rowid, which the reading never gives twice;
        // Visite_Tmp has none.
        for (const IndexDef &i : indexDefs())
            if (i.key && i.table == t)
                for (const char *c : i.columns)
                    key_.push_back(def_.position(c));
    }
    ~TableWriter() { sqlite3_finalize(insert_); }
    bool prepared() const { return insert_; }

    // False only when the new file cannot be written.
    bool write(const FoundRow &row, TableCount &count) {
        // found counts every row handed in, duplicates included; written() subtracts them again.
        ++count.found;
        if (row.record.cut())
            ++count.cut;
        // The key is checked before the insert, so a second row with an equal key never reaches
        // the file.
        if (isDuplicate(row.record)) {
            ++count.duplicates;
            return true;
        }
        // Every parameter is bound again for each row, so nothing from the previous row stays
        // bound after the reset.
        sqlite3_bind_int64(insert_, 1, row.rowid);
        for (int i = 0; i < def_.columnCount(); ++i)
            bind(i + 2, def_.kind(i), row.record.values[size_t(i)], count);
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (rc == SQLITE_DONE)
            return true;
        // The mask keeps the primary result code whether or not extended codes are returned. A
        // rowid met twice is counted with the key duplicates, and the row already written stays.
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) { // the same rowid twice: the first stays
            ++count.duplicates;
            return true;
        }
        // Any other failure ends the recovery; salvageDatabase then takes the message from the
        // destination connection's last error.
        return false;
    }

private:
    // Keys compare as the database's collation does; a Null in a key is
    // never equal to anything, as in a unique index.
    bool isDuplicate(const Record &r) {
        if (key_.empty())
            return false;
        // Each key column adds "length:folded bytes", so ("ab", "c") gives "2:ab1:c" and ("a",
        // "bc") gives "1:a2:bc", which stay apart. Numbers become text before folding, so integer
        // 5 and text "5" make the same key.
        QByteArray key;
        for (int pos : key_) {
            const StoredValue &v = r.values[size_t(pos)];
            // A row with a Null in any key column is neither a duplicate nor recorded, so any
            // number of such rows are written.
            if (v.type == StoredValue::Null)
                return false;
            const QByteArray text = v.type == StoredValue::Integer ? QByteArray::number(v.integer)
                                    : v.type == StoredValue::Real  ? QByteArray::number(v.real, 'g', 17)
                                                                   : v.bytes;
            const QByteArray folded = collationKey(text.constData(), int(text.size()));
            key += QByteArray::number(folded.size()) + ':' + folded;
        }
        if (seen_.contains(key))
            return true;
        seen_.insert(key);
        return false;
    }

    void bind(int at, Kind kind, const StoredValue &v, TableCount &count) {
        switch (kind) {
        // The column is bound Null and its value is left to the rowid bound at ?1.
        case Kind::Counter: // the rowid is the value
            sqlite3_bind_null(insert_, at);
            return;
        // Only an integer 0 or 1 is valid; everything else is counted as mended, Null and Blob
        // included, which both become 0. Integer 7 gives 1 and -3 gives 0. Real 0.5 gives 1 and
        // 0.49 gives 0. Text " 0.7 " is trimmed and gives 1, while "oui" is no number and gives 0.
        case Kind::YesNo: {
            int yes = 0;
            bool valid = false;
            if (v.type == StoredValue::Integer) {
                valid = v.integer == 0 || v.integer == 1;
                yes = v.integer >= 1 ? 1 : 0;
            } else if (v.type == StoredValue::Real) {
                yes = nearestYesNo(v.real);
            } else if (v.type == StoredValue::Text) {
                bool number = false;
                const double d = QByteArray(v.bytes).trimmed().toDouble(&number);
                yes = number ? nearestYesNo(d) : 0;
            }
            if (!valid)
                ++count.mended;
            sqlite3_bind_int(insert_, at, yes);
            return;
        }
        case Kind::Text:
            switch (v.type) {
            case StoredValue::Null:
                sqlite3_bind_null(insert_, at);
                return;
            case StoredValue::Integer:
                sqlite3_bind_int64(insert_, at, v.integer); // stored as text by the column
                return;
            case StoredValue::Real:
                sqlite3_bind_double(insert_, at, v.real);
                return;
            // A Blob's bytes are bound as text; SQLITE_TRANSIENT makes SQLite copy them before the
            // call returns.
            case StoredValue::Text:
            case StoredValue::Blob:
                sqlite3_bind_text(insert_, at, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
                return;
            }
        }
    }

    const TableDef &def_;
    sqlite3_stmt *insert_ = nullptr;
    std::vector<int> key_;
    // Grows by one entry per distinct key over the whole table, for as long as the writer lives.
    QSet<QByteArray> seen_;
};

// Keeps the study numbers given so far from being given again.
bool setSequence(sqlite3 *db, qint64 seq, QString *error) {
    // Update first, then insert when no Etude row exists yet. max keeps the larger value: a stored
    // 40 with 55 found gives 55, and with 30 found it stays 40.
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'Etude'", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, seq);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE && sqlite3_changes(db) == 0) {
        sqlite3_prepare_v2(db, "INSERT INTO sqlite_sequence (name, seq) VALUES ('Etude', ?1)", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, seq);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
    }
    if (rc == SQLITE_DONE)
        return true;
    *error = writeError(db);
    return false;
}

// Objects of the file that our schema does not make, named in French as
// the open of the other programs names them.
QStringList foreignObjects(const std::vector<SchemaEntry> &schema) {
    // Our tables are known through tableNamed and our indexes by the names in indexDefs. Every
    // trigger and view counts as foreign, and names beginning with "sqlite_" in any case are
    // skipped.
    QStringList ours;
    for (const IndexDef &i : indexDefs())
        ours << QLatin1String(i.name);
    QStringList out;
    for (const SchemaEntry &e : schema) {
        if (e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) // SQLite's own
            continue;
        QString what;
        if (e.type == QLatin1String("table") && !tableNamed(e.name))
            what = QStringLiteral("table « %1 »");
        else if (e.type == QLatin1String("index") && !ours.contains(e.name))
            what = QStringLiteral("index « %1 »");
        else if (e.type == QLatin1String("trigger"))
            what = QStringLiteral("déclencheur « %1 »");
        else if (e.type == QLatin1String("view"))
            what = QStringLiteral("vue « %1 »");
        if (!what.isEmpty())
            out << what.arg(e.name);
    }
    return out;
}

// The French names each table is given in the per-table lines of the report.
QString label(Table t) {
    switch (t) {
    case Table::Labo:
        return QStringLiteral("Laboratoires");
    case Table::Passage:
        return QStringLiteral("Visites autorisées");
    case Table::Visite:
        return QStringLiteral("Rendez-vous");
    case Table::Visite_Tmp:
        return QStringLiteral("Rendez-vous annulés");
    case Table::Produit:
        return QStringLiteral("Produits");
    case Table::Etude:
        return QStringLiteral("Études");
    }
    return {};
}

// Groups digits the French way, with a space-like separator between each group of three, as in 12
// 345.
QString number(qint64 n) { return QLocale(QLocale::French).toString(n); }

// "1 ligne perdue", "3 lignes perdues": the noun and adjective agree.
QString counted(qint64 n, const QString &one, const QString &many) { return number(n) + QLatin1Char(' ') + (n > 1 ? many : one); }

} // namespace

// Sums written() per table, so rows set aside as duplicates are left out.
qint64 SalvageResult::rows() const {
    qint64 n = 0;
    for (const TableCount &c : tables)
        n += c.written();
    return n;
}

// A table counts as lost when texts were cut, when rows the file names were not found, or when the
// file neither shows it whole nor tells its former row count.
bool SalvageResult::lostData() const {
    for (const TableCount &c : tables)
        if (c.cut || c.lostAtLeast || (!c.whole && !c.before))
            return true;
    return false;
}

bool keysAreUnique(sqlite3 *db) {
    QStringList keys;
    for (const IndexDef &i : indexDefs())
        if (i.key)
            keys << QLatin1String(i.name);
    sqlite3_stmt *st = nullptr;
    // LIKE ignores ASCII case here. Any key index that is missing, or was created without UNIQUE,
    // makes the answer false.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'index' AND sql LIKE 'CREATE UNIQUE INDEX %'",
                       -1, &st, nullptr);
    QStringList unique;
    while (sqlite3_step(st) == SQLITE_ROW)
        unique << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString &k : keys)
        if (!unique.contains(k))
            return false;
    return true;
}

SalvageResult salvageDatabase(sqlite3 *source, const QString &to, mode_t mode, std::optional<gid_t> group) {
    SalvageResult r;
    const std::unique_ptr<PageReader> reader = PageReader::open(source, &r.error);
    // Without a PageReader nothing is written: ok stays false and the reader's error is kept.
    if (!reader) {
        r.notOurs = true;
        return r;
    }
    // Compared in describeSalvage to report how many pages the file lacks.
    r.pagesStated = reader->header().headerPages;
    r.pagesPresent = reader->pageCount();
    RowRecovery recovery(*reader);
    r.ok = fileops::writeNewDatabase(
        to,
        [&](const QString &scratch, QString *error) {
            sqlite3 *dst = fileops::openRaw(scratch, false, error);
            if (!dst)
                return false;
            // A scratch file: a crash leaves nothing anyone reads.
            bool ok = exec(dst, "PRAGMA journal_mode = OFF", error) && exec(dst, "PRAGMA synchronous = OFF", error) &&
                      exec(dst, "BEGIN", error) && createTables(dst, error);
            // One writer is made per table, in allTables order, so the row's table value picks
            // both its writer and its count. All are made even after a failure so that each
            // statement is still finalized.
            std::vector<std::unique_ptr<TableWriter>> writers;
            for (Table t : allTables) {
                writers.push_back(std::make_unique<TableWriter>(dst, t));
                ok = ok && writers.back()->prepared();
            }
            if (ok) {
                ok = recovery.run([&](const FoundRow &row) {
                    return writers[size_t(row.table)]->write(row, r.tables[size_t(row.table)]);
                });
                // A failed run is reported with the destination connection's last error.
                if (!ok)
                    *error = writeError(dst);
            }
            // The file could be read but holds none of our tables, so the new file is refused and
            // the result says so.
            if (ok && recovery.holdsNoTableOfOurs()) {
                r.notOurs = true;
                *error = QStringLiteral("Le fichier ne contient aucune table de Quorvel.");
                ok = false;
            }
            // Finalizes every insert before the sequence update, the commit and the close;
            // sqlite3_close does not close a connection that still has unfinalized statements.
            writers.clear();
            if (ok && recovery.etudeSequence())
                ok = setSequence(dst, *recovery.etudeSequence(), error);
            // Sorting the rows for the indexes is most of the time left:
            // SQLite's sorter may share it among a few threads.
            ok = ok && exec(dst, "PRAGMA threads = 4", error) && createIndexes(dst, error) &&
                 exec(dst, "COMMIT", error);
            sqlite3_close(dst);
            return ok;
        },
        &r.error, mode, group, true);
    // The findings are copied whether or not the writing succeeded.
    for (Table t : allTables) {
        const TableFindings &f = recovery.findings(t);
        TableCount &c = r.tables[size_t(t)];
        c.whole = f.whole;
        c.before = f.rowsBefore;
        c.lostAtLeast = f.lostAtLeast;
        c.lostAbout = f.lostAbout;
        c.moreMayBeLost = f.moreMayBeLost;
        c.absent = f.absent;
        c.missingColumns = f.missingColumns;
    }
    r.foreign = foreignObjects(recovery.schema());
    for (Table t : allTables)
        for (const QString &c : recovery.findings(t).extraColumns)
            r.foreign << QStringLiteral("colonne « %1 » de la table %2").arg(c, tableName(t));
    return r;
}

QStringList describeSalvage(const SalvageResult &r, bool damaged) {
    qint64 mended = 0, cut = 0, duplicates = 0;
    QStringList duplicatesBy, absent, missingColumns;
    for (Table t : allTables) {
        mended += r[t].mended;
        cut += r[t].cut;
        duplicates += r[t].duplicates;
        if (r[t].duplicates)
            duplicatesBy << label(t) + QLatin1Char(' ') + number(r[t].duplicates);
        if (r[t].absent)
            absent << tableName(t);
        for (const QString &c : r[t].missingColumns)
            missingColumns << QStringLiteral("%1 (table %2)").arg(c, tableName(t));
    }
    QStringList lines;
    // An undamaged file with nothing to name gives no lines, even when values were mended or texts
    // cut.
    if (!damaged && !duplicates && r.foreign.isEmpty() && absent.isEmpty() &&
        missingColumns.isEmpty()) // a file made before the keys, given them: nothing to say
        return lines;
    if (damaged)
        lines << QStringLiteral("La base de données était endommagée. Lignes récupérées :");
    else
        lines << QStringLiteral("La base de données a été reconstruite avec les seules tables de Quorvel.");
    const auto lost = [](qint64 n) { return counted(n, QStringLiteral("perdue"), QStringLiteral("perdues")); };
    // The per-table lines are written only for a damaged file; otherwise the span is empty and the
    // loop does not run.
    for (Table t : damaged ? std::span<const Table>(allTables) : std::span<const Table>()) {
        const TableCount &c = r[t];
        QString line = QStringLiteral("- %1 : %2").arg(label(t), number(c.found));
        // With a known former count of 120 and 117 found, the line reads "- Études : 117 sur 120
        // (3 perdues)". With 40 found and about 5 lost, it reads "40 sur environ 45 (environ 5
        // perdues)".
        if (c.whole || (c.before && *c.before == c.found)) {
            // nothing to add: every row is there
        } else if (c.before) {
            line += QStringLiteral(" sur %1 (%2)").arg(number(*c.before), lost(*c.before - c.found));
        } else if (c.lostAbout && c.moreMayBeLost) {
            line += QStringLiteral(" (environ %1, peut-être davantage)").arg(lost(*c.lostAbout));
        } else if (c.lostAbout) {
            line += QStringLiteral(" sur environ %1 (environ %2)").arg(number(c.found + *c.lostAbout), lost(*c.lostAbout));
        } else if (c.lostAtLeast) {
            line += QStringLiteral(" (nombre de lignes perdues inconnu, au moins %1)").arg(number(c.lostAtLeast));
        } else {
            line += QStringLiteral(" (nombre de lignes perdues inconnu)");
        }
        lines << line;
    }
    // A header counting 200 pages in a file that holds 180 gives "il y manque 20 pages sur 200".
    if (r.pagesStated > r.pagesPresent)
        lines << QStringLiteral("Le fichier est incomplet : il y manque %1 pages sur %2.")
                     .arg(number(r.pagesStated - r.pagesPresent), number(r.pagesStated));
    if (!absent.isEmpty())
        lines << QStringLiteral("Tables absentes du fichier, recréées vides : %1.").arg(absent.join(QStringLiteral(", ")));
    if (!missingColumns.isEmpty())
        lines << QStringLiteral("Colonnes absentes du fichier, laissées vides : %1.")
                     .arg(missingColumns.join(QStringLiteral(", ")));
    if (mended)
        lines << QStringLiteral("Valeurs oui/non autres que 0 et 1 corrigées : %1.").arg(number(mended));
    if (cut)
        lines << QStringLiteral("Lignes dont un texte n'a pu être lu qu'en partie : %1.").arg(number(cut));
    if (duplicates)
        lines << QStringLiteral("Lignes en double écartées (une seule est gardée par clé) : %1 (%2).")
                     .arg(number(duplicates), duplicatesBy.join(QStringLiteral(", ")));
    if (!r.foreign.isEmpty())
        lines << QStringLiteral("Éléments étrangers à Quorvel non repris : %1.").arg(r.foreign.join(QStringLiteral(", ")));
    return lines;
}

} // namespace utile
