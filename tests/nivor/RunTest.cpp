// A run of the update program without its window: start checks, end steps,
// messages, recovery after a failure and the start of the main program.
#include "tests/nivor/NivorFixture.h"
#include "nivor/core/UpdateRun.h"
#include "common/update/FolderSteps.h"

#include "platform/fake/FakeServices.h"
#include "tests/support/KilledWrite.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using nivor::Fault;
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

    UpdateRun::Next go(const nivor::Gate &gate = {}) {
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
    nivor::unmarkUpdate(r.p.folder);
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
    // "alpha", "dupont" and "doliprane" repeat the doctor's keys.
    EXPECT_EQ(r.services.prompts.texts(), QStringList{"3 lignes de la base du secrétariat n'ont pas pu être reprises."});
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
    // names are put back (the secretary's copy is "Copie de Labo.mdb" again).
    struct Bad {
        const char *name;
        std::function<void(const Practice &)> make; // the source or the target made unusable
        QString named;
    };
    const Bad bads[] = {
        {"no source at all", [](const Practice &p) { QFile::remove(p.file(Labo)); }, Copie},
        {"not a database", [](const Practice &p) { writeBytes(p.file(Labo), "ceci n'est pas une base"); }, Copie},
        {"another program's database",
         [](const Practice &p) {
             QFile::remove(p.file(Labo));
             exec(p.file(Labo), "CREATE TABLE Labo (x)");
         },
         Copie},
        {"our tables and a trigger",
         [](const Practice &p) {
             exec(p.file(Labo), "CREATE TRIGGER t AFTER INSERT ON Produit BEGIN DELETE FROM Visite; END");
         },
         Copie},
        {"a damaged source", [](const Practice &p) { damage(p.file(Labo)); }, Copie},
        {"a damaged target", [](const Practice &p) { damage(p.file(Copie)); }, Labo},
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
        if (source.isEmpty()) {
            EXPECT_FALSE(r.exists(Copie));
            EXPECT_TRUE(shown.text.endsWith("Votre base de données porte de nouveau le nom 'Labo.mdb'."));
        } else {
            EXPECT_EQ(readBytes(r.p.file(Copie)), source);
            EXPECT_TRUE(shown.text.endsWith("Votre base de données porte de nouveau le nom 'Labo.mdb', et la copie "
                                            "du secrétariat celui de 'Copie de Labo.mdb'."))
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
        platform::InstanceLock running(r.p.folder.dir, nivor::InstanceName);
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

TEST(Run, RowsRefusedForTheirOwnDataAreCountedAndTheRestMerged) {
    Session r;
    writeSmallPractice(r.p);
    int refused = 0;
    r.go([&](const QString &op) {
        return op == "ajout dans Visite" && refused++ < 2 ? Fault::Row : Fault::None;
    });
    // Two refused by the gate; "alpha", "dupont" and "doliprane" by the doctor's keys.
    EXPECT_EQ(r.services.prompts.texts(), QStringList{"5 lignes de la base du secrétariat n'ont pas pu être reprises."});
    EXPECT_EQ(r.services.prompts.shown.front().kind, MsgKind::Information);
    EXPECT_TRUE(r.laboStarted());
    EXPECT_FALSE(r.exists(Copie));
    EXPECT_EQ(r.p.rows(Labo, "SELECT count(*) FROM Visite"), QStringList{"4"}); // 6 with both added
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
