// The studies: the studies window in its three uses, a new study with its
// date forms, the deletion, the comments, the study flag of the card
// whatever moves the selection, and the alert once at start-up.
#include "common/Dates.h"
#include "labo/core/handover/HandoverFolder.h"
#include "labo/app/Program.h"
#include "labo/options/ExitController.h"
#include "labo/studies/FrmEtudes.h"
#include "labo/studies/StudiesController.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/PracticeFixture.h"
#include "tests/support/WhenModal.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace labo;
using common::db::RecordSource;
using common::db::Table;
using platform::MsgKind;

namespace {

const QDate Today(2026, 12, 16); // the fake clock's day
QString in(int days) { return common::formatDate(Today.addDays(days)); }

// The studies' names, as the list shows them.
QStringList names(const FrmEtudes &f) {
    QStringList out;
    for (int i = 0; i < f.LstV->lineCount(); ++i)
        out << f.LstV->topLevelItem(i)->text(1);
    return out;
}

// The user picks the study of that name in the list.
void pick(FrmEtudes &f, const QString &name) {
    for (int i = 0; i < f.LstV->lineCount(); ++i)
        if (f.LstV->topLevelItem(i)->text(1) == name)
            f.LstV->setCurrentItem(f.LstV->topLevelItem(i));
    f.LstV_Click();
    f.TxtEtude->moveCursor(QTextCursor::End);
}

struct Studies : Practice {
    void SetUp() override {
        Practice::SetUp();
        // The real check, in place of the fixture's record of the call.
        w->procedures.Existe_Etude.on([this] { controllers->studies().Existe_Etude(); });
    }

    qint64 study(const QString &laboratory, const QString &name, const QString &end,
                 const QString &doctor = QStringLiteral("MARTIN")) {
        return base()
            .insert(Table::Etude, {{"Labo", laboratory},
                                   {"Medecin", doctor},
                                   {"NomEtude", name},
                                   {"DateDebut", QStringLiteral("01/2026")},
                                   {"DateFin", end},
                                   {"Commentaire", QString()}})
            .value_or(-1);
    }
    QString flag(const QString &laboratory, const QString &doctor = QStringLiteral("MARTIN")) {
        return valueOf(passageRow(laboratory, doctor), "Etude_encours");
    }
    QString comment(qint64 index) { return valueOf(table(Table::Etude).where("Index", index), "Commentaire"); }

    // Opens the window with `open` and runs `act` on it once it shows; Esc
    // closes it afterwards when `act` left it open.
    void whileOpen(const std::function<void()> &open, const std::function<void(FrmEtudes &)> &act) {
        bool shown = false;
        whenModal([&](QWidget *m) {
            shown = true;
            EXPECT_TRUE(QTest::qWaitFor([m] { return QApplication::activeWindow() == m; }));
            if (auto *f = qobject_cast<FrmEtudes *>(m))
                act(*f);
            else
                ADD_FAILURE() << "another window: " << m->objectName().toStdString();
            if (m->isVisible())
                QTest::keyClick(m, Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(shown);
    }
    void clickKeyEtudes() { bar().click(menupos::keyEtudes); }
};

} // namespace

TEST_F(Studies, TheThreeUsesListTheirStudies) {
    study("ALPHA", "Bientôt", in(13));
    study("ALPHA", "Dans quatorze jours", in(14));
    study("BIOLAB", "Finie", in(-400));
    study("ZENITH", "Illisible", QStringLiteral("31/02/2026"));
    study("ALPHA", "Autre médecin", in(1), "DUPONT");
    state.MedecinAlerte = QStringLiteral("Martin "); // as a settings file may hold it
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");

    // The alert: the alert doctor's studies due, an unreadable end never.
    state.ModeEtudes = 0;
    whileOpen([&] { controllers->studies().showAlert(); }, [&](FrmEtudes &f) {
        EXPECT_EQ(f.windowTitle(), "  Etudes arrivant à terme");
        EXPECT_TRUE(f.LblAlerte->isVisible());
        EXPECT_EQ(names(f), (QStringList{"Bientôt", "Finie"}));
        EXPECT_EQ(f.LstV->topLevelItem(0)->text(3), in(13));
    });
    EXPECT_EQ(state.ModeEtudes, 2);

    // The study button: only a message while the flag is off.
    w->CmdEtude()->click();
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Aucune expérimentation n'est actuellement en cours avec \nALPHA");
    EXPECT_EQ(fake.prompts.shown[0].anchor, w->LstL);
    EXPECT_EQ(fake.prompts.shown[0].mode, platform::BalloonMode::Message);
    EXPECT_EQ(state.ModeEtudes, 1);
    // Ticked: the question, and the laboratory's studies with the doctor.
    w->ChkEtude()->setChecked(true);
    fake.prompts.clear();
    fake.prompts.button(1);
    whileOpen([&] { w->CmdEtude()->click(); }, [&](FrmEtudes &f) {
        EXPECT_EQ(f.windowTitle(), "  Etudes en cours pour : MARTIN  [Labo : ALPHA]");
        EXPECT_FALSE(f.LblAlerte->isVisible());
        EXPECT_EQ(names(f), (QStringList{"Bientôt", "Dans quatorze jours"}));
    });
    EXPECT_EQ(fake.prompts.shown[0].text, "Voulez-vous voir ou ajouter une étude avec \nALPHA");
    EXPECT_EQ(fake.prompts.shown[0].anchor, w->ChkEtude());
    EXPECT_EQ(fake.prompts.shown[0].mode, platform::BalloonMode::Question);

    // The menu: all of the doctor's.
    whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) {
        EXPECT_EQ(f.windowTitle(), "  Etudes en cours pour :  MARTIN");
        EXPECT_EQ(names(f), (QStringList{"Bientôt", "Dans quatorze jours", "Finie", "Illisible"}));
        EXPECT_TRUE(f.CmdNouvelle->isEnabled());
    });
    EXPECT_EQ(state.ModeEtudes, 2);

    // Without a doctor, the menu asks which.
    fake.prompts.clear();
    w->LstM->setListIndex(-1);
    clickKeyEtudes();
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Etudes concernant quel médecin ?"});
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
}

// Unreadable studies are said, with the way to the repair for a damaged file.
TEST_F(Studies, UnreadableStudiesAreSaid) {
    study("ALPHA", "Bientôt", in(13));
    pickDoctor("MARTIN");
    damage(Table::Etude);
    fake.prompts.clear();
    whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) { EXPECT_TRUE(names(f).isEmpty()); });
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_TRUE(fake.prompts.shown[0].text.startsWith("Les études n'ont pas pu être lues.\n"));
    EXPECT_TRUE(pointsToTheRepair(fake.prompts.shown[0].text)) << fake.prompts.shown[0].text.toStdString();
}

TEST_F(Studies, NewStudyWithItsDateForms) {
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    const QString badlyWritten = QStringLiteral("La date a été mal inscrite !");
    const QString unreadable = QStringLiteral("La date a été mal inscrite, ou n'est pas valide !");
    struct Case {
        QStringList answers; // the name, the start date, the end date; "<cancel>" for Cancel
        QString start, end;  // stored; nothing stored when empty
        QString message;
    } cases[] = {
        {{"Essai B", "1/2/08", "15/06/2008"}, "1/2/08", "15/06/2008", {}},
        {{"Essai C", "01/02/2008", "1/3/2008"}, {}, {}, badlyWritten},
        {{"Essai D", "pas une date"}, {}, {}, unreadable},
        {{"Essai E", "01/2008", "31/02/2008"}, {}, {}, unreadable},
        {{""}, {}, {}, {}},
        {{"Essai F", "01/2008", "<cancel>"}, {}, {}, {}},
        {{"Essai A", "03/2008", "03/2008"}, "03/2008", "01/03/2008", {}}, // last: its flag is looked at below
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.join(" | ").toStdString());
        base().remove(table(Table::Etude));
        fake.prompts.clear();
        for (const QString &a : c.answers)
            a == "<cancel>" ? fake.prompts.cancel() : fake.prompts.answer(a);
        whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) {
            f.CmdNouvelle->click();
            EXPECT_EQ(names(f), c.start.isEmpty() ? QStringList{} : QStringList{c.answers[0]});
            if (c.message == unreadable) {
                EXPECT_TRUE(f.CmdQuitte->hasFocus());
            }
        });
        const auto rows = base().select(table(Table::Etude));
        ASSERT_EQ(rows->size(), c.start.isEmpty() ? 0 : 1);
        if (!c.start.isEmpty()) {
            EXPECT_EQ(rows->text(0, 1), "ALPHA");
            EXPECT_EQ(rows->text(0, 2), "MARTIN");
            EXPECT_EQ(rows->text(0, 4), c.start);
            EXPECT_EQ(rows->text(0, 5), c.end);
        }
        const std::vector<platform::FakePrompts::Shown> &shown = fake.prompts.shown;
        EXPECT_EQ(shown.size(), std::min<size_t>(c.answers.size(), 3) + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown.back().text, c.message);
            EXPECT_EQ(shown.back().kind, c.message == unreadable ? MsgKind::Plain : MsgKind::Critical);
        }
    }
    const auto &questions = fake.prompts.shown;
    EXPECT_EQ(questions[0].title, "Nouvelle étude pour ALPHA");
    EXPECT_EQ(questions[0].text, "Tous les champs doivent être renseignés, sous peine d'annulation de la nouvelle "
                                 "entrée.\n\nNom de l'étude :");
    EXPECT_EQ(questions[1].text, "Date de début d'étude :\n\n(date sous la forme dd/mm/yyyy ou mm/yyyy)");
    EXPECT_EQ(questions[2].text, "Date de fin d'étude :\n\n(date sous la forme dd/mm/yyyy ou mm/yyyy)");

    // The last case ticked the card's flag: written when the card leaves the row.
    EXPECT_TRUE(w->ChkEtude()->isChecked());
    pickLaboratory("BIOLAB");
    EXPECT_EQ(flag("ALPHA"), "1");

    // Without a laboratory selected, nothing to add a study to.
    w->LstL->setListIndex(-1);
    whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) { EXPECT_FALSE(f.CmdNouvelle->isEnabled()); });
}

TEST_F(Studies, DeletingTheLastStudyOfAPairClearsItsFlag) {
    study("ALPHA", "Un", in(100));
    study("ALPHA", "Deux", in(100));
    study("BIOLAB", "Trois", in(100));
    for (const char *l : {"ALPHA", "BIOLAB"})
        change(passageRow(l, "MARTIN"), {{"Etude_encours", true}});
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    ASSERT_TRUE(w->ChkEtude()->isChecked());

    whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) {
        f.CmdSupprime->click();
        EXPECT_EQ(fake.prompts.texts(), QStringList{"Aucune étude n'est sélectionnée !"});
        fake.prompts.clear();

        pick(f, "Un");
        fake.prompts.no();
        f.CmdSupprime->click();
        EXPECT_EQ(fake.prompts.last()->text, "Supprimer Un ?");
        EXPECT_TRUE(fake.prompts.last()->defaultNo);
        EXPECT_EQ(names(f).size(), 3);

        // One of two: the laboratory is still listed, no message, the flag stays.
        fake.prompts.clear();
        fake.prompts.yes();
        f.CmdSupprime->click();
        EXPECT_EQ(names(f), (QStringList{"Deux", "Trois"}));
        EXPECT_EQ(fake.prompts.shown.size(), 1u);
        EXPECT_EQ(f.LblCom->text(), "Commentaires");
        EXPECT_TRUE(w->ChkEtude()->isChecked());

        // The last of a pair the card does not show: its own row is cleared.
        fake.prompts.clear();
        pick(f, "Trois");
        fake.prompts.yes();
        f.CmdSupprime->click();
        EXPECT_EQ(fake.prompts.last()->text, "Etude supprimée !");
        EXPECT_EQ(flag("BIOLAB"), "0");

        // The last of the card's pair: the card shows it at once.
        pick(f, "Deux");
        fake.prompts.yes();
        f.CmdSupprime->click();
        EXPECT_EQ(fake.prompts.last()->text, "Etude supprimée !");
        EXPECT_FALSE(w->ChkEtude()->isChecked());
    });
    EXPECT_EQ(count(table(Table::Etude)), 0);
    pickLaboratory("ZENITH");
    EXPECT_EQ(flag("ALPHA"), "0");

    // In the alert, a study not yet due keeps its pair's flag.
    study("BIOLAB", "Due", in(1), "DUPONT");
    study("BIOLAB", "Plus tard", in(200), "DUPONT");
    change(passageRow("BIOLAB", "DUPONT"), {{"Etude_encours", true}});
    state.MedecinAlerte = "DUPONT";
    state.ModeEtudes = 0;
    fake.prompts.clear();
    whileOpen([&] { controllers->studies().showAlert(); }, [&](FrmEtudes &f) {
        pick(f, "Due");
        fake.prompts.yes();
        f.CmdSupprime->click();
        EXPECT_EQ(fake.prompts.last()->text, "Etude supprimée !");
    });
    EXPECT_EQ(flag("BIOLAB", "DUPONT"), "1");
}

// A deletion only ever clears a pair's flag, when its last study goes: a flag
// cleared by hand stays cleared while studies are left.
TEST_F(Studies, ADeletionNeverTicksTheFlag) {
    const struct {
        bool flag;
        bool sibling; // a second study of the pair is left
        bool after;
        QStringList said; // after the question
    } cases[] = {
        {false, true, false, {}},
        {true, false, false, {"Etude supprimée !"}},
        {true, true, true, {}},
    };
    pickDoctor("MARTIN");
    for (bool onCard : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("flag %1, sibling %2, on the card %3").arg(c.flag).arg(c.sibling).arg(onCard)
                             .toStdString());
            pickLaboratory("ZENITH");
            ASSERT_TRUE(base().remove(table(Table::Etude)));
            study("ALPHA", "Un", in(100));
            if (c.sibling)
                study("ALPHA", "Deux", in(100));
            change(passageRow("ALPHA", "MARTIN"), {{"Etude_encours", c.flag}});
            pickLaboratory(onCard ? "ALPHA" : "BIOLAB");
            fake.prompts.clear();
            whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) {
                pick(f, "Un");
                fake.prompts.yes();
                f.CmdSupprime->click();
                EXPECT_EQ(fake.prompts.texts().mid(1), c.said);
                if (onCard) {
                    EXPECT_EQ(w->ChkEtude()->isChecked(), c.after);
                }
            });
            pickLaboratory("ZENITH");
            EXPECT_EQ(flag("ALPHA"), QString::number(c.after));
        }
}

TEST_F(Studies, CommentIsWrittenIntoItsOwnStudy) {
    const qint64 a = study("ALPHA", "Un", in(100));
    const qint64 b = study("BIOLAB", "Deux", in(100));
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) {
        // Nothing picked: the box says so and takes nothing.
        QTest::mouseClick(f.TxtEtude->viewport(), Qt::LeftButton);
        EXPECT_EQ(fake.prompts.texts(), QStringList{"Sélectionnez une étude pour y inscrire un commentaire !"});
        EXPECT_TRUE(f.CmdQuitte->hasFocus());
        EXPECT_TRUE(f.TxtEtude->isReadOnly());

        pick(f, "Un");
        EXPECT_EQ(f.LblCom->text(), "Commentaires sur Un");
        QTest::keyClicks(f.TxtEtude, "Inclusions : 12");
        pick(f, "Deux");
        EXPECT_EQ(comment(a), "Inclusions : 12");
        QTest::keyClicks(f.TxtEtude, "Suivi");
        // A new study reads the list again: the comment goes to its study, and
        // nothing is picked afterwards.
        fake.prompts.answer("Trois").answer("01/2027").answer("02/2027");
        f.CmdNouvelle->click();
        EXPECT_EQ(comment(b), "Suivi");
        EXPECT_EQ(f.LblCom->text(), "Commentaires");
        EXPECT_EQ(f.TxtEtude->toPlainText(), "");
        pick(f, "Un");
        QTest::keyClicks(f.TxtEtude, ", fin en mars");
    }); // closed with Esc
    EXPECT_EQ(comment(a), "Inclusions : 12, fin en mars");
    EXPECT_EQ(comment(b), "Suivi");
}

// Another workstation (or the alert program) writes the same comment
// meanwhile, or deletes the study: asked about, or said; at the session's
// end nobody is asked and the stored text stays.
TEST_F(Studies, ACommentWrittenOrDeletedElsewhereMeanwhile) {
    const qint64 a = study("ALPHA", "Un", in(100));
    const qint64 b = study("ALPHA", "Deux", in(100));
    common::db::Database other = common::db::Database::open(databaseDir()).db;
    const auto meanwhile = [&](qint64 index, const QString &text) {
        other.update(table(Table::Etude).where("Index", index), {{"Commentaire", text}});
    };
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    whileOpen([&] { clickKeyEtudes(); }, [&](FrmEtudes &f) {
        pick(f, "Un");
        QTest::keyClicks(f.TxtEtude, "Inclusions : 12");
        meanwhile(a, "Inclusions : 10");
        fake.prompts.no();
        pick(f, "Deux");
        EXPECT_EQ(fake.prompts.texts(), QStringList{"Le commentaire de l'étude Un a été modifié entre-temps sur un "
                                                    "autre poste.\n\n" +
                                                    common::db::overwriteOrReloadChoice()});
        EXPECT_EQ(comment(a), "Inclusions : 10");

        pick(f, "Un");
        QTest::keyClicks(f.TxtEtude, ", 11");
        other.remove(table(Table::Etude).where("Index", a));
        fake.prompts.clear();
        pick(f, "Deux");
        EXPECT_EQ(fake.prompts.texts(), QStringList{"Le commentaire n'a pas pu être enregistré.\nEntre-temps, ces "
                                                    "données ont été supprimées ou remplacées par un autre poste ou "
                                                    "un autre programme."});

        QTest::keyClicks(f.TxtEtude, "Suivi");
        meanwhile(b, "Suivi mensuel");
        fake.prompts.clear();
        controllers->exit().endSession();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fake.prompts.texts(), QStringList());
    const auto rows = other.select(table(Table::Etude));
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->text(0, 6), "Suivi mensuel");
}

TEST_F(Studies, TheFlagFollowsTheStudiesWhateverMovesTheSelection) {
    study("ALPHA", "Un", in(100));
    for (const char *l : {"ALPHA", "BIOLAB", "ZENITH"})
        change(passageRow(l, "MARTIN"), {{"Etude_encours", true}});
    pickDoctor("MARTIN");
    pickLaboratory("BIOLAB");
    EXPECT_TRUE(w->ChkEtude()->isChecked());

    // The keyboard leaves BIOLAB, which has no study, then ZENITH, then ALPHA, which has one.
    w->LstL->setFocus();
    QTest::keyClick(w->LstL, Qt::Key_Down);
    EXPECT_EQ(w->LstL->text(), "ZENITH");
    EXPECT_EQ(flag("BIOLAB"), "0");
    QTest::keyClick(w->LstL, Qt::Key_Home);
    EXPECT_EQ(flag("ZENITH"), "0");
    EXPECT_TRUE(w->ChkEtude()->isChecked()); // ALPHA's own flag shows
    QTest::keyClick(w->LstL, Qt::Key_Down);
    EXPECT_EQ(flag("ALPHA"), "1");
    EXPECT_TRUE(w->LstL->hasFocus()); // the flag shown for a new row takes no focus

    // Another doctor by program: the pair left is checked too.
    change(passageRow("BIOLAB", "MARTIN"), {{"Etude_encours", true}});
    pickLaboratory("ALPHA");
    pickLaboratory("BIOLAB");
    pickDoctor("DUPONT");
    EXPECT_EQ(flag("BIOLAB"), "0");

    // Ticked by hand without a study: cleared when the program closes its data.
    w->ChkEtude()->click();
    EXPECT_TRUE(w->CmdFoc->hasFocus());
    EXPECT_EQ(flag("BIOLAB", "DUPONT"), "0");
    w->closeData();
    w->openData(databaseDir());
    EXPECT_EQ(flag("BIOLAB", "DUPONT"), "0");
}

TEST_F(Studies, Screenshot) {
    study("ALPHA", "Étude d'observance", in(3));
    study("BIOLAB", "Suivi tensionnel", in(-30));
    study("ZENITH", "Essai PRÉVENTION", in(120));
    state.MedecinAlerte = "MARTIN";
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    const QString dir = QStringLiteral(QUORVEL_SCREENSHOTS);
    QDir().mkpath(dir);
    for (const auto &[mode, file] : {std::pair{0, "FrmEtudes-alerte.png"}, std::pair{2, "FrmEtudes-medecin.png"}}) {
        state.ModeEtudes = uint8_t(mode);
        whileOpen([&] { controllers->studies().showStudies(); }, [&](FrmEtudes &f) {
            pick(f, "Étude d'observance");
            f.TxtEtude->setPlainText("Inclusions : 8 patients");
            EXPECT_TRUE(f.grab().save(QDir(dir).filePath(QString::fromLatin1(file))));
        });
    }
}

// The start-up finds a study due for the alert doctor: the alert opens once
// the main window is active, Esc closes it, and coming back opens no other.
TEST(StudiesAtStartup, TheAlertShowsOnce) {
    using namespace common::files;
    TestDirs dirs;
    const QString base = dirs.database(Base);
    ASSERT_TRUE(common::db::createEmptyDatabase(base));
    {
        auto db = common::db::Database::open(base).db;
        db.insert(Table::Labo, {{"Labo", QStringLiteral("BIOLAB")}});
        db.insert(Table::Etude, {{"Labo", QStringLiteral("BIOLAB")}, {"Medecin", QStringLiteral("DUPONT")},
                                 {"NomEtude", QStringLiteral("Fin proche")}, {"DateFin", in(2)}});
        db.close();
    }
    common::writeCheminBaseCfg(dirs.program(CheminBase), base);
    common::writeLines(dirs.database(Medecin), {QStringLiteral("Dupont")});
    common::writeVsIni(dirs.program(Vs), common::VsIni{});
    common::writeDocAlerte(dirs.program(DocAlerte), dirs.paths.databaseDir, QStringLiteral("DUPONT"));

    platform::FakeServices fake;
    ModuleState state;
    Program program(state, common::Paths{dirs.paths.programDir, {}, dirs.paths.configHome}, fake.services(),
                    {.screen = scaling::Screen::fromPixels(1280, 1024)});
    FrmLabo &w = program.window();
    ASSERT_EQ(program.start(), Startup::Issue::Run);
    EXPECT_EQ(state.ModeEtudes, 0);

    // Every studies window that shows is counted and closed with Esc.
    QStringList alerts;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *f = qobject_cast<FrmEtudes *>(QApplication::activeModalWidget())) {
            alerts << f->windowTitle() + " : " + names(*f).join(", ");
            QTest::keyClick(f, Qt::Key_Escape);
        }
    });
    watch.start(5);
    program.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 5000));
    EXPECT_EQ(alerts, QStringList{"  Etudes arrivant à terme : Fin proche"});
    EXPECT_EQ(state.ModeEtudes, 2);

    QWidget other;
    other.show();
    other.activateWindow();
    QTest::qWait(50);
    w.activateWindow();
    QTest::qWait(100);
    EXPECT_EQ(alerts.size(), 1);
    w.closeData();
}
