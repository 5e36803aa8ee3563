// What the user is told of edits that could not be written: which record,
// why, and for a damaged file the way to repair it.
#include "labo/core/DbFailure.h"

#include <gtest/gtest.h>

using namespace common::db;

// Each case checks the same record and reason twice: first with the default kind, then with the
// kind set to Damaged.
TEST(WriteBackMessage, NamesTheRecordAndTheReason) {
    // Builds a failure whose row has one slot per column of the table. Only the named key columns
    // are filled, at the positions tableDef gives them, so the message finds the record's names
    // where the table keeps them.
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
    // Each case is taken by value, so setting detail and kind changes only this copy and never the
    // const array.
    for (Case c : cases) {
        c.failure.detail = QStringLiteral("La base de données 'Labo.mdb' est en lecture seule : rien n'a pu y être écrit.");
        // With the default kind the message is the sentence about the record, a blank line, then
        // the detail word for word.
        EXPECT_EQ(labo::writeBackMessage(c.failure), c.says + "\n\n" + c.failure.detail);
        c.failure.kind = FailureKind::Damaged;
        // For a damaged file only the ending is pinned down: the repair advice comes last, after
        // whatever precedes it.
        EXPECT_TRUE(labo::writeBackMessage(c.failure).endsWith(repairAdvice()));
    }
}

// Another workstation's change: each field under its name on the window,
// both values on one line each, the password never shown; unasked (the
// session's end), the values this workstation loses.
TEST(WriteBackMessage, AChangeElsewhereNamesEachFieldWithBothValues) {
    WriteBackFailure f;
    f.table = Table::Labo;
    f.row.resize(size_t(tableDef(Table::Labo).columnCount()));
    // Only the first slot, the laboratory key, is set; the question takes the record's name from
    // it.
    f.row[0] = QStringLiteral("ALPHA");
    f.cause = WriteBackFailure::Cause::ChangedElsewhere;
    f.columns = QStringList{"Enfant", "Mdp", "Laboratoire", "Tel"};
    // values are this workstation's edits and stored are the other workstation's. The 70-letter
    // note shows as its first 60 letters and an ellipsis, with its line break and tail dropped,
    // and an empty stored value shows as "(vide)".
    f.values = {true, QStringLiteral("secret"), QString(70, u'a') + QStringLiteral("\nsuite"), QStringLiteral("01")};
    f.stored = {false, QStringLiteral("autre"), QStringLiteral("Notes"), QVariant()};
    EXPECT_EQ(labo::changedElsewhereQuestion(f),
              "La fiche de ALPHA a été modifiée entre-temps sur un autre poste :\n"
              "- Enfant(s) : non sur l'autre poste, oui sur ce poste\n"
              "- Mot de passe : (masqué) sur l'autre poste, (masqué) sur ce poste\n"
              "- Notes : « Notes » sur l'autre poste, « " +
                  QString(60, u'a') +
                  "… » sur ce poste\n"
                  "- Téléphone : (vide) sur l'autre poste, « 01 » sur ce poste\n\n" +
                  overwriteOrReloadChoice());
    // The same failure, now on a Passage row; writeBackMessage does not ask, keeps the stored
    // values and lists each value lost with the stored one in brackets.
    f.columns = QStringList{"Passage"};
    f.table = Table::Passage;
    f.row = {QStringLiteral("ALPHA"), QStringLiteral("MARTIN")};
    f.values = {QStringLiteral("3")};
    f.stored = {QStringLiteral("5")};
    EXPECT_EQ(labo::writeBackMessage(f),
              "Les droits de visite de ALPHA avec MARTIN ont été modifiés entre-temps sur un autre poste : les valeurs "
              "enregistrées sont gardées.\nValeurs de ce poste non enregistrées :\n"
              "- Visites annuelles autorisées : « 3 » (enregistré : « 5 »)");
}
