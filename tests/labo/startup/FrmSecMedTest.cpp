/*
 * Tests the role chooser shown at start-up, built over fresh folders, its own state and fake
 * prompts. With no option checked, Command1 complains and stays open; with one checked it asks for
 * confirmation, and a yes sets state.Poste, writes Vs.ini and ends as Confirmed, while a no
 * unchecks both options. Command2 refuses without writing, and Escape does not close it.
 */
#include "platform/fake/FakePrompts.h"
#include "labo/startup/FrmSecMed.h"
#include "tests/support/TestDirs.h"

#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using labo::FrmSecMed;

struct FrmSecMedTest : ::testing::Test {
    TestDirs dirs;
    labo::ModuleState state;
    platform::FakePrompts prompts;
    // Declared last so that dirs, state and prompts already exist when the dialog is built from
    // them.
    FrmSecMed dlg{state, dirs.paths, prompts};
    QString vs() const { return dirs.program(common::files::Vs); }
};

TEST_F(FrmSecMedTest, ConfirmWithoutChoiceStays) {
    EXPECT_FALSE(dlg.OptS->isChecked());
    EXPECT_FALSE(dlg.OptM->isChecked());
    dlg.Command1_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Vous n'avez pas fait le choix de l'utilisateur !")});
    EXPECT_EQ(prompts.shown[0].kind, platform::MsgKind::Critical);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(QFile::exists(vs()));
}

TEST_F(FrmSecMedTest, DeclinedConfirmationClearsBothOptions) {
    dlg.OptM->setChecked(true);
    // Answering no to the confirmation leaves no file and no option checked.
    prompts.no();
    dlg.Command1_Click();
    EXPECT_EQ(prompts.last()->text, QStringLiteral("Utilisateur : médecin"));
    EXPECT_EQ(prompts.last()->kind, platform::MsgKind::Plain); // no icon
    EXPECT_FALSE(dlg.OptS->isChecked());
    EXPECT_FALSE(dlg.OptM->isChecked());
    EXPECT_FALSE(QFile::exists(vs()));
}

TEST_F(FrmSecMedTest, ConfirmedRoleWritesVsIni) {
    struct Case { bool secretary; const char *question; int role; const char *line; };
    const Case cases[] = {
        {false, "Utilisateur : médecin", 1, "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0\r\n"},
        {true, "Utilisateur : secrétaire", 0, "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,0,0\r\n"},
    };
    // Each case builds its own state, prompts and dialog so that one case's answers and role
    // cannot carry into the other; both write the same Vs.ini path and each read sees its own
    // case's bytes.
    for (const Case &c : cases) {
        labo::ModuleState st;
        platform::FakePrompts p;
        FrmSecMed d(st, dirs.paths, p);
        (c.secretary ? d.OptS : d.OptM)->setChecked(true);
        p.yes();
        d.Command1_Click();
        EXPECT_EQ(p.last()->text, QString::fromUtf8(c.question));
        EXPECT_EQ(d.result(), FrmSecMed::Confirmed);
        // Role 1 for the doctor, 0 for the secretary.
        EXPECT_EQ(st.Poste, c.role);
        EXPECT_EQ(readBytes(vs()), QByteArray(c.line));
    }
}

TEST_F(FrmSecMedTest, CancelRefusesWithoutWriting) {
    dlg.Command2_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Ce choix est indispensable pour le lancement du programme !")});
    EXPECT_EQ(dlg.result(), FrmSecMed::Refused);
    EXPECT_FALSE(QFile::exists(vs()));
}

TEST_F(FrmSecMedTest, EscapeDoesNotClose) {
    dlg.show();
    // Escape leaves the dialog shown with result 0.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
}
