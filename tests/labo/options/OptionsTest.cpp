// The "Options" menu: each option in force at once and kept whole in its
// file, the two doctor picks through the doctors list, the alert at log-on.
#include "tests/labo/support/PracticeFixture.h"
#include "labo/core/registry/AutostartRegistry.h"
#include "platform/widgets/Controls.h"
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>

using namespace labo;
using namespace common::files;
using platform::MsgKind;

namespace {

// Wraps the practice fixture with readers for the two option files; each reader expects the read
// to succeed, so a missing or unreadable file fails the test.
struct Options : Practice {
    void SetUp() override {
        Practice::SetUp();
        // Values the rewrites must keep.
        state.FondLaboR = 12;
        state.PoliceHisto = 65535;
        state.Poste = 0;
    }
    void click(int position) { bar().click(position); }
    // Reads Vs.ini from the program folder anew on each call, so checks see what was written to
    // the file rather than the in-memory state.
    common::VsIni vsIni() {
        common::VsIni v;
        EXPECT_EQ(common::readVsIni(dirs.program(Vs), v), common::ReadStatus::Ok);
        return v;
    }
    common::HeureRv heureRv() {
        common::HeureRv h;
        h.EnregistreHeureRV = h.InterfaceColoree = 7; // neither of the values written
        EXPECT_EQ(common::readHeureRv(dirs.program(HeureRV), h), common::ReadStatus::Ok);
        return h;
    }
};

TEST_F(Options, EachCheckItemIsInForceAtOnceAndKeptWhole) {
    // Both items are ticked first so that each click below turns its option off.
    bar().setChecked(menupos::keyInterface, true);
    bar().setChecked(menupos::keyEnregistreHRV, true);

    click(menupos::keyEnregistreHRV); // off
    EXPECT_EQ(state.EnregistreHeureRV, 0);
    EXPECT_EQ(heureRv().EnregistreHeureRV, 0);
    // Storing one option rewrites HeureRV whole, so InterfaceColoree, still on, is read back as 1
    // and not as the seed 7.
    EXPECT_EQ(heureRv().InterfaceColoree, 1) << "the other value of the file is written too";

    click(menupos::keyInterface); // off: the plain background and black headings at once
    EXPECT_EQ(state.InterfaceColoree, 0);
    EXPECT_EQ((std::pair{heureRv().EnregistreHeureRV, heureRv().InterfaceColoree}), (std::pair<uint8_t, uint8_t>{0, 0}));
    // Label6's heading colour follows the option at once: black when off, white when back on.
    EXPECT_EQ(w->Label6->palette().color(QPalette::WindowText), QColor(Qt::black));
    click(menupos::keyInterface); // on again
    EXPECT_EQ(heureRv().InterfaceColoree, 1);
    EXPECT_EQ(w->Label6->palette().color(QPalette::WindowText), QColor(Qt::white));

    click(menupos::keySupprimeMess); // on
    EXPECT_EQ(state.SansConfirmation, 1);
    // Storing SansConfirmation rewrites Vs.ini whole; the three values set in SetUp must come back
    // unchanged.
    const common::VsIni v = vsIni();
    EXPECT_EQ(v.SansConfirmation, 1);
    EXPECT_EQ(v.FondLaboR, 12);
    EXPECT_EQ(v.PoliceHisto, 65535);
    EXPECT_EQ(v.Poste, 0);
    click(menupos::keySupprimeMess); // off
    EXPECT_EQ(vsIni().SansConfirmation, 0);

    EXPECT_TRUE(fake.prompts.shown.empty()) << "no question before an option is stored";
}

TEST_F(Options, AFileThatCannotBeWrittenIsSaidAndTheOptionHoldsForTheRun) {
    // The program folder is read-only for this scope, so Vs.ini cannot be created.
    ReadOnlyFolder readOnly(dirs.paths.programDir);
    click(menupos::keySupprimeMess);
    EXPECT_EQ(state.SansConfirmation, 1);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Le fichier \"Vs.ini\" n'a pas pu être écrit : ce choix ne sera pas "
                                          "conservé au prochain lancement.");
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Exclamation);
    // The failed write leaves no file behind, while the state keeps the new value.
    EXPECT_FALSE(QFile::exists(dirs.program(Vs)));
}

TEST_F(Options, StartupDoctorIsPickedInTheDoctorsListAndForgottenByUnticking) {
    click(menupos::keySelectMedecin);
    EXPECT_EQ(fake.prompts.last()->text,
              "Clickez, dans la liste des médecins, sur celui à sélectionner au lancement du programme .");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);
    // Mode 1 makes the next click in the doctors list pick the start-up doctor.
    EXPECT_EQ(state.ModeChoixMedecin, 1);

    // Yes answers the confirmation the click raises; Vs.ini then holds MARTIN's index in the list
    // and the mode returns to 0.
    fake.prompts.yes();
    Practice::click(w->LstM, "MARTIN");
    EXPECT_TRUE(fake.prompts.saw("Sélectionner MARTIN au lancement de Quorvel ?"));
    EXPECT_EQ(state.ModeChoixMedecin, 0);
    EXPECT_EQ(vsIni().MedecinLancement, indexOf(w->LstM, "MARTIN"));
    EXPECT_TRUE(bar().isChecked(menupos::keySelectMedecin));

    fake.prompts.clear();
    // Unticking forgets the doctor without a question: -1 in the state and in the file, with the
    // other values of Vs.ini kept.
    click(menupos::keySelectMedecin); // unticked
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(state.MedecinLancement, -1);
    EXPECT_EQ(vsIni().MedecinLancement, -1);
    EXPECT_EQ(vsIni().FondLaboR, 12);

    // Ticked then unticked before any click: the next click only selects.
    click(menupos::keySelectMedecin);
    click(menupos::keySelectMedecin);
    fake.prompts.clear();
    Practice::click(w->LstM, "DUPONT");
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(w->LstM->text(), "DUPONT");
    EXPECT_EQ(vsIni().MedecinLancement, -1);
}

TEST_F(Options, AlertDoctorIsPickedInTheDoctorsList) {
    // None recorded yet: straight to the instruction.
    click(menupos::keyMedecinAlerte);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Pour sélectionner un médecin, clickez, dans la liste des médecins, sur "
                                          "celui qui est concerné par l'alerte.");
    EXPECT_EQ(state.ModeChoixMedecin, 2);
    // keyGenerer is disabled by hand to show that recording an alert doctor enables it.
    bar().setEnabled(menupos::keyGenerer, false);
    Practice::click(w->LstM, "DUPONT");
    // With no doctor recorded before, the click writes DUPONT to DocAlerte without asking.
    EXPECT_EQ(common::readDocAlerte(dirs.program(DocAlerte))->doctor, "DUPONT");
    EXPECT_TRUE(bar().isEnabled(menupos::keyGenerer));

    // One recorded: the change is asked first; No leaves everything.
    fake.prompts.clear();
    // No to the change question: a single Question prompt, and mode 0 so later list clicks only
    // select.
    fake.prompts.no();
    click(menupos::keyMedecinAlerte);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Le médecin actuellement sélectionné est : DUPONT.\nVoulez-vous changer ?");
    EXPECT_EQ(fake.prompts.shown[0].what, platform::FakePrompts::What::Question);
    EXPECT_EQ(state.ModeChoixMedecin, 0);
}

// The doctor already selected, clicked after either pick option, is the one
// recorded; the next click on another doctor only selects him.
TEST_F(Options, TheDoctorAlreadySelectedIsPickedByItsClick) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "start-up doctor" : "alert doctor");
        pickDoctor("DUPONT");
        fake.prompts.clear();
        if (mode == 1) {
            // Unticked first so the click ticks the item and enters mode 1; the queued Yes answers
            // the question the doctor click raises.
            bar().setChecked(menupos::keySelectMedecin, false);
            click(menupos::keySelectMedecin);
            fake.prompts.yes();
        } else {
            // The mode-1 pass records no alert doctor, so this click goes straight to mode 2
            // without a change question.
            click(menupos::keyMedecinAlerte);
        }
        ASSERT_EQ(state.ModeChoixMedecin, mode);

        // DUPONT is already the selection, and the click still records him.
        Practice::click(w->LstM, "DUPONT");
        EXPECT_EQ(state.ModeChoixMedecin, 0);
        if (mode == 1) {
            EXPECT_TRUE(fake.prompts.saw("Sélectionner DUPONT au lancement de Quorvel ?"));
            EXPECT_EQ(vsIni().MedecinLancement, indexOf(w->LstM, "DUPONT"));
        } else {
            EXPECT_TRUE(fake.prompts.saw("Alerte pour les études de DUPONT"));
            EXPECT_EQ(common::readDocAlerte(dirs.program(DocAlerte))->doctor, "DUPONT");
        }

        fake.prompts.clear();
        // The mode is back to 0, so MARTIN is only selected and the recorded doctor stays DUPONT.
        Practice::click(w->LstM, "MARTIN");
        EXPECT_TRUE(fake.prompts.shown.empty());
        EXPECT_EQ(w->LstM->text(), "MARTIN");
        if (mode == 1) {
            EXPECT_EQ(vsIni().MedecinLancement, indexOf(w->LstM, "DUPONT"));
        } else {
            EXPECT_EQ(common::readDocAlerte(dirs.program(DocAlerte))->doctor, "DUPONT");
        }
    }
}

TEST_F(Options, AlertAtLogOnIsTickedOnlyWhenItsEntryIsThere) {
    click(menupos::keyGenerer); // on
    EXPECT_EQ(fake.prompts.last()->text, "Cette option permet de détecter une étude arrivant à son terme au démarrage "
                                         "de l'ordinateur, sans avoir à lancer le programme.");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
    // Ticking creates the log-on entry that Existe_Alerte_Demarrage finds in the given paths.
    EXPECT_TRUE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    EXPECT_TRUE(bar().isChecked(menupos::keyGenerer));

    fake.prompts.clear();
    click(menupos::keyGenerer); // off
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    EXPECT_FALSE(bar().isChecked(menupos::keyGenerer));

    // An autostart folder that cannot be written: the mark stays off and says why.
    ASSERT_TRUE(QDir().mkpath(labo::registry::autostartDir(dirs.paths)));
    ReadOnlyFolder readOnly(labo::registry::autostartDir(dirs.paths));
    click(menupos::keyGenerer);
    // The failed write leaves the item unticked and no entry, with an Exclamation that names the
    // file.
    EXPECT_FALSE(bar().isChecked(menupos::keyGenerer));
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    EXPECT_TRUE(fake.prompts.last()->text.startsWith("L'alerte au démarrage n'a pas pu être enregistrée : le fichier '"));
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Exclamation);
}

} // namespace
