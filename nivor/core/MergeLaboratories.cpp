// Laboratories and visiting rights: a laboratory the target knows gets only
// its empty card fields filled, an unknown one is added whole; the rights of
// each doctor of "Medecin.ini" follow the source's.
#include "nivor/core/MergeContext.h"

#include "common/db/Collation.h"
#include "common/db/Schema.h"

#include <sqlite3.h>

namespace nivor::detail {

using common::db::Kind;
using common::db::Table;
using common::db::tableDef;

namespace {

constexpr int LaboColumns = 14; // positions 0 to 13

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The rows of a laboratory (?1) with a doctor (?2), found with the
// database's comparison (letter case and trailing blanks ignored): the
// doctors file holds the names as typed. A row of exactly that laboratory
// comes first: in a file made before the keys, "pfizer" may stand beside
// "Pfizer", and neither may take the other's rights. In the doctor's file
// still without the laboratories' key, only such a row is his.
const QByteArray PairRows = " FROM \"Passage\" WHERE \"Labo\" = ?1 AND \"Medecin\" = ?2 ";
const QByteArray AsTyped = "AND trim(\"Labo\", ' ') = trim(?1, ' ') COLLATE BINARY ";
const QByteArray ExactFirst = "ORDER BY trim(\"Labo\", ' ') <> trim(?1, ' ') COLLATE BINARY, rowid";

// The rights of one laboratory with each doctor.
class Rights {
public:
    Rights(Merge &m, bool keyed)
        : m_(m),
          source_(m, m.source, "SELECT " + columns(Table::Passage, 0, 5) + PairRows + ExactFirst,
                  "lecture de Passage (source)"),
          target_(m, m.target, "SELECT rowid, \"Etude_encours\"" + PairRows + (keyed ? "" : AsTyped) + ExactFirst,
                  "lecture de Passage (cible)"),
          update_(m, m.target,
                  "UPDATE \"Passage\" SET (" + columns(Table::Passage, 0, 5) + ") = (" + parameters(6) +
                      ") WHERE rowid = ?7",
                  "écriture dans Passage"),
          add_(m, m.target,
               "INSERT INTO \"Passage\" (" + columns(Table::Passage, 0, 5) + ") VALUES (" + parameters(6) + ")",
               "ajout dans Passage") {}

    // For each doctor the source has a row for, the target's row of the
    // pair takes the source's values; a laboratory just added gets the rows
    // it lacks, a known one gets none. `laboratory` finds the source's rows,
    // `targetLaboratory` the target's.
    void take(std::string_view laboratory, std::string_view targetLaboratory, bool added) {
        for (const std::string &doctor : m_.doctors) {
            if (!findSource(laboratory, doctor))
                continue;
            target_.bind(1, targetLaboratory);
            target_.bind(2, doctor);
            Statement *write = nullptr;
            if (target_.next()) {
                // A study in progress ticked on the doctor's workstation stays
                // ticked: the secretary's workstation keeps no studies.
                values(update_, source_.integer(5) != 0 || target_.integer(1) != 0);
                update_.bindInt(7, target_.integer(0));
                target_.reset();
                write = &update_;
            } else if (added) {
                values(add_, source_.integer(5) != 0);
                write = &add_;
            }
            if (write && write->write() != Statement::Written::Yes)
                m_.skip([&] { return describe(Table::Passage, source_); });
            source_.reset();
        }
    }

    // A laboratory that could not be added: its own rights are not taken
    // either.
    void refuse(std::string_view laboratory) {
        for (const std::string &doctor : m_.doctors) {
            if (findSource(laboratory, doctor) && trimmed(source_.text(0)) == trimmed(laboratory))
                m_.skip([&] { return describe(Table::Passage, source_); });
            source_.reset();
        }
    }

private:
    bool findSource(std::string_view laboratory, std::string_view doctor) {
        source_.bind(1, laboratory);
        source_.bind(2, doctor);
        return source_.next(); // the first row of the pair, if any
    }

    // The six values of the source's row, the laboratory in the doctor's
    // spelling; Null texts become empty texts.
    void values(Statement &st, bool study) {
        m_.labos.bind(st, 1, source_, 0);
        st.bind(2, source_.value(1));
        for (int p : {2, 4}) {
            if (source_.isNull(p))
                st.bind(p + 1, std::string_view());
            else
                st.bind(p + 1, source_.value(p));
        }
        st.bind(4, source_.value(3));
        st.bindInt(6, study ? 1 : 0);
    }

    Merge &m_;
    Statement source_, target_, update_, add_;
};

// Whether the doctor's laboratories have their key: a file whose rows
// repeat it is still without it.
bool laboratoriesKeyed(Merge &m) {
    for (const common::db::IndexDef &index : common::db::indexDefs())
        if (index.key && index.table == Table::Labo) {
            Statement st(m, m.target, "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND sql = ?1",
                         "lecture de Labo (cible)");
            st.bind(1, common::db::indexStatement(index).toStdString());
            return st.next();
        }
    return false;
}

} // namespace

void TargetLabos::add(std::string_view spelling, long long rowid) {
    const std::string key(trimmed(spelling));
    const Labo labo{rowid, key, std::string(spelling)};
    exact_.try_emplace(key, labo);
    if (keyed_)
        folded_.try_emplace(foldedKey(key), labo);
}

const TargetLabos::Labo *TargetLabos::find(std::string_view name) const {
    const std::string key(trimmed(name));
    if (const auto it = exact_.find(key); it != exact_.end())
        return &it->second;
    if (!keyed_)
        return nullptr;
    const auto it = folded_.find(foldedKey(key));
    return it != folded_.end() ? &it->second : nullptr;
}

const std::string *TargetLabos::spellingOf(const Statement &row, int column) const {
    if (!keyed_ || row.isNull(column))
        return nullptr;
    const Labo *labo = find(row.text(column));
    return labo ? &labo->spelling : nullptr;
}

void TargetLabos::bind(Statement &write, int index, const Statement &row, int column) const {
    if (const std::string *spelling = spellingOf(row, column))
        write.bind(index, *spelling);
    else
        write.bind(index, row.value(column));
}

std::string TargetLabos::foldedKey(std::string_view s) {
    const QByteArray k = common::db::collationKey(s.data(), int(s.size()));
    return std::string(k.constData(), size_t(k.size()));
}

void mergeLaboratories(Merge &m) {
    m.ask("lecture de Labo (cible)");
    const bool keyed = laboratoriesKeyed(m);
    TargetLabos &targetLaboratories = m.labos = TargetLabos(keyed);
    {
        Statement st(m, m.target, "SELECT rowid, \"Labo\" FROM \"Labo\" ORDER BY rowid", "lecture de Labo (cible)");
        while (st.next())
            targetLaboratories.add(st.text(1), st.integer(0));
    }

    const QByteArray cards = columns(Table::Labo, 1, LaboColumns - 1);
    Statement card(m, m.target, "SELECT " + cards + " FROM \"Labo\" WHERE rowid = ?1", "lecture de Labo (cible)");
    Statement fill(m, m.target,
                   "UPDATE \"Labo\" SET (" + cards + ") = (" + parameters(LaboColumns - 1) + ") WHERE rowid = ?" +
                       QByteArray::number(LaboColumns),
                   "écriture dans Labo");
    Statement add(m, m.target,
                  "INSERT INTO \"Labo\" (" + columns(Table::Labo, 0, LaboColumns - 1) + ") VALUES (" +
                      parameters(LaboColumns) + ")",
                  "ajout dans Labo");
    Rights rights(m, keyed);
    const auto &def = tableDef(Table::Labo);

    m.ask("lecture de Labo (source)");
    Statement source(m, m.source,
                     "SELECT " + columns(Table::Labo, 0, LaboColumns - 1) + " FROM \"Labo\" ORDER BY rowid",
                     "lecture de Labo (source)");
    while (source.next()) {
        const std::string name(trimmed(source.text(0)));
        // A Null name has no rights and repeats no key: always new.
        const TargetLabos::Labo *known = source.isNull(0) ? nullptr : targetLaboratories.find(name);
        if (known) {
            // Only the empty text fields take the source's value; the yes/no
            // fields always do.
            card.bindInt(1, known->rowid);
            if (card.next()) {
                for (int p = 1; p < LaboColumns; ++p) {
                    const int c = p - 1;
                    const bool empty = card.isNull(c) || card.text(c).empty();
                    fill.bind(p, def.kind(p) == Kind::YesNo || empty ? source.value(p) : card.value(c));
                }
                fill.bindInt(LaboColumns, known->rowid);
                card.reset();
                if (fill.write() != Statement::Written::Yes)
                    m.skip([&] { return describe(Table::Labo, source); });
            }
            rights.take(name, known->name, false);
        } else {
            for (int p = 0; p < LaboColumns; ++p)
                add.bind(p + 1, source.value(p));
            if (add.write() != Statement::Written::Yes) {
                m.skip([&] { return describe(Table::Labo, source); });
                if (!source.isNull(0))
                    rights.refuse(source.text(0));
            } else if (!source.isNull(0)) {
                // Known from now on: a second row of it in a source made
                // before the keys fills what the first left empty.
                targetLaboratories.add(source.text(0), sqlite3_last_insert_rowid(m.target));
                rights.take(source.text(0), name, true);
            }
        }
        m.show(+1);
    }
}

} // namespace nivor::detail
