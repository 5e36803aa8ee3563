// A run of the update program without its window: start checks, end steps,
// messages, recovery after a failure and the start of the main program.
#include "tests/nivor/NivorFixture.h"
#include "nivor/core/UpdateRun.h"
#include "common/db/Collation.h"
#include "common/db/Schema.h"
#include "common/update/FolderSteps.h"
#include "common/update/RepairAdvice.h"

#include "platform/fake/FakeServices.h"
#include "tests/support/KeylessDatabase.h"
#include "tests/support/KilledWrite.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using common::update::Fault;
using nivor::UpdateRun;
using platform::FakePrompts;
using platform::MsgKind;

namespace {

const QString Labo = QStringLiteral("Labo.mdb");
const QString Copie = QStringLiteral("Copie de Labo.mdb");
const QString Ancien = QStringLiteral("Ancien1_Labo.mdb");
const QString Tmp = QStringLiteral("Tmp_Labo.mdb");

struct Session {
    Practice p;
    platform::FakeServices services{QStringLiteral("Mise à jour")};
    RecordingProgress progress;

    UpdateRun::Next go(const common::update::Gate &gate = {}) {
        UpdateRun run(p.folder, services.prompts, services.launcher, gate);
        const UpdateRun::Next next = run.load();
        if (next == UpdateRun::Next::Merge) {
            run.run(progress);
            run.closing();
        }
        return next;
    }
    bool laboStarted() const { return services.launcher.started == QStringList{p.folder.mainProgram()}; }
    bool exists(const QString &name) const { return QFileInfo::exists(p.file(name)); }
    bool parked() const {
        return !QFileInfo::exists(p.folder.updateProgram()) && QFileInfo::exists(p.folder.parkedUpdateProgram());
    }
};

void exec(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Breaks every page after the first: the schema still reads, the rows do not.
void damage(const QString &path) {
    QByteArray bytes = readBytes(path);
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    for (qsizetype at = pageSize; at < bytes.size(); at += pageSize)
        bytes[at] = char(0x7F);
    writeBytes(path, bytes);
}

// A copy made before some tables: our schema without them, nor SQLite's
// table of counters, which came with the studies' counter; holding the rows
// of the statements on the other tables.
void olderCopy(const QString &path, const QStringList &lacking, const QStringList &rows) {
    QFile::remove(path);
    const auto onLacking = [&](const QString &statement) {
        for (const QString &t : lacking)
            if (statement.contains(QLatin1Char('"') + t + QLatin1Char('"')) ||
                statement.startsWith(QStringLiteral("INSERT INTO %1 ").arg(t)))
                return true;
        return false;
    };
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    common::db::registerCollation(db);
    QStringList sql = common::db::tableStatements() + common::db::keylessIndexStatements() + rows;
    sql.removeIf(onLacking);
    sql << QStringLiteral("PRAGMA application_id = %1").arg(common::db::ApplicationId)
        << QStringLiteral("PRAGMA user_version = %1").arg(common::db::KeylessSchemaVersion);
    for (const QString &s : sql)
        EXPECT_EQ(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << s.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST(Run, WithoutTheDoctorsDatabaseOnlyTheMainProgramStarts) {
    Session r;
    r.p.database(Labo, secretarySql());
    r.p.placeUpdateProgram();
    const QByteArray before = readBytes(r.p.file(Labo));
    EXPECT_EQ(r.go(), UpdateRun::Next::Quit);
    ASSERT_EQ(r.services.prompts.shown.size(), 2u);
    EXPECT_EQ(r.services.prompts.texts(),
              (QStringList{"Le fichier source nécessaire pour la mise à jour  ('Copie de Labo.mdb')  est absent du "
                           "dossier de Quorvel !",
                           "Le programme va s'arrêter.\n\nBien relire l'aide de Quorvel pour ce programme."}));
    for (const auto &s : r.services.prompts.shown) {
        EXPECT_EQ(s.kind, MsgKind::Information);
        EXPECT_EQ(s.title, QStringLiteral("Mise à jour"));
    }
    EXPECT_TRUE(r.laboStarted());
    EXPECT_EQ(readBytes(r.p.file(Labo)), before);
    EXPECT_EQ(r.p.dump(Ancien), r.p.dump(Labo)); // the safety copy, fresh
    EXPECT_FALSE(r.exists(Copie));
}

// The three files without the update command's mark: a folder laid out by
// hand (the user's own "Labo.mdb" restored beside the shipped empty copy).
// Nothing is merged, copied or moved; the main program starts.
TEST(Run, WithoutTheUpdateCommandsMarkNothingIsMerged) {
    Session r;
    writeSmallPractice(r.p);
    common::update::unmarkUpdate(r.p.folder);
    const QByteArray source = readBytes(r.p.file(Labo)), target = readBytes(r.p.file(Copie));
    EXPECT_EQ(r.go(), UpdateRun::Next::Quit);
    EXPECT_EQ(r.services.prompts.texts(),
              QStringList{"Aucune mise à jour n'a été demandée : le fichier 'Copie de Labo.mdb' n'a pas été mis en "
                          "place par la commande « Mise à jour de la base à partir des données du secrétariat ».\n"
                          "Rien n'a été modifié."});
    EXPECT_TRUE(r.laboStarted());
    EXPECT_EQ(readBytes(r.p.file(Labo)), source);
    EXPECT_EQ(readBytes(r.p.file(Copie)), target);
    EXPECT_FALSE(r.exists(Ancien));
}

TEST(Run, AMergeEndsWithTheMergedDatabaseInPlace) {
    Session r;
    writeSmallPractice(r.p);
    writeBytes(r.p.file(Ancien), "an older safety copy");
    const QStringList secretary = r.p.dump(Labo);
    EXPECT_EQ(r.go(), UpdateRun::Next::Merge);
    // "alpha", "dupont" and "doliprane" are the doctor's, in other letter case: nothing to say.
    EXPECT_EQ(r.services.prompts.texts(), QStringList());
    EXPECT_TRUE(r.laboStarted());
    EXPECT_FALSE(r.exists(Copie));
    EXPECT_EQ(r.p.dump(Ancien), secretary);
    EXPECT_EQ(r.p.rows(Labo, "SELECT Medecin, Labo, Jour FROM Visite ORDER BY rowid"),
              (QStringList{"DUPONT|ALPHA|10", "DRA|BLABO|03", "DUPONT|BETA|14", "DUPONT|BETA|13", "DUPONT|GAMMA|11",
                           "DRAB|LABO|03"}));
    EXPECT_EQ(r.progress.messages.last(), QStringLiteral("Mise à jour terminée"));
    EXPECT_EQ(r.progress.counts.last(), QString());
    // The update program stays until the main program's start parks it.
    EXPECT_TRUE(QFileInfo::exists(r.p.folder.updateProgram()));
    const QStringList files = QDir(r.p.folder.dir).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{".Nivor.lock", Ancien, "Labo.mdb", "Medecin.ini", "Nivor"}));
}

TEST(Run, ARefusedFileGivesTheDoctorHisDatabaseBack) {
    // `named`: the file the message names, as the user finds it once the
    // names are put back (the secretary's copy is "Copie de Labo.mdb" again);
    // `advice`: what mends it, when the repair tool can.
    struct Bad {
        const char *name;
        std::function<void(const Practice &)> make; // the source or the target made unusable
        QString named;
        QString advice = {};
    };
    const QString secretary = common::update::secretaryCopyRepairAdvice(), doctor = common::update::doctorsDatabaseRepairAdvice();
    const Bad bads[] = {
        {"no source at all", [](const Practice &p) { QFile::remove(p.file(Labo)); }, Copie},
        {"not a database", [](const Practice &p) { writeBytes(p.file(Labo), "ceci n'est pas une base"); }, Copie,
         secretary},
        {"another program's database",
         [](const Practice &p) {
             QFile::remove(p.file(Labo));
             exec(p.file(Labo), "CREATE TABLE Labo (x)");
         },
         Copie, secretary},
        {"our tables and a trigger",
         [](const Practice &p) {
             exec(p.file(Labo), "CREATE TRIGGER t AFTER INSERT ON Produit BEGIN DELETE FROM Visite; END");
         },
         Copie, secretary},
        {"a copy without appointments", [](const Practice &p) { execRaw(p.file(Labo), {"DROP TABLE Visite"}); },
         Copie, secretary},
        {"a damaged source", [](const Practice &p) { damage(p.file(Labo)); }, Copie, secretary},
        {"a damaged target", [](const Practice &p) { damage(p.file(Copie)); }, Labo, doctor},
        {"a doctor's database without cancellations",
         [](const Practice &p) { execRaw(p.file(Copie), {"DROP TABLE Visite_Tmp"}); }, Labo, doctor},
        {"an unreadable doctors file",
         [](const Practice &p) {
             QFile::remove(p.folder.doctors());
             QDir().mkpath(p.folder.doctors());
         },
         QStringLiteral("Medecin.ini")},
        {"a doctors file far too large",
         [](const Practice &p) { writeBytes(p.folder.doctors(), QByteArray(3 << 20, 'A')); },
         QStringLiteral("Medecin.ini")},
    };
    for (const Bad &bad : bads) {
        SCOPED_TRACE(bad.name);
        Session r;
        writeSmallPractice(r.p);
        bad.make(r.p);
        const QByteArray source = readBytes(r.p.file(Labo)), target = readBytes(r.p.file(Copie));
        r.go();
        ASSERT_EQ(r.services.prompts.shown.size(), 1u);
        const auto &shown = r.services.prompts.shown.front();
        EXPECT_EQ(shown.kind, MsgKind::Critical);
        EXPECT_TRUE(shown.text.startsWith("La mise à jour de la base de données n'a pas pu être faite.\n"));
        const QString failed = QLatin1Char('\'') + r.p.file(bad.named) + QLatin1Char('\'');
        EXPECT_EQ(shown.text.section(QLatin1Char('\n'), 1, 1).count(failed), 1) << shown.text.toStdString();
        EXPECT_TRUE(r.laboStarted());
        EXPECT_TRUE(r.parked());
        EXPECT_FALSE(r.exists(Tmp));
        // The two files have their names back, unchanged.
        EXPECT_EQ(readBytes(r.p.file(Labo)), target);
        const QString advice = bad.advice.isEmpty() ? QString() : "\n\n" + bad.advice;
        if (source.isEmpty()) {
            EXPECT_FALSE(r.exists(Copie));
            EXPECT_TRUE(shown.text.endsWith("Votre base de données porte de nouveau le nom 'Labo.mdb'." + advice));
        } else {
            EXPECT_EQ(readBytes(r.p.file(Copie)), source);
            EXPECT_TRUE(shown.text.endsWith("Votre base de données porte de nouveau le nom 'Labo.mdb', et la copie "
                                            "du secrétariat celui de 'Copie de Labo.mdb'." + advice))
                << shown.text.toStdString();
        }
    }
}

// A run killed while taking its safety copy leaves its scratch file and a
// journal: the next run removes them.
TEST(Run, TheNextRunRemovesWhatAKilledSafetyCopyLeft) {
    Session r;
    writeSmallPractice(r.p);
    const QStringList left = killWhileMaking(r.p.file(Ancien));
    EXPECT_EQ(r.go(), UpdateRun::Next::Merge);
    EXPECT_TRUE(r.laboStarted());
    for (const QString &n : left)
        EXPECT_FALSE(r.exists(n)) << n.toStdString();
}

// Another update program on the folder, or a lock file that cannot be made:
// nothing is touched and the main program is not started.
TEST(Run, WithoutTheFolderToItselfNothingIsTouched) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "unavailable");
        Session r;
        writeSmallPractice(r.p);
        const QString lockFile = QDir(r.p.folder.dir).filePath(QStringLiteral(".Nivor.lock"));
        platform::InstanceLock running(r.p.folder.dir, common::update::InstanceName);
        if (held)
            ASSERT_TRUE(running.tryLock());
        else // a link into a folder that is not there: no file can be made
            ASSERT_TRUE(QFile::link(r.p.folder.dir + QStringLiteral("/absent/verrou"), lockFile));
        const QByteArray source = readBytes(r.p.file(Labo));
        EXPECT_EQ(r.go(), UpdateRun::Next::Quit);
        ASSERT_EQ(r.services.prompts.shown.size(), 1u);
        if (held) {
            EXPECT_EQ(r.services.prompts.texts(), QStringList{"Le programme de mise à jour est déjà lancé !"});
        } else {
            EXPECT_EQ(r.services.prompts.shown[0].kind, MsgKind::Critical);
            EXPECT_TRUE(r.services.prompts.shown[0].text.contains(
                QStringLiteral("écrire dans le dossier '%1'").arg(r.p.folder.dir)));
        }
        EXPECT_TRUE(r.services.launcher.started.isEmpty());
        EXPECT_FALSE(r.exists(Ancien));
        EXPECT_EQ(readBytes(r.p.file(Labo)), source);
    }
}

// The doctor's keys make "pfizer" and "PFIZER" one laboratory: the
// secretary's rows of it are those of a laboratory he knows, and her rows he
// holds in other letter case are his, at every update. Rows that really
// cannot be taken (refused here for their own data) are named, the first
// of them, and the rest is merged.
TEST(Run, RowsInOtherLetterCaseAreTheDoctorsAndRowsNotTakenAreNamed) {
    const QStringList doctor{
        "INSERT INTO Labo (Labo, Nom, Adresse, Enfant) VALUES ('PFIZER', 'Bob', NULL, 0)",
        "INSERT INTO Passage VALUES ('PFIZER', 'DUPONT', '6', 0, '', 0)",
        "INSERT INTO Visite VALUES ('DUPONT', 'PFIZER', '10', '03', '2025', 'DOC\n', '09h00')",
        "INSERT INTO Produit VALUES ('PFIZER', 'DOLIPRANE', 'doc'), ('PFIZER', 'ASPIRINE', NULL)"};
    QStringList secretary{
        "INSERT INTO Labo (Labo, Nom, Adresse, Enfant) VALUES ('pfizer', 'Zoé', 'rue S', 1)",
        "INSERT INTO Passage VALUES ('pfizer', 'DUPONT', '0', 1, '05/05/2025', 0)",
        "INSERT INTO Produit VALUES ('pfizer', 'doliprane', 'sec'), ('Pfizer ', 'Aspirine', 'x')"};
    for (int d = 1; d <= 12; ++d)
        secretary << QStringLiteral("INSERT INTO Visite VALUES ('DUPONT', 'GAMMA', '%1', '04', '2025', NULL, NULL)")
                         .arg(d, 2, 10, QLatin1Char('0'));
    secretary << "INSERT INTO Visite VALUES ('dupont', 'pfizer', '10', '03', '2025', NULL, NULL)";
    const QString appointment = QStringLiteral("\n- le rendez-vous de DUPONT avec GAMMA le %1/04/2025.");
    QString twelve = QStringLiteral("12 lignes de la base du secrétariat n'ont pas pu être reprises :");
    for (int d = 1; d <= 10; ++d)
        twelve += appointment.arg(d, 2, 10, QLatin1Char('0'));
    twelve += QStringLiteral("\net 2 autres.");
    struct Case {
        const char *name;
        int refused; // the first appointments added, refused for their own data
        QStringList texts;
    };
    const Case cases[] = {
        {"nothing refused", 0, {}},
        {"one appointment refused", 1,
         {"1 ligne de la base du secrétariat n'a pas pu être reprise :" + appointment.arg("01")}},
        {"twelve appointments refused", 12, {twelve}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session r;
        r.p.database(Copie, doctor, Practice::Made::WithTheKeys);
        r.p.doctors({QStringLiteral("dupont")});
        for (int update = 1; update <= 2; ++update) {
            SCOPED_TRACE(update);
            if (update == 2) { // the same copy again, onto the merged database
                ASSERT_TRUE(common::db::renameDatabase(r.p.file(Labo), r.p.file(Copie)));
            }
            r.p.database(Labo, secretary);
            r.p.placeUpdateProgram();
            ASSERT_TRUE(common::update::markUpdate(r.p.folder));
            r.services.prompts.clear();
            r.services.launcher.started.clear();
            int refused = 0;
            ASSERT_EQ(r.go([&](const QString &op) {
                return op == "ajout dans Visite" && refused++ < c.refused ? Fault::Row : Fault::None;
            }),
                      UpdateRun::Next::Merge);
            EXPECT_EQ(r.services.prompts.texts(), c.texts);
            for (const auto &shown : r.services.prompts.shown)
                EXPECT_EQ(shown.kind, MsgKind::Information);
            EXPECT_TRUE(r.laboStarted());
            EXPECT_EQ(r.p.rows(Labo, "SELECT Labo, Nom, Adresse, Enfant FROM Labo"), QStringList{"PFIZER|Bob|rue S|1"});
            EXPECT_EQ(r.p.rows(Labo, "SELECT * FROM Passage"), QStringList{"PFIZER|DUPONT|0|1|05/05/2025|0"});
            EXPECT_EQ(r.p.rows(Labo, "SELECT Labo, ProduitsPresentes FROM Visite WHERE Mois = '03'"),
                      QStringList{"PFIZER|DOC\n"});
            EXPECT_EQ(r.p.rows(Labo, "SELECT count(*) FROM Visite WHERE Labo = 'GAMMA'"),
                      QStringList{QString::number(12 - c.refused)});
            EXPECT_EQ(r.p.rows(Labo, "SELECT * FROM Produit ORDER BY rowid"),
                      (QStringList{"PFIZER|DOLIPRANE|doc", "PFIZER|ASPIRINE|NULL"}));
        }
    }
}

// A secretary's copy made before the table of cancellations or of studies is
// merged without their phases.
TEST(Run, ACopyMadeBeforeATableIsMergedWithoutIt) {
    struct Case {
        const char *name;
        std::function<void(const Practice &)> make;
        QStringList counts; // the merged database's appointments, cancellations and studies
    };
    const auto dropped = [](const char *table) {
        return [table](const Practice &p) { execRaw(p.file(Labo), {QStringLiteral("DROP TABLE %1").arg(table)}); };
    };
    const Case cases[] = {
        {"all tables", [](const Practice &) {}, {"6", "3", "2"}},
        // The cancellation of the 12th stays unapplied.
        {"without cancellations", dropped("Visite_Tmp"), {"7", "1", "2"}},
        {"without studies", dropped("Etude"), {"6", "3", "1"}},
        {"made before both",
         [](const Practice &p) { olderCopy(p.file(Labo), {"Visite_Tmp", "Etude"}, secretarySql()); },
         {"7", "1", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session r;
        writeSmallPractice(r.p);
        c.make(r.p);
        EXPECT_EQ(r.go(), UpdateRun::Next::Merge);
        EXPECT_EQ(r.services.prompts.texts(), QStringList());
        EXPECT_TRUE(r.laboStarted());
        EXPECT_FALSE(r.exists(Copie));
        EXPECT_TRUE(r.progress.messages.contains(QStringLiteral("Mise à jour terminée")));
        QStringList counts;
        for (const char *table : {"Visite", "Visite_Tmp", "Etude"})
            counts << r.p.rows(Labo, QStringLiteral("SELECT count(*) FROM %1").arg(table));
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(r.p.rows(Labo, "SELECT count(*) FROM Labo"), QStringList{"3"});
    }
}

TEST(Run, WhenTheNamesCannotBeGivenBackTheMainProgramIsNotStarted) {
    Session r;
    writeSmallPractice(r.p);
    writeBytes(r.p.file(Tmp), "left by an interrupted hand-over");
    const QByteArray source = readBytes(r.p.file(Labo)), target = readBytes(r.p.file(Copie));
    r.go([](const QString &op) { return op == "début de la transaction" ? Fault::Io : Fault::None; });
    ASSERT_EQ(r.services.prompts.shown.size(), 1u);
    EXPECT_TRUE(r.services.prompts.shown.front().text.contains("Le programme principal n'est pas relancé"));
    EXPECT_TRUE(r.services.launcher.started.isEmpty());
    // As the doctor's update command left it: the next start of the main program resumes the update.
    EXPECT_EQ(readBytes(r.p.file(Labo)), source);
    EXPECT_EQ(readBytes(r.p.file(Copie)), target);
    EXPECT_TRUE(QFileInfo::exists(r.p.folder.updateProgram()));
}

TEST(Run, ADoctorsDatabaseRepeatingAKeyIsMergedAndTheUserIsTold) {
    Session r;
    writeSmallPractice(r.p, false);
    // Two workstations on one file, before the keys: a laboratory twice.
    QStringList doctor = doctorSql();
    doctor << "INSERT INTO Labo (Labo) VALUES ('BETA ')";
    r.p.database(Copie, doctor);
    EXPECT_EQ(r.go(), UpdateRun::Next::Merge);
    ASSERT_EQ(r.services.prompts.shown.size(), 1u) << r.services.prompts.texts().join('\n').toStdString();
    const auto &shown = r.services.prompts.shown.front();
    EXPECT_EQ(shown.kind, MsgKind::Information);
    EXPECT_EQ(shown.title, QStringLiteral("Mise à jour"));
    EXPECT_TRUE(shown.text.contains("- table Labo (même laboratoire) : 1 ligne en trop")) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("« Réparer et compacter la base »"));
    EXPECT_TRUE(r.laboStarted());
    EXPECT_EQ(r.p.rows(Labo, "SELECT Labo FROM Labo ORDER BY rowid"), (QStringList{"ALPHA", "BETA", "BETA ", "GAMMA"}));
    EXPECT_EQ(r.p.rows(Labo, "SELECT count(*) FROM Visite"), QStringList{"6"});
}
