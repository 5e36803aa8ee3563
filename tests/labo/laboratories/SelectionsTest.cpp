// Selecting doctors and laboratories: what each selection loads, refreshes
// and warns about, by mouse, keyboard and program; the photo; the quick
// search; the pick modes of the doctors list; the start-up doctor.
#include "labo/app/Program.h"
#include "labo/shell/ToolbarController.h"
#include "tests/labo/support/PracticeFixture.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "labo/startup/Startup.h"
#include "labo/laboratories/LaboratoriesController.h"
#include "labo/doctors/DoctorsController.h"
#include "platform/widgets/PictureButton.h"

#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <sys/stat.h>

using namespace labo;
using common::db::Table;
using platform::MsgKind;
using platform::visible;

namespace {

QColor textColour(QWidget *w) { return w->palette().color(QPalette::WindowText); }
const QColor Red(255, 0, 0), DarkGreen(0, 64, 0);
const QStringList DoctorRefreshes{"Affiche_RV_Jour_et_Historique", "Affiche_Agenda", "Affiche_Dates_RV"};

using Selections = Practice;

TEST_F(Selections, DoctorThenLaboratoryByMouseKeyboardAndProgram) {
    change(passageRow("ALPHA", "MARTIN"), {{"Passage", "4"}});
    change(passageRow("BIOLAB", "MARTIN"), {{"Passage", "0"}});
    w->LstJour->addItem(QStringLiteral("BIOLAB (09h30)"));
    w->LstJour->addItem(QStringLiteral("ZENITH"));
    w->FramePP()->show();
    w->CmdPp()->hide();

    click(w->LstM, "MARTIN");
    EXPECT_EQ(calls, QStringList{"Existe_Etude"} + DoctorRefreshes);
    EXPECT_EQ(w->MedecinCourant, "MARTIN");
    EXPECT_EQ(w->LblMed->text(), "MARTIN");
    EXPECT_EQ(w->LblMedRV()->text(), "MARTIN");
    EXPECT_EQ(bar().caption(menupos::keyEtudes), "Etudes en cours  [MARTIN]");
    for (QWidget *c : std::initializer_list<QWidget *>{w->LstL, w->LstJour, w->LstH})
        EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(visible(w->LblJour) && visible(w->LblHist));
    EXPECT_FALSE(visible(w->FramePP()));
    EXPECT_TRUE(visible(w->CmdPp())); // the panel gave back the button it hid
    EXPECT_TRUE(fake.prompts.shown.empty());

    calls.clear();
    click(w->LstL, "ALPHA");
    EXPECT_EQ(calls, (QStringList{"Existe_Etude", "Affiche_Dates_RV"}));
    EXPECT_EQ(w->LaboCourant, "ALPHA");
    EXPECT_EQ(w->Data1.text("Labo"), "ALPHA");
    EXPECT_EQ(w->Data3.text("Passage"), "4");
    EXPECT_EQ(w->LblLaboratoire()->text(), "Notes pour ALPHA");
    EXPECT_EQ(w->LblPrLa()->text(), "Produits de ALPHA");
    EXPECT_TRUE(visible(w->Ts));
    EXPECT_EQ(w->Ts->selected(), 1);
    EXPECT_TRUE(visible(w->frame[0]));
    EXPECT_EQ(w->LstJour->listIndex(), -1);
    EXPECT_EQ(textColour(w->LblNb()), DarkGreen);
    EXPECT_EQ(w->ChkAbs()->text(), "Ne s'est pas présenté à son dernier rendez-vous");

    // The keyboard moves to the next line: one selection; today's line follows.
    calls.clear();
    w->LstL->setFocus();
    QTest::keyClick(w->LstL, Qt::Key_Down);
    EXPECT_EQ(w->LstL->text(), "BIOLAB");
    EXPECT_EQ(calls, QStringList{"Affiche_Dates_RV"});
    EXPECT_EQ(w->LstJour->text(), "BIOLAB (09h30)");
    EXPECT_EQ(textColour(w->Label5()), Red);
    EXPECT_EQ(textColour(w->LblNb()), Red);

    // The program selecting the line already selected runs nothing.
    calls.clear();
    pickLaboratory("BIOLAB");
    EXPECT_TRUE(calls.isEmpty());

    // On the products page, with the booking panel open.
    w->Ts->select(2);
    w->PctRV()->show();
    w->LblCom()->setEnabled(true);
    w->Lblp()->setText("X");
    calls.clear();
    pickLaboratory("ZENITH");
    EXPECT_EQ(calls, (QStringList{"Affiche_Dates_RV", "CompteRV_annuel", "AfficheProduits"}));
    EXPECT_EQ(w->Ts->selected(), 2); // a later selection keeps the page chosen
    EXPECT_FALSE(w->LblCom()->isEnabled());
    EXPECT_EQ(w->Lblp()->text(), "");
    EXPECT_EQ(w->LstJour->text(), "ZENITH");
}

// Today's line and the laboratory find each other as the database compares
// names: an appointment the update took from the secretary's copy keeps her
// spelling of the doctor's laboratory. A name spelt exactly comes first.
TEST_F(Selections, TodaysLineAndItsLaboratoryInOtherLetterCase) {
    w->LstL->addItem(QStringLiteral("Zenith")); // a file made before the keys may hold both
    struct Case {
        const char *line;
        const char *laboratory; // selected by a click on the line; "" for none
    };
    const Case cases[] = {
        {"alpha  (11h00)", "ALPHA"},
        {"Biolab ", "BIOLAB"},
        {"ZENITH (09h30)", "ZENITH"},
        {"Zenith", "Zenith"},
        {"OMEGA (10h00)", ""},
    };
    pickDoctor("MARTIN");
    for (const Case &c : cases)
        w->LstJour->addItem(QString::fromUtf8(c.line));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        w->LstL->setListIndex(-1);
        w->LstJour->setListIndex(-1);
        click(w->LstJour, QString::fromUtf8(c.line));
        EXPECT_EQ(w->LstL->text(), QString::fromUtf8(c.laboratory));
        if (!*c.laboratory)
            continue;
        // The laboratory picked in its list selects its line of today.
        w->LstJour->setListIndex(-1);
        w->LstL->setListIndex(-1);
        pickLaboratory(QString::fromUtf8(c.laboratory));
        EXPECT_EQ(w->LstJour->text(), QString::fromUtf8(c.line));
    }
}

TEST_F(Selections, MissedAppointmentWarnings) {
    change(passageRow("ALPHA", "MARTIN"), {{"Abs", true}, {"DateAbs", "12/11/2026"}});
    change(passageRow("BIOLAB", "MARTIN"), {{"Abs", true}});
    const QString missing = QStringLiteral("ALPHA ne s'est pas présenté à son dernier RV !");

    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    EXPECT_EQ(fake.prompts.texts(), QStringList{missing});
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Critical);
    EXPECT_EQ(w->Ts->selected(), 2);
    EXPECT_TRUE(visible(w->frame[1]));
    EXPECT_EQ(w->ChkAbs()->text(), "Ne s'est pas présenté à son dernier rendez-vous du \n\n12/11/2026");

    // Another doctor, on the card page: no warning.
    w->Ts->select(1);
    fake.prompts.clear();
    calls.clear();
    pickDoctor("DUPONT");
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(calls, DoctorRefreshes);
    // Back to the doctor who was missed: the warning, its refreshes, and the products page.
    calls.clear();
    pickDoctor("MARTIN");
    EXPECT_EQ(fake.prompts.texts(), QStringList{missing});
    // (the products page fills its list when it shows)
    EXPECT_EQ(calls, (QStringList{"Affiche_Dates_RV", "Affiche_Agenda", "Affiche_RV_Jour_et_Historique",
                                   "AfficheProduits"}));
    EXPECT_EQ(w->Ts->selected(), 2);
    // From the agenda the page stays.
    controllers->toolbar().Img_Click(3);
    pickDoctor("DUPONT");
    fake.prompts.clear();
    pickDoctor("MARTIN");
    EXPECT_EQ(fake.prompts.texts(), QStringList{missing});
    EXPECT_EQ(w->Ts->selected(), 3);

    // Without a date the caption has none.
    fake.prompts.clear();
    pickLaboratory("BIOLAB");
    EXPECT_EQ(w->ChkAbs()->text(), "Ne s'est pas présenté à son dernier rendez-vous");

    // Data3 still holds MARTIN's missed row of BIOLAB, but it is not the
    // pair of the new selection: no laboratory, or no doctor, means no warning.
    w->LstL->setListIndex(-1);
    fake.prompts.clear();
    pickDoctor("DUPONT");
    pickDoctor("MARTIN");
    EXPECT_TRUE(fake.prompts.shown.empty());
    pickLaboratory("BIOLAB");
    EXPECT_EQ(fake.prompts.shown.size(), 1u);
    w->LstM->selectQuietly(-1);
    fake.prompts.clear();
    pickLaboratory("ALPHA");
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(w->Data3.text("Labo"), "BIOLAB"); // kept, as without a doctor
}

// The pair's rights or the card unreadable: the selection says so, and the
// booking, whose refusal of a laboratory reads those rights, does not open
// on rights it could not read.
struct DamagedSelection : Practice {
    void select(Table damaged, const QString &says, bool bookingOpens) {
        w->CboMois()->addItems({QStringLiteral("Mars")});
        w->CboMois()->setListIndex(0);
        w->CboAn()->addItems({QStringLiteral("2004")});
        w->CboAn()->setListIndex(0);
        pickDoctor(QStringLiteral("MARTIN"));
        damage(damaged);
        fake.prompts.clear();
        pickLaboratory(QStringLiteral("ALPHA"));
        ASSERT_EQ(fake.prompts.shown.size(), 1u) << fake.prompts.texts().join(" | ").toStdString();
        EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(says)) << fake.prompts.shown[0].text.toStdString();
        EXPECT_TRUE(pointsToTheRepair(fake.prompts.shown[0].text));
        EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Critical);

        fake.prompts.clear();
        w->CmdRV()->click();
        EXPECT_EQ(visible(w->PctRV()), bookingOpens) << fake.prompts.texts().join(" | ").toStdString();
        if (!bookingOpens) {
            ASSERT_EQ(fake.prompts.shown.size(), 1u);
            EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(says));
        }
    }
};

TEST_F(DamagedSelection, UnreadableRightsAreSaidAndNoBookingOpensOnThem) {
    select(Table::Passage, QStringLiteral("Les droits de visite de ALPHA avec MARTIN n'ont pas pu être lus."), false);
}

TEST_F(DamagedSelection, UnreadableCardIsSaid) {
    select(Table::Labo, QStringLiteral("La fiche de ALPHA n'a pas pu être lue."), true);
}

TEST_F(Selections, PhotoAtSelection) {
    const QString photos = dirs.database("Photos");
    QDir().mkpath(photos);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photos + "/vm.png"));
    writeBytes(photos + "/pas-une-image.jpg", "texte");
    const QString fifo = photos + "/tube.jpg";
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString incorrect = QStringLiteral("Le chemin du fichier 'Photo' est incorrect, pensez à le modifier.");

    struct Case { QVariant path; bool image; bool message; QString after; };
    const QVariant nul;
    const Case cases[] = {
        {photos + "/vm.png", true, false, photos + "/vm.png"},
        {nul, false, false, QString()},
        {QString(), false, false, QString()},
        // No picture for good, as the photo chooser finds it: forgotten. Gone
        // from a folder that is there, a folder, a pipe, not a picture.
        {photos + "/parti.jpg", false, true, QString()},
        {photos, false, true, QString()},
        {fifo, false, true, QString()},
        {photos + "/pas-une-image.jpg", false, true, QString()},
        // Cannot be read now, and kept: a folder not there (a server not
        // mounted), a path of another system.
        {dirs.database("Absent/vm.jpg"), false, true, dirs.database("Absent/vm.jpg")},
        {QStringLiteral("C:\\Quorvel\\Photos\\vm.jpg"), false, true, QStringLiteral("C:\\Quorvel\\Photos\\vm.jpg")},
    };
    pickDoctor("DUPONT");
    for (const Case &c : cases) {
        const std::string name = c.path.toString().toStdString();
        change(table(Table::Labo).where("Labo", "ALPHA"), {{"Photo", c.path}});
        w->LstL->setListIndex(-1);
        fake.prompts.clear();
        pickLaboratory("ALPHA");
        EXPECT_EQ(!w->ImgVM()->pixmap().isNull(), c.image) << name;
        EXPECT_EQ(fake.prompts.saw(incorrect), c.message) << name;
        if (c.message) {
            EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Information) << name;
        }
        const auto rows = base().select(table(Table::Labo).where("Labo", "ALPHA"));
        EXPECT_EQ(rows->text(0, common::db::tableDef(Table::Labo).position("Photo")), c.after) << name;
        EXPECT_EQ(w->LblLaboratoire()->text(), "Notes pour ALPHA") << name;   // the selection went on
    }

    // Whatever the path, its message is said once over three selections.
    for (const QString &path : {dirs.database("Ailleurs/vm.jpg"), photos + "/pas-une-image.jpg"}) {
        change(table(Table::Labo).where("Labo", "ALPHA"), {{"Photo", path}});
        fake.prompts.clear();
        for (int round = 0; round < 3; ++round) {
            w->LstL->setListIndex(-1);
            pickLaboratory("ALPHA");
        }
        EXPECT_EQ(fake.prompts.texts(), QStringList{incorrect}) << path.toStdString();
    }
}

TEST_F(Selections, QuickSearchByFirstLetters) {
    for (int i = 1; i <= 20; ++i)
        w->LstL->addItem(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')));
    w->LstL->addItem("ALBA");
    pickDoctor("DUPONT");
    pickLaboratory("ZENITH");

    calls.clear();
    fake.prompts.answer("m05");
    click(w->LstL, "ZENITH", Qt::RightButton);
    EXPECT_EQ(fake.prompts.shown.at(0).title, "Recherche rapide");
    EXPECT_EQ(fake.prompts.shown.at(0).text, "Inscrire les premières lettres \ndu nom du laboratoire");
    EXPECT_EQ(w->LstL->text(), "M05");
    EXPECT_EQ(w->LstL->indexAt(QPoint(3, 3)).row(), indexOf(w->LstL, "M05")); // first line shown
    EXPECT_EQ(calls.first(), "Existe_Etude");
    EXPECT_EQ(w->LblLaboratoire()->text(), "Notes pour M05");

    fake.prompts.clear();
    fake.prompts.answer("al");
    controllers->laboratories().LstL_MouseDown(Qt::RightButton);
    EXPECT_EQ(w->LstL->text(), "ALBA"); // before ALPHA

    fake.prompts.clear();
    fake.prompts.answer("x");
    controllers->laboratories().LstL_MouseDown(Qt::RightButton);
    EXPECT_EQ(fake.prompts.texts().last(), "Pas de nom de laboratoire commençant par X");
    EXPECT_EQ(fake.prompts.shown.back().kind, MsgKind::Information);
    EXPECT_EQ(w->LstL->text(), "ALBA");

    fake.prompts.clear();
    fake.prompts.answer("alphabet");
    controllers->laboratories().LstL_MouseDown(Qt::RightButton);
    EXPECT_EQ(fake.prompts.texts().last(), "Pas de nom de laboratoire commençant par ALPHABET");

    for (bool cancel : {true, false}) {
        fake.prompts.clear();
        cancel ? fake.prompts.cancel() : fake.prompts.answer("");
        controllers->laboratories().LstL_MouseDown(Qt::RightButton);
        EXPECT_EQ(fake.prompts.shown.size(), 1u);
        EXPECT_EQ(w->LstL->text(), "ALBA");
    }
}

TEST_F(Selections, PickModesRecordTheClickedDoctorOnce) {
    // Start-up doctor, yes: his place in the sorted list, in "Vs.ini".
    bar().setChecked(menupos::keySelectMedecin, true);
    state.ModeChoixMedecin = 1;
    fake.prompts.yes();
    pickDoctor("MARTIN");
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Sélectionner MARTIN au lancement de Quorvel ?"});
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::QuestionOk);
    EXPECT_EQ(state.MedecinLancement, 1);
    EXPECT_TRUE(readBytes(dirs.program("Vs.ini")).startsWith("1,255,150,150,"));
    EXPECT_EQ(state.ModeChoixMedecin, 0);
    EXPECT_EQ(w->LblMed->text(), "MARTIN");

    // No: the option unchecks, nothing is written, the doctor is selected all the same.
    QFile::remove(dirs.program("Vs.ini"));
    state.MedecinLancement = -1;
    state.ModeChoixMedecin = 1;
    fake.prompts.clear();
    fake.prompts.no();
    pickDoctor("DUPONT");
    EXPECT_FALSE(bar().isChecked(menupos::keySelectMedecin));
    EXPECT_FALSE(QFile::exists(dirs.program("Vs.ini")));
    EXPECT_EQ(state.MedecinLancement, -1);
    EXPECT_EQ(state.ModeChoixMedecin, 0);
    EXPECT_EQ(w->LblMed->text(), "DUPONT");

    // Alert doctor: no question, "Doc_Alerte.ini" replaced.
    writeBytes(dirs.program("Doc_Alerte.ini"), "ancien\r\nANCIEN\r\n");
    bar().setEnabled(menupos::keyGenerer, false);
    state.ModeChoixMedecin = 2;
    fake.prompts.clear();
    pickDoctor("MARTIN");
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Alerte pour les études de MARTIN"});
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Plain);
    EXPECT_EQ(common::readLines(dirs.program("Doc_Alerte.ini")),
              (QStringList{dirs.paths.databaseDir, "MARTIN"}));
    EXPECT_EQ(state.MedecinAlerte, "MARTIN");
    EXPECT_TRUE(bar().isEnabled(menupos::keyGenerer));
    EXPECT_EQ(bar().caption(menupos::keyMedecinAlerte), "&Médecin concerné par l'alerte [actuellement MARTIN]");
    EXPECT_EQ(state.ModeChoixMedecin, 0);

    // Once: the next click only selects.
    fake.prompts.clear();
    pickDoctor("DUPONT");
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(state.MedecinAlerte, "MARTIN");
}

// The start-up selects its doctor before the laboratories are listed: the
// selection runs, and no missed appointment can be read then.
TEST(StartupDoctor, StartUpDoctorIsSelectedWithoutLaboratory) {
    TestDirs dirs;
    const QString base = dirs.database(common::files::Base);
    ASSERT_TRUE(common::db::createEmptyDatabase(base));
    {
        auto db = common::db::Database::open(base).db;
        db.insert(Table::Labo, {{"Labo", "ALPHA"}});
        db.insert(Table::Passage, {{"Labo", "ALPHA"}, {"Medecin", "MARTIN"}, {"Abs", true}});
        db.close();
    }
    common::writeCheminBaseCfg(dirs.program(common::files::CheminBase), base);
    common::writeLines(dirs.database(common::files::Medecin), {"Martin", "dupont"});
    common::VsIni vs;
    vs.MedecinLancement = 1; // MARTIN, second in alphabetical order
    common::writeVsIni(dirs.program(common::files::Vs), vs);

    platform::FakeServices f;
    labo::ModuleState st;
    labo::Program program(st, dirs.paths, f.services(), {.screen = labo::scaling::Screen::fromPixels(1280, 1024)});
    labo::FrmLabo &w = program.window();
    QStringList calls;
    w.procedures.Affiche_Agenda.on([&] { calls << "Affiche_Agenda"; });
    ASSERT_EQ(program.start(), labo::Startup::Issue::Run);
    EXPECT_TRUE(f.prompts.shown.empty()) << f.prompts.texts().join('|').toStdString();
    EXPECT_EQ(w.LblMed->text(), "MARTIN");
    EXPECT_EQ(w.MedecinCourant, "MARTIN");
    EXPECT_TRUE(w.LstL->isEnabled());
    EXPECT_EQ(w.menu().caption(menupos::keyEtudes), "Etudes en cours  [MARTIN]");
    EXPECT_FALSE(calls.isEmpty());
}

} // namespace
