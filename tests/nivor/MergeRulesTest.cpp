// The merge rules, one small pair of databases per rule.
#include "tests/nivor/NivorFixture.h"
#include "nivor/core/Merge.h"

#include <gtest/gtest.h>
#include <optional>

using nivor::mergeDatabases;

namespace {

// One query on the merged target and the rows it must give, in order. Each row is its columns
// joined by '|', with NULL written out and an empty text left empty.
struct Check {
    const char *sql;
    QStringList rows;
};

// One merge rule. prepare runs the doctor's statements into "Copie de Labo.mdb" and the
// secretary's into "Labo.mdb", and writes the doctors file only when doctors holds a list.
struct Case {
    const char *name;
    QStringList doctor;    // the doctor's database (the target)
    QStringList secretary; // the secretary's data (the source)
    std::optional<QStringList> doctors; // "Medecin.ini"; none when missing
    std::vector<Check> checks;           // on the merged target
};

// The doctors file of most cases. Rows of a doctor it lacks, such as LEROY's, are not taken.
const QStringList dupont{QStringLiteral("DUPONT")};

// A laboratory the doctor holds as "PFIZER", the secretary as "pfizer": her
// rows of it, and her cancellation of his appointment of the 12th.
const QStringList pfizerSecretary{
    "INSERT INTO Labo (Labo, Adresse) VALUES ('pfizer', 'rue S')",
    "INSERT INTO Passage VALUES ('pfizer', 'DUPONT', '0', 1, '', 0)",
    "INSERT INTO Visite VALUES ('DUPONT', 'pfizer', '20', '03', '2025', NULL, NULL)",
    "INSERT INTO Visite_Tmp VALUES ('DUPONT', 'pfizer', '12', '03', '2025', NULL)",
    "INSERT INTO Produit VALUES ('pfizer', 'ADVIL', NULL)",
    "INSERT INTO Etude (Labo, Medecin, NomEtude, DateDebut, DateFin) VALUES "
    "('pfizer', 'DUPONT', 'E1', '01/2025', '01/06/2025')"};
// His PFIZER rights and his appointment of the 12th, which her Visite_Tmp row of the 12th cancels.
const QStringList pfizerDoctor{"INSERT INTO Passage VALUES ('PFIZER', 'DUPONT', '6', 0, '', 0)",
                               "INSERT INTO Visite VALUES ('DUPONT', 'PFIZER', '12', '03', '2025', NULL, NULL)"};

// How each table names the laboratories, in table order.
std::vector<Check> laboratoryNames(QStringList labo, QStringList passage, QStringList visite, QStringList cancelled,
                                   QStringList produit, QStringList etude) {
    // Six checks, one per table in argument order (Labo, Passage, Visite, Visite_Tmp, Produit,
    // Etude). Each reads the laboratory name beside one other column, in row order, so a test sees
    // how each table names the laboratory.
    return {{"SELECT Labo, Adresse FROM Labo ORDER BY rowid", labo},
            {"SELECT Labo, Passage FROM Passage ORDER BY rowid", passage},
            {"SELECT Labo, Jour FROM Visite ORDER BY rowid", visite},
            {"SELECT Labo, Jour FROM Visite_Tmp ORDER BY rowid", cancelled},
            {"SELECT Labo, Produit FROM Produit ORDER BY rowid", produit},
            {"SELECT Labo, NomEtude FROM Etude ORDER BY rowid", etude}};
}

// In the first case, both 'ALPHA  ' and 'alpha' match the doctor's ALPHA: his NULL Nom takes 'Zoé'
// from the first, his NULL Tel takes '06' from the second, and the new ' DELTA ' is added as
// typed. In the second case, 'Bob' and 'rue A' stay, the empty Tel takes '01 02', the blank Photo
// counts as filled, and Enfant and Marie become the source's 0 and 1. In the studies case, the
// target keeps its number 7 and the new studies go on as 8 and 9.
const Case cases[] = {
    {"laboratories known by their name without outer blanks, or in other letter case",
     {"INSERT INTO Labo (Labo, Nom, Tel) VALUES ('ALPHA', NULL, NULL), ('BETA', 'Bob', NULL)"},
     {"INSERT INTO Labo (Labo, Nom, Tel) VALUES ('ALPHA  ', 'Zoé', NULL), ('alpha', 'Léa', '06'), "
      "(' DELTA ', 'Max', NULL)"},
     dupont,
     {{"SELECT Labo, Nom, Tel FROM Labo ORDER BY rowid", {"ALPHA|Zoé|06", "BETA|Bob|NULL", " DELTA |Max|NULL"}}}},
    {"a known laboratory gets only its empty text fields; yes/no fields follow the source",
     {"INSERT INTO Labo (Labo, Nom, Tel, TelP, Adresse, Photo, Enfant, Marie, Budget) VALUES "
      "('ALPHA', 'Bob', '', NULL, 'rue A', ' ', 1, 0, '500')"},
     {"INSERT INTO Labo (Labo, Nom, Tel, TelP, Adresse, Photo, Enfant, Marie, Budget) VALUES "
      "('ALPHA', 'Zoé', '01 02', NULL, 'rue B', '/p.jpg', 0, 1, '900')"},
     dupont,
     {{"SELECT Nom, Tel, TelP, Adresse, Photo, Enfant, Marie, Budget FROM Labo",
       {"Bob|01 02|NULL|rue A| |0|1|500"}}}},
    {"the same new laboratory twice in the source is added once, the second filling what the first left empty",
     {},
     {"INSERT INTO Labo (Labo, Nom, Tel) VALUES ('GAMMA', 'a', NULL), ('gamma ', 'b', '06')"},
     std::nullopt,
     {{"SELECT Labo, Nom, Tel FROM Labo ORDER BY rowid", {"GAMMA|a|06"}}}},
    {"a laboratory the doctor holds in other letter case is his: its empty fields filled, its rights taken",
     {"INSERT INTO Labo (Labo, Adresse) VALUES ('PFIZER', NULL)",
      "INSERT INTO Passage VALUES ('PFIZER', 'DUPONT', '6', 0, '', 0)"},
     {"INSERT INTO Labo (Labo, Adresse) VALUES ('pfizer', 'rue S')",
      "INSERT INTO Passage VALUES ('pfizer', 'DUPONT', '0', 1, '', 0), ('pfizer', 'MARTIN', '2', 0, '', 0)"},
     QStringList{"DUPONT", "MARTIN"},
     {{"SELECT Labo, Adresse FROM Labo", {"PFIZER|rue S"}},
      {"SELECT Medecin, Passage, Abs FROM Passage", {"DUPONT|0|1"}}}},
    {"a laboratory the doctor holds in other letter case is named as he does in every row taken for it; her "
     "cancellation deletes his appointment",
     QStringList{"INSERT INTO Labo (Labo) VALUES ('PFIZER')"} + pfizerDoctor,
     pfizerSecretary,
     dupont,
     laboratoryNames({"PFIZER|rue S"}, {"PFIZER|0"}, {"PFIZER|20"}, {"PFIZER|12"}, {"PFIZER|ADVIL"},
                     {"PFIZER|E1"})},
    {"in the doctor's file still without the laboratories' key, a laboratory in other letter case is another, "
     "as typed",
     QStringList{"INSERT INTO Labo (Labo) VALUES ('PFIZER'), ('BETA'), ('BETA ')",
                 "INSERT INTO Passage VALUES ('BETA', 'DUPONT', '1', 0, '', 0), ('BETA ', 'DUPONT', '1', 0, '', 0)"} +
         pfizerDoctor,
     pfizerSecretary,
     dupont,
     laboratoryNames({"PFIZER|NULL", "BETA|NULL", "BETA |NULL", "pfizer|rue S"},
                     {"BETA|1", "BETA |1", "PFIZER|6", "pfizer|0"}, {"PFIZER|12", "pfizer|20"}, {"pfizer|12"},
                     {"pfizer|ADVIL"}, {"pfizer|E1"})},
    {"in a file made before the keys, each of two laboratories differing in letter case keeps its own rights",
     {"INSERT INTO Labo (Labo) VALUES ('Pfizer'), ('pfizer')",
      "INSERT INTO Passage VALUES ('Pfizer', 'DUPONT', '6', 0, '', 0), ('pfizer', 'DUPONT', '1', 0, '', 0)"},
     {"INSERT INTO Labo (Labo) VALUES ('pfizer'), ('Pfizer')",
      "INSERT INTO Passage VALUES ('pfizer', 'DUPONT', '0', 0, '', 0), ('Pfizer', 'DUPONT', '5', 0, '', 0)"},
     dupont,
     {{"SELECT * FROM Passage ORDER BY rowid", {"Pfizer|DUPONT|5|0||0", "pfizer|DUPONT|0|0||0"}}}},
    {"visiting rights: overwritten for a known laboratory, added for a new one, never for a pair or doctor "
     "the target or the doctors file lacks",
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA')",
      "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 0), ('ALPHA', 'MARTIN', '3', 1, '01/02/2024', 0)"},
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA'), ('GAMMA')",
      "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '0', 1, '05/05/2025', 0), ('ALPHA', 'DURAND', '2', 0, '', 0), "
      "('GAMMA', 'DUPONT', NULL, 0, NULL, 0), ('GAMMA', 'LEROY', '5', 0, '', 0)"},
     QStringList{"DUPONT", "MARTIN", "DURAND"},
     {{"SELECT * FROM Passage ORDER BY rowid",
       {"ALPHA|DUPONT|0|1|05/05/2025|0", "ALPHA|MARTIN|3|1|01/02/2024|0", "GAMMA|DUPONT||0||0"}}}},
    {"a doctor typed in lower case with a trailing blank still finds his rows; the laboratory is named as the doctor "
     "does",
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA')", "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 0)"},
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA'), ('GAMMA')",
      "INSERT INTO Passage VALUES ('alpha', 'DUPONT', '2', 0, '', 0), ('GAMMA', 'Dupont', '1', 0, '', 0)"},
     QStringList{"dupont "},
     {{"SELECT * FROM Passage ORDER BY rowid", {"ALPHA|DUPONT|2|0||0", "GAMMA|Dupont|1|0||0"}}}},
    {"no doctors file: laboratories merged, no visiting right touched",
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA')", "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 0)"},
     {"INSERT INTO Labo (Labo, Nom) VALUES ('ALPHA', 'Zoé'), ('GAMMA', NULL)",
      "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '2', 0, '', 0), ('GAMMA', 'DUPONT', '1', 0, '', 0)"},
     std::nullopt,
     {{"SELECT Labo, Nom FROM Labo ORDER BY rowid", {"ALPHA|Zoé", "GAMMA|NULL"}},
      {"SELECT * FROM Passage", {"ALPHA|DUPONT|6|0||0"}}}},
    {"an empty doctors file and an empty line touch no visiting right",
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA')", "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 0)"},
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA')", "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '2', 0, '', 0)"},
     QStringList{""},
     {{"SELECT * FROM Passage", {"ALPHA|DUPONT|6|0||0"}}}},
    {"a study in progress ticked by the doctor stays ticked",
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA'), ('BETA')",
      "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 1), ('BETA', 'DUPONT', '6', 0, '', 0)"},
     {"INSERT INTO Labo (Labo) VALUES ('ALPHA'), ('BETA')",
      "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 0), ('BETA', 'DUPONT', '6', 0, '', 1)"},
     dupont,
     {{"SELECT Labo, Etude_encours FROM Passage ORDER BY rowid", {"ALPHA|1", "BETA|1"}}}},
    {"appointments: a known one, in any letter case, or twice in the source, is left as the doctor has it; other texts "
     "are others",
     {"INSERT INTO Visite VALUES ('DUPONT', 'ALPHA', '10', '03', '2025', 'DOC\n', '09h00'), "
      "('DRA', 'BLABO', '03', '04', '2025', NULL, NULL)"},
     {"INSERT INTO Visite VALUES ('DUPONT', 'ALPHA', '10', '03', '2025', 'SEC\n', '10h00'), "
      "('dupont', 'ALPHA', '10', '03', '2025', NULL, NULL), ('DRAB', 'LABO', '03', '04', '2025', NULL, '11h00'), "
      "('DUPONT', 'GAMMA', '11', '03', '2025', 'X\n', NULL), ('DUPONT', 'GAMMA', '11', '03', '2025', 'Y\n', NULL)"},
     dupont,
     {{"SELECT * FROM Visite ORDER BY rowid",
       {"DUPONT|ALPHA|10|03|2025|DOC\n|09h00", "DRA|BLABO|03|04|2025|NULL|NULL", "DRAB|LABO|03|04|2025|NULL|11h00",
        "DUPONT|GAMMA|11|03|2025|X\n|NULL"}}}},
    {"cancellations: deleted unless booked again at the source, by their exact texts (the doctor's file, made before "
     "the keys, repeats one); copied once, without the products",
     {"INSERT INTO Visite VALUES ('DUPONT', 'BETA', '12', '03', '2025', NULL, NULL), "
      "('DUPONT', 'BETA', '13', '03', '2025', NULL, NULL), ('DUPONT', 'BETA', '14', '03', '2025', 'garde\n', NULL), "
      "('dupont', 'BETA', '12', '03', '2025', NULL, NULL)",
      "INSERT INTO Visite_Tmp VALUES ('MARTIN', 'ALPHA', '01', '01', '2025', NULL)"},
     {"INSERT INTO Visite VALUES ('DUPONT', 'BETA', '14', '03', '2025', NULL, NULL)",
      "INSERT INTO Visite_Tmp VALUES ('MARTIN', 'ALPHA', '01', '01', '2025', NULL), "
      "('DUPONT', 'BETA', '12', '03', '2025', 'P\n'), ('DUPONT', 'BETA', '14', '03', '2025', NULL)"},
     dupont,
     {{"SELECT Jour, Medecin, ProduitsPresentes FROM Visite ORDER BY rowid",
       {"13|DUPONT|NULL", "14|DUPONT|garde\n", "12|dupont|NULL"}},
      {"SELECT * FROM Visite_Tmp ORDER BY rowid",
       {"MARTIN|ALPHA|01|01|2025|NULL", "DUPONT|BETA|12|03|2025|NULL", "DUPONT|BETA|14|03|2025|NULL"}}}},
    {"products: a known one, in any letter case, or twice in the source, keeps the doctor's comment",
     {"INSERT INTO Produit VALUES ('ALPHA', 'DOLIPRANE', 'doc')"},
     {"INSERT INTO Produit VALUES ('ALPHA', 'DOLIPRANE', 'sec'), ('ALPHA', 'doliprane', NULL), "
      "('BETA', 'X', '1'), ('BETA', 'X', '2')"},
     dupont,
     {{"SELECT * FROM Produit ORDER BY rowid", {"ALPHA|DOLIPRANE|doc", "BETA|X|1"}}}},
    {"studies: appended with a new number unless the target has them already",
     {"INSERT INTO Etude VALUES (7, 'ALPHA', 'DUPONT', 'E1', '01/2025', '01/06/2025', 'doc')"},
     {"INSERT INTO Etude VALUES (1, 'ALPHA', 'DUPONT', 'E1', '01/2025', '01/06/2025', 'sec'), "
      "(2, 'ALPHA', 'DUPONT', 'E1', '01/2025', '01/07/2025', NULL), (3, 'GAMMA', 'DUPONT', 'E2', '02/2025', "
      "'01/09/2025', 'x')"},
     dupont,
     {{"SELECT * FROM Etude ORDER BY rowid",
       {"7|ALPHA|DUPONT|E1|01/2025|01/06/2025|doc", "8|ALPHA|DUPONT|E1|01/2025|01/07/2025|NULL",
        "9|GAMMA|DUPONT|E2|02/2025|01/09/2025|x"}}}},
    {"names with apostrophes and accents are texts like others",
     {"INSERT INTO Labo (Labo) VALUES ('L''ÉTOILE')", "INSERT INTO Passage VALUES ('L''ÉTOILE', 'N''DIAYE', '1', 0, '', 0)"},
     {"INSERT INTO Labo (Labo, Nom) VALUES ('L''ÉTOILE', 'Zoé')",
      "INSERT INTO Passage VALUES ('l''étoile', 'n''diaye', '3', 0, '', 0)"},
     QStringList{"n'Diaye"},
     {{"SELECT Labo, Nom FROM Labo", {"L'ÉTOILE|Zoé"}}, {"SELECT * FROM Passage", {"L'ÉTOILE|n'diaye|3|0||0"}}}},
};

// With no doctors list, nothing is written, so the merge finds no doctors file.
void prepare(const Practice &p, const Case &c) {
    p.database(QStringLiteral("Copie de Labo.mdb"), c.doctor);
    p.database(QStringLiteral("Labo.mdb"), c.secretary);
    if (c.doctors)
        p.doctors(*c.doctors);
}

} // namespace

// Each case runs in its own practice. The merge must commit with no row skipped and meet every
// check. A second merge of the same source must leave the target as the first left it. The source
// must still read as a practice freshly built from the same statements.
TEST(MergeRules, EachRuleOnItsOwnPairOfDatabases) {
    for (const Case &c : cases) {
        // Every failure below is labelled with the case's name.
        SCOPED_TRACE(c.name);
        Practice p;
        prepare(p, c);
        nivor::NoProgress progress;
        // A merge that does not commit stops the case and shows its error. Skipped rows are shown
        // through the notTaken list.
        const auto r = mergeDatabases(p.folder, progress);
        ASSERT_TRUE(r.committed) << r.error.toStdString();
        EXPECT_EQ(r.skipped, 0) << r.notTaken.join('\n').toStdString();
        // Each query runs on the target, the doctor's database, never on the source.
        for (const Check &check : c.checks)
            EXPECT_EQ(p.rows(QStringLiteral("Copie de Labo.mdb"), QString::fromUtf8(check.sql)), check.rows)
                << check.sql;
        // The same copy merged again changes nothing.
        const QStringList merged = p.dump(QStringLiteral("Copie de Labo.mdb"));
        // The second merge starts from the merged target and the same source. It is compared with
        // the first by the full dump of the target.
        const auto again = mergeDatabases(p.folder, progress);
        ASSERT_TRUE(again.committed) << again.error.toStdString();
        EXPECT_EQ(again.skipped, 0) << again.notTaken.join('\n').toStdString();
        EXPECT_EQ(p.dump(QStringLiteral("Copie de Labo.mdb")), merged);
        // The source is only read.
        Practice fresh;
        // A second practice given only the secretary's statements gives the dump that the source
        // must still match after both merges.
        fresh.database(QStringLiteral("Labo.mdb"), c.secretary);
        EXPECT_EQ(p.dump(QStringLiteral("Labo.mdb")), fresh.dump(QStringLiteral("Labo.mdb")));
    }
}

// The small practice merged twice. The first merge commits with nothing skipped, and the second
// leaves the target's dump as the first left it.
TEST(MergeRules, TheSameUpdateTwiceChangesNothingTheSecondTime) {
    Practice p;
    writeSmallPractice(p);
    nivor::NoProgress progress;
    const auto first = mergeDatabases(p.folder, progress);
    ASSERT_TRUE(first.committed);
    EXPECT_EQ(first.skipped, 0); // "alpha", "dupont" and "doliprane": the doctor has them in upper case
    // The target after one merge, the reference the second merge must match.
    const QStringList once = p.dump(QStringLiteral("Copie de Labo.mdb"));
    const auto second = mergeDatabases(p.folder, progress);
    ASSERT_TRUE(second.committed);
    EXPECT_EQ(second.skipped, 0);
    EXPECT_EQ(p.dump(QStringLiteral("Copie de Labo.mdb")), once);
    // The doctor's own rights of "ALPHA" are the secretary's "ALPHA " rights, not her "alpha" ones.
    EXPECT_EQ(p.rows(QStringLiteral("Copie de Labo.mdb"), "SELECT Labo, Passage FROM Passage WHERE Medecin = 'DUPONT'"),
              (QStringList{"ALPHA|0", "BETA|1", "GAMMA|2"}));
}

// Twelve new laboratories, three of the doctor's appointments with the secretary's cancellation of
// each, and one product. Every phase of the merge thus has something to report.
TEST(MergeRules, PhasesAndCountsAsTheWindowShowsThem) {
    Practice p;
    QStringList laboratories, visits, cancelled;
    // 'LABO 1' to 'LABO 12', each a one-value row for the Labo column.
    for (int i = 1; i <= 12; ++i)
        laboratories << QStringLiteral("('LABO %1')").arg(i);
    // Days '01' to '03' of February 2025, each booked at the doctor's and cancelled at the
    // secretary's. The cancellation rows lack the appointment's last column, as Visite_Tmp has one
    // column fewer than Visite.
    for (int d = 1; d <= 3; ++d) {
        visits << QStringLiteral("('DUPONT', 'ALPHA', '0%1', '02', '2025', NULL, NULL)").arg(d);
        cancelled << QStringLiteral("('DUPONT', 'ALPHA', '0%1', '02', '2025', NULL)").arg(d);
    }
    p.database(QStringLiteral("Copie de Labo.mdb"), {"INSERT INTO Visite VALUES " + visits.join(", ")});
    p.database(QStringLiteral("Labo.mdb"), {"INSERT INTO Labo (Labo) VALUES " + laboratories.join(", "),
                                            "INSERT INTO Visite_Tmp VALUES " + cancelled.join(", "),
                                            "INSERT INTO Produit VALUES ('LABO 1', 'P', NULL)"});
    // Keeps, in order, every message and count the merge reports.
    RecordingProgress progress;
    ASSERT_TRUE(mergeDatabases(p.folder, progress).committed);
    // Six phase messages. Laboratories and appointments are each announced and then finished, then
    // the rest of the update and the products are announced, with no closing message for either.
    EXPECT_EQ(progress.messages,
              (QStringList{"Mise à jour des labos, patientez ...", "Mise à jour des labos terminée",
                           "Mise à jour des rendez-vous, patientez ...", "Mise à jour des rendez-vous terminée",
                           "Poursuite de la mise à jour, patientez...",
                           "Mise à jour des produits enregistrés, patientez ..."}));
    // Counts are texts. A number not below zero gets a leading blank, as ' %1' builds ' 1' to '
    // 12', one per new laboratory, while a negative one starts with its minus sign.
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral(" %1").arg(i);
    // After an empty count, the counts run -1, -2, -3 and back up through -2, -1 and ' 0' to ' 1',
    // exactly these texts in this order.
    expected << "" << "-1" << "-2" << "-3" << "-2" << "-1" << " 0" << " 1";
    EXPECT_EQ(progress.counts, expected);
    // Each of the three cancellations deleted its appointment, so Visite ends empty.
    EXPECT_EQ(p.rows(QStringLiteral("Copie de Labo.mdb"), "SELECT count(*) FROM Visite"), QStringList{"0"});
}
