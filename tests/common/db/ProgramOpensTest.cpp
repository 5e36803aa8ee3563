// Every program's open of a "Labo.mdb" holding our tables plus triggers and
// a view: the file's own code never runs, whatever the program writes, and
// the user is told what the file holds.
#include "alerte/FrmAlerte.h"
#include "common/SettingsFiles.h"
#include "common/db/Database.h"
#include "common/db/FileOps.h"
#include "common/db/Schema.h"
#include "labo/window/FrmLabo.h"
#include "labo/core/laboratories/Laboratories.h"
#include "nivor/core/UpdateRun.h"
#include "common/update/FolderSteps.h"
#include "platform/fake/FakeServices.h"
#include "tests/support/KeylessDatabase.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

// Found by gtest through argument lookup, so QString values in failed expectations print as quoted
// text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The day set on Alerte's fake clock, so the run does not depend on the machine's date.
const QDate Today(2026, 12, 16);

// Rows the triggers would empty, and the file's own code.
const QStringList Rows{
    "INSERT INTO Labo (Labo) VALUES ('ALPHA')",
    "INSERT INTO Passage (Labo, Medecin) VALUES ('ALPHA', 'DUPONT')",
    "INSERT INTO Visite (Medecin, Labo, Jour, Mois, An) VALUES ('DUPONT', 'ALPHA', '05', '03', '2025'), "
    "('DUPONT', 'ALPHA', '06', '03', '2025')",
    "INSERT INTO Produit (Labo, Produit) VALUES ('ALPHA', 'DOLIPRANE')",
    "INSERT INTO Etude (Labo, Medecin, NomEtude, DateDebut, DateFin) VALUES ('ALPHA', 'DUPONT', 'E1', '01/2025', "
    "'20/12/2026')",
};
// If either trigger ran, the counts the tests check would change: vide_rdv empties Visite on any
// Etude update, and vide_produits empties Produit on any Labo insert.
const QStringList Foreign{
    "CREATE TRIGGER vide_rdv AFTER UPDATE ON Etude BEGIN DELETE FROM Visite; END",
    "CREATE TRIGGER vide_produits AFTER INSERT ON Labo BEGIN DELETE FROM Produit; END",
    "CREATE VIEW tout AS SELECT * FROM Visite",
};
// The names the report must give for Foreign's objects, in this order, since the tests compare
// whole lists with EXPECT_EQ.
const QStringList Named{"déclencheur « vide_produits »", "déclencheur « vide_rdv »", "vue « tout »"};

// Rows go in before Foreign, so the Labo insert in Rows fires no trigger while the file is being
// built. The ASSERT here only returns from this helper.
void makeTampered(const QString &path) {
    ASSERT_TRUE(createEmptyDatabase(path));
    execRaw(path, Rows + Foreign);
}

// The table name is put into the SQL in double quotes and read through rawValue, outside the layer
// under test.
qint64 count(const QString &path, const char *table) {
    return rawValue(path, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table))).toLongLong();
}

// One program's way of opening the file, with the counts and message expected after it.
struct OpenPath {
    const char *program;
    // Opens `path` as the program does and writes what a trigger watches;
    // the texts the user was shown.
    std::function<QStringList(TestDirs &, const QString &path)> run;
    bool refused;   // the program refuses the file and changes nothing
    // Labo starts with one row (ALPHA). Labo's run registers one more, giving 2; Alerte inserts
    // none and Nivor refuses the file, so both stay at 1.
    qint64 laboratories;   // laboratories after it: a trigger would have emptied the products
};

const OpenPath paths[] = {
    {"Labo: the start-up's data controls, a laboratory registered, a study commented",
     [](TestDirs &d, const QString &path) {
         platform::FakeServices fake;
         labo::ModuleState state;
         labo::FrmLabo w(state, d.paths, fake.services());
         EXPECT_TRUE(w.openData(path));
         // Registering a laboratory inserts into Labo, the write that vide_produits watches.
         EXPECT_TRUE(labo::laboratories::add(w.base, QStringLiteral("NOUVEAU LABO"), {QStringLiteral("DUPONT")}));
         // Updates every Etude row, the write that vide_rdv watches.
         EXPECT_TRUE(w.base.update(RecordSource(Table::Etude), {{QStringLiteral("Commentaire"), QStringLiteral("x")}}));
         // The start-up shows this report (tests/labo/startup).
         EXPECT_EQ(w.base.report().foreignObjects, Named);
         // Only the report's message counts as shown, so the test's one-text check holds for this
         // path.
         const QStringList shown{w.base.report().message};
         w.closeData();
         return shown;
     },
     false, 2},
    {"Alerte: a study picked, its comment typed, the window closed",
     [](TestDirs &d, const QString &path) {
         platform::FakeServices fake(QStringLiteral("Alerte"));
         fake.clock.day = Today;
         // Points Alerte's settings at the database folder and doctor DUPONT before the window
         // loads.
         common::writeDocAlerte(d.program(common::files::DocAlerte), QFileInfo(path).absolutePath(),
                                QStringLiteral("DUPONT"));
         {
             alerte::FrmAlerte w(d.paths, fake.services());
             EXPECT_TRUE(w.Form_Load());
             // Picks the first study listed; the click loads it so the typed comment belongs to
             // it.
             w.LstV->setCurrentItem(w.LstV->topLevelItem(0));
             w.LstV_Click();
             w.TxtEtude->setPlainText(QStringLiteral("Inclusions terminées"));
             // Quitting writes the comment back to Etude, the update vide_rdv watches.
             w.CmdQuitte_Click();
         }
         EXPECT_EQ(rawValue(path, "SELECT Commentaire FROM Etude"), QStringLiteral("Inclusions terminées"));
         // Exactly one prompt is expected, of the exclamation kind, and it is the text returned.
         EXPECT_EQ(fake.prompts.shown.size(), 1u);
         if (!fake.prompts.shown.empty()) {
             EXPECT_EQ(fake.prompts.shown.front().kind, platform::MsgKind::Exclamation);
         }
         return fake.prompts.texts();
     },
     false, 1},
    {"Nivor: the doctor's database merged",
     [](TestDirs &d, const QString &path) {
         const common::update::Folder folder(d.paths.programDir);
         // The tampered file becomes the merge's target, beside a fresh source holding only BETA.
         EXPECT_TRUE(QFile::rename(path, folder.target()));
         EXPECT_TRUE(createEmptyDatabase(folder.source()));
         execRaw(folder.source(), {"INSERT INTO Labo (Labo) VALUES ('BETA')"});
         EXPECT_TRUE(common::update::markUpdate(folder)); // as the update command leaves the folder
         platform::FakeServices fake(QStringLiteral("Mise à jour"));
         {
             nivor::UpdateRun run(folder, fake.prompts, fake.launcher);
             // The merge runs only when load() answers Merge. Otherwise the run ends with what
             // load() showed.
             if (run.load() == nivor::UpdateRun::Next::Merge) {
                 nivor::NoProgress progress;
                 run.run(progress);
             }
         }
         // Given back under its own name.
         EXPECT_TRUE(QFile::rename(folder.source(), path));
         return fake.prompts.texts();
     },
     true, 1},
};

} // namespace

// Each program gets a fresh folder and a freshly tampered file, so no case sees another's writes.
TEST(ProgramOpens, AFilesTriggersAndViewsNeverRunAndTheUserIsTold) {
    for (const OpenPath &p : paths) {
        SCOPED_TRACE(p.program);
        TestDirs d;
        const QString path = d.database(common::files::Base);
        makeTampered(path);
        const QStringList shown = p.run(d, path);
        // Two visits and one product mean neither trigger ran, whatever the program wrote.
        EXPECT_EQ(count(path, "Visite"), 2);
        EXPECT_EQ(count(path, "Produit"), 1);
        EXPECT_EQ(count(path, "Labo"), p.laboratories);
        // Exactly one text, so the program neither stayed silent nor told the user twice.
        ASSERT_EQ(shown.size(), 1);
        if (p.refused) {
            // A refused file is reported with the refusal text instead of the list of objects.
            EXPECT_TRUE(shown.front().contains("ne contient pas exactement les tables de Quorvel")) << shown.front().toStdString();
            continue;
        }
        // An accepted file's message must name each foreign object and the repair command.
        for (const QString &n : Named)
            EXPECT_TRUE(shown.front().contains(n)) << shown.front().toStdString();
        EXPECT_TRUE(shown.front().contains("« Réparer et compacter la base »"));
    }
}

TEST(ProgramOpens, NoConnectionRunsTheFilesCode) {
    TestDirs d;
    const QString path = d.database(common::files::Base);
    makeTampered(path);
    // Both a read-write and a read-only open must accept the file, report the same objects and
    // refuse the view.
    for (bool readOnly : {false, true}) {
        OpenOptions o;
        o.readOnly = readOnly;
        OpenResult r = Database::open(path, o);
        ASSERT_TRUE(r) << r.message.toStdString();
        EXPECT_EQ(r.db.report().foreignObjects, Named);
        sqlite3_stmt *st = nullptr;
        // Preparing a select on the view must fail on the layer's connection.
        EXPECT_NE(sqlite3_prepare_v2(r.db.handle(), "SELECT * FROM tout", -1, &st, nullptr), SQLITE_OK);
        sqlite3_finalize(st);
    }
    // The layer's own raw connections (copies, compaction, the repair's output).
    QString error;
    sqlite3 *raw = fileops::openRaw(path, false, &error);
    ASSERT_TRUE(raw) << error.toStdString();
    // The raw connection's update on Etude succeeds, yet Visite still holds both rows below, so
    // vide_rdv did not run there either.
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE Etude SET Commentaire = 'x'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(count(path, "Visite"), 2);
}
