/*
 * Tests the Alerte window against a new empty database and a settings file naming a doctor. The
 * fake services provide a clock set to one fixed day and prompts that record each message instead
 * of showing it. Each test inserts studies, loads the window, and checks what is listed, which
 * prompts were recorded and which comments reach the database. World builds one such setup; the
 * fixture mixes it in, and the table-driven test builds a new World for each case.
 */
#include "platform/widgets/Controls.h"
#include "common/Dates.h"
#include "platform/fake/FakeServices.h"
#include "alerte/FrmAlerte.h"
#include "platform/widgets/PictureButton.h"
#include "common/SettingsFiles.h"
#include "tests/support/TestDirs.h"
#include "common/db/Schema.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace common::db;
using alerte::FrmAlerte;

namespace {

// Every due date is built from this day through in(), so the results do not depend on the day the
// tests run.
const QDate Today(2026, 12, 16);

// A program folder whose "Doc_Alerte.ini" names DR MARTIN and a database
// folder holding an empty "Labo.mdb".
struct World {
    TestDirs dirs;
    platform::FakeServices fake{QStringLiteral("Alerte")};
    Database db;

    World() {
        fake.clock.day = Today;
        QString error;
        // The empty database must exist before open(). The settings file then points at its folder
        // and names the doctor.
        EXPECT_TRUE(createEmptyDatabase(base(), &error)) << error.toStdString();
        db = Database::open(base()).db;
        common::writeDocAlerte(dirs.program(common::files::DocAlerte), dirs.paths.databaseDir,
                               QStringLiteral("DR MARTIN"));
    }
    QString base() const { return dirs.database(common::files::Base); }

    // Inserts one study row and returns its index. end is a QVariant so that a test can store a
    // null date or text that is not a valid date.
    qint64 study(const QString &laboratory, const QString &name, const QVariant &end,
                 const QString &doctor = QStringLiteral("DR MARTIN"), const QString &comment = {}) {
        return *db.insert(Table::Etude, {{"Labo", laboratory},
                                         {"Medecin", doctor},
                                         {"NomEtude", name},
                                         {"DateDebut", QStringLiteral("01/2025")},
                                         {"DateFin", end},
                                         {"Commentaire", comment}});
    }
    QString commentOf(qint64 index) {
        const auto rows = db.select(RecordSource(Table::Etude).where("Index", index));
        return rows->text(0, 6);
    }
};

struct AlerteTest : ::testing::Test, World {
    // Column 1 of each row is the study's name, as the expectations below list it.
    static QStringList listed(const FrmAlerte &w) {
        QStringList out;
        for (int i = 0; i < w.LstV->topLevelItemCount(); ++i)
            out << w.LstV->topLevelItem(i)->text(1);
        return out;
    }
    static void select(FrmAlerte &w, int row) {
        // Sets the current row, then calls the click handler directly, as a click on the row does.
        w.LstV->setCurrentItem(w.LstV->topLevelItem(row));
        w.LstV_Click();
    }
};

// Dates are in the program's text form, a number of days from Today. in(13) is thirteen days ahead
// and in(-400) is more than a year back.
QString in(int days) { return common::formatDate(Today.addDays(days)); }

} // namespace

TEST_F(AlerteTest, ListsTheDoctorsStudiesDueWithinFourteenDays) {
    // A study due in 13 days is listed and one due in 14 is not, so the fourteenth day is outside
    // the limit. A study that ended long ago is still listed. An unreadable date, a missing date
    // and another doctor's study are left out.
    const qint64 soon = study("LABO A", "Bientôt", in(13));
    study("LABO B", "Dans quatorze jours", in(14));
    const qint64 ended = study("LABO C", "Finie l'an dernier", in(-400));
    study("LABO D", "Date illisible", QStringLiteral("31/02/2026"));
    study("LABO E", "Sans date", QVariant());
    study("LABO F", "Autre médecin", in(1), QStringLiteral("DR DURAND"));
    // The doctor as the settings file may hold it: any letter case, trailing blanks.
    common::writeDocAlerte(dirs.program(common::files::DocAlerte), dirs.paths.databaseDir,
                           QStringLiteral("Dr Martin  "));

    FrmAlerte w(dirs.paths, fake.services());
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("  Etudes arrivant à terme"));
    // Its caption whole, in the font that stands for the design's wider one.
    EXPECT_EQ(w.LblAlerte->shownText(), QStringLiteral(" ETUDES ARRIVANT A TERME..."));
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("Bientôt"), QStringLiteral("Finie l'an dernier")}));
    const QTreeWidgetItem *first = w.LstV->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("LABO A"));
    EXPECT_EQ(first->text(2), QStringLiteral("01/2025"));
    EXPECT_EQ(first->text(3), in(13));
    EXPECT_TRUE(first->font(0).bold());
    // Listed rows are marked with a bold laboratory and the name in red.
    EXPECT_EQ(first->foreground(1).color(), QColor(255, 0, 0));
    // UserRole on column 0 holds the index each study was inserted with.
    EXPECT_EQ(first->data(0, Qt::UserRole).toLongLong(), soon);
    EXPECT_EQ(w.LstV->topLevelItem(1)->data(0, Qt::UserRole).toLongLong(), ended);
    // Loading a window that has studies to list shows no prompt.
    EXPECT_TRUE(fake.prompts.shown.empty());
}

TEST_F(AlerteTest, EndsWithoutWindowWhenNothingCanBeShown) {
    struct Case {
        const char *what;
        std::function<void(World &)> setup;
    };
    const Case cases[] = {
        {"no study due", [](World &t) { t.study("LABO", "Plus tard", in(14)); }},
        {"no study at all", [](World &) {}},
        {"no settings file",
         [](World &t) {
             t.study("LABO", "Bientôt", in(1));
             QFile::remove(t.dirs.program(common::files::DocAlerte));
         }},
        {"no doctor in the settings file",
         [](World &t) {
             t.study("LABO", "Bientôt", in(1));
             common::writeDocAlerte(t.dirs.program(common::files::DocAlerte), t.dirs.paths.databaseDir, {});
         }},
        {"a settings file far too large",
         [](World &t) {
             t.study("LABO", "Bientôt", in(1));
             // Three mebibytes of a single letter, large enough that the window must refuse the
             // settings file.
             writeBytes(t.dirs.program(common::files::DocAlerte), QByteArray(3 << 20, 'X'));
         }},
        {"a folder without database",
         [](World &t) {
             t.study("LABO", "Bientôt", in(1));
             // The settings file now points at the program folder, where there is no database
             // file.
             common::writeDocAlerte(t.dirs.program(common::files::DocAlerte), t.dirs.paths.programDir,
                                    QStringLiteral("DR MARTIN"));
         }},
        {"a file that is no database",
         [](World &t) {
             // The database is closed before its file is replaced with a few bytes of text that
             // cannot be opened as one.
             t.db.close();
             QFile::remove(t.base());
             writeBytes(t.base(), "pas une base");
         }},
    };
    for (const Case &c : cases) {
        // Each case builds its own World, so the files and database of one case never reach the
        // next.
        World t;
        c.setup(t);
        FrmAlerte w(t.dirs.paths, t.fake.services());
        // In every case Form_Load returns false, shows no prompt and creates no database file in
        // the program folder.
        EXPECT_FALSE(w.Form_Load()) << c.what;
        EXPECT_TRUE(t.fake.prompts.shown.empty()) << c.what;
        EXPECT_FALSE(QFile::exists(t.dirs.program(common::files::Base))) << c.what; // nothing created
    }
}

TEST_F(AlerteTest, CommentBoxTakesNothingBeforeAStudyIsPicked) {
    const qint64 first = study("LABO A", "Première", in(1), QStringLiteral("DR MARTIN"), QStringLiteral("avant"));
    study("LABO B", "Seconde", in(2));
    FrmAlerte w(dirs.paths, fake.services());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    // Waiting for exposure lets the mouse click below reach a viewport that is actually shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    EXPECT_EQ(w.TxtEtude->toPlainText(), QString()); // no study's comment shown
    EXPECT_TRUE(w.TxtEtude->isReadOnly());
    // A click in the comment box before any study is picked shows an information message and moves
    // the focus to the quit button.
    QTest::mouseClick(w.TxtEtude->viewport(), Qt::LeftButton);
    EXPECT_EQ(fake.prompts.texts(),
              QStringList{QStringLiteral("Sélectionnez une étude pour y inscrire un commentaire !")});
    EXPECT_EQ(fake.prompts.last()->kind, platform::MsgKind::Information);
    EXPECT_EQ(fake.prompts.last()->title, QStringLiteral("Alerte"));
    EXPECT_TRUE(w.CmdQuitte->hasFocus());
    w.TxtEtude->setFocus();
    // Typed keys are refused while the box is read-only, and the stored comment stays as inserted
    // even after the window closes.
    QTest::keyClicks(w.TxtEtude, QStringLiteral("ecrase"));
    EXPECT_EQ(w.TxtEtude->toPlainText(), QString());
    w.close();
    EXPECT_EQ(commentOf(first), QStringLiteral("avant"));
}

TEST_F(AlerteTest, CommentsAreWrittenWhenAnotherStudyIsPickedAndOnClose) {
    const qint64 a = study("LABO A", "Première", in(1), QStringLiteral("DR MARTIN"), QStringLiteral("ancien"));
    const qint64 b = study("LABO B", "Seconde", in(2));
    FrmAlerte w(dirs.paths, fake.services());
    ASSERT_TRUE(w.Form_Load());
    w.show();

    // Picking a study loads its comment into the box and makes the box writable.
    select(w, 0);
    EXPECT_EQ(w.LblCom->text(), QStringLiteral("Commentaires sur Première"));
    EXPECT_EQ(w.TxtEtude->toPlainText(), QStringLiteral("ancien"));
    EXPECT_FALSE(w.TxtEtude->isReadOnly());
    w.TxtEtude->selectAll();
    QTest::keyClicks(w.TxtEtude, QStringLiteral("Inclusions : 12"));

    // Picking another study writes the edited comment of the previous study to the database before
    // showing the new one.
    select(w, 1);
    EXPECT_EQ(commentOf(a), QStringLiteral("Inclusions : 12"));
    EXPECT_EQ(w.LblCom->text(), QStringLiteral("Commentaires sur Seconde"));
    QTest::keyClicks(w.TxtEtude, QStringLiteral("Suivi a 6 mois"));
    EXPECT_EQ(commentOf(b), QString()); // pending until the window closes

    // Quit hides the window and writes the last pending comment, with no prompt.
    w.CmdQuitte->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(commentOf(b), QStringLiteral("Suivi a 6 mois"));
    EXPECT_TRUE(fake.prompts.shown.empty());
}

TEST_F(AlerteTest, ClickBesideTheStudiesAsksForOne) {
    study("LABO A", "Première", in(1));
    FrmAlerte w(dirs.paths, fake.services());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget *area = w.LstV->viewport();
    // The click lands 5 pixels above the viewport's bottom, below the only row, so it hits no
    // study. It raises a critical message, and the box stays read-only.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, area->height() - 5)); // below the only line
    EXPECT_EQ(fake.prompts.texts(), QStringList{QStringLiteral("Sélectionner une étude !")});
    EXPECT_EQ(fake.prompts.last()->kind, platform::MsgKind::Critical);
    EXPECT_TRUE(w.TxtEtude->isReadOnly());
}

TEST_F(AlerteTest, Screenshot) {
    study("LABO ALPHA", "Étude d'observance", in(3), QStringLiteral("DR MARTIN"), QStringLiteral("Inclusions : 8"));
    study("LABO BÊTA", "Suivi tensionnel", in(-30));
    FrmAlerte w(dirs.paths, fake.services());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    select(w, 0);
    // The folder comes from a build-time macro and is created before the grabbed image is saved
    // into it.
    const QString out = QDir(QStringLiteral(QUORVEL_SCREENSHOTS)).filePath(QStringLiteral("FrmAlerte.png"));
    QDir().mkpath(QFileInfo(out).absolutePath());
    EXPECT_TRUE(w.grab().save(out));
}
