// What the user is told of edits that could not be written: which record,
// why, and for a damaged file the way to repair it.
#include "labo/core/DbFailure.h"

#include <gtest/gtest.h>

using namespace common::db;

TEST(WriteBackMessage, NamesTheRecordAndTheReason) {
    const auto row = [](Table t, std::initializer_list<std::pair<const char *, QString>> values) {
        WriteBackFailure f;
        f.table = t;
        f.row.resize(size_t(tableDef(t).columnCount()));
        for (const auto &[column, value] : values)
            f.row[size_t(tableDef(t).position(column))] = value;
        return f;
    };
    struct Case {
        WriteBackFailure failure;
        QString says;
    };
    const Case cases[] = {
        {row(Table::Labo, {{"Labo", "ALPHA"}}), "La fiche de ALPHA n'a pas pu être enregistrée."},
        {row(Table::Passage, {{"Labo", "ALPHA"}, {"Medecin", "MARTIN"}}),
         "Les droits de visite de ALPHA avec MARTIN n'ont pas pu être enregistrés."},
        {row(Table::Produit, {{"Labo", "ALPHA"}, {"Produit", "DOLIPRANE"}}),
         "Le commentaire du produit DOLIPRANE de ALPHA n'a pas pu être enregistré."},
    };
    for (Case c : cases) {
        c.failure.detail = QStringLiteral("La base de données 'Labo.mdb' est en lecture seule : rien n'a pu y être écrit.");
        EXPECT_EQ(labo::writeBackMessage(c.failure), c.says + "\n\n" + c.failure.detail);
        c.failure.kind = FailureKind::Damaged;
        EXPECT_TRUE(labo::writeBackMessage(c.failure).endsWith(repairAdvice()));
    }
}
