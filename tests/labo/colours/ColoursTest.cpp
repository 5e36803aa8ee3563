// The colour dialog on the main window: each target previewed, kept in
// "Vs.ini" and shown again at the next start, or put back; only its two
// buttons close it.
#include "labo/colours/StoredColours.h"
#include "labo/colours/frmCouleurs.h"
#include "labo/app/Program.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/PracticeFixture.h"
#include "tests/support/WhenModal.h"

#include <QDir>
#include <QRadioButton>
#include <QScrollBar>

using namespace labo;
using colours::Target;

namespace {

QColor back(QWidget *c) { return c->palette().color(QPalette::Base); }
QColor text(QWidget *c) { return c->palette().color(QPalette::Text); }

struct Case {
    Target target;
    QWidget *(*control)(const FrmLabo &);
    colours::Rgb stored; // what the mix 255, 0, 0 is kept as
};
const Case Cases[] = {
    {Target::Agenda, [](const FrmLabo &w) -> QWidget * { return w.FG(); }, {255, 1, 1}},
    {Target::Laboratories, [](const FrmLabo &w) -> QWidget * { return w.LstL; }, {255, 0, 0}},
    {Target::Today, [](const FrmLabo &w) -> QWidget * { return w.LstJour; }, {255, 0, 0}},
    {Target::History, [](const FrmLabo &w) -> QWidget * { return w.LstH; }, {255, 0, 0}},
};

struct Colours : Practice {
    // Chooses the target, mixes pure red, picks the blue text and applies.
    void previewRedOnBlue(frmCouleurs &d, Target t) {
        d.Opt[size_t(t)]->click();
        EXPECT_TRUE(d.CmdAppl->isEnabled());
        EXPECT_FALSE(d.CmdOK->isEnabled()) << "OK only right after Appliquer";
        d.HsbR->setValue(255);
        d.HsbV->setValue(0);
        d.HsbB->setValue(0);
        EXPECT_EQ(d.PctCouleurs->palette().color(QPalette::Window), QColor(255, 0, 0));
        d.OptC[1]->click();
        d.CmdAppl->click();
        EXPECT_FALSE(d.CmdAppl->isEnabled());
        EXPECT_TRUE(d.CmdOK->isEnabled());
        for (QRadioButton *o : d.Opt)
            EXPECT_FALSE(o->isChecked()) << "the targets are cleared";
        EXPECT_FALSE(d.HsbR->isEnabled());
        EXPECT_FALSE(d.OptC[0]->isEnabled());
    }
};

TEST_F(Colours, EachTargetPreviewedThenPutBackOrKept) {
    const QString vs = dirs.program(common::files::Vs);
    const QColor Blue(0, 0, 255), White(255, 255, 255), Black(0, 0, 0);
    for (const Case &c : Cases) {
        SCOPED_TRACE(int(c.target));
        QWidget *control = c.control(*w);
        const common::VsIni before = state;
        QFile::remove(vs);

        // Previewed, then put back: nothing stored, nothing written.
        calls.clear();
        {
            frmCouleurs d(*w);
            previewRedOnBlue(d, c.target);
            EXPECT_EQ(text(control), Blue);
            if (c.target == Target::Agenda) {
                EXPECT_EQ(colours::background(state, c.target), c.stored) << "the full days take it at once";
                EXPECT_EQ(calls, QStringList{"Affiche_Agenda"});
            } else {
                EXPECT_EQ(back(control), QColor(255, 0, 0));
                EXPECT_EQ(colours::background(state, c.target), colours::background(before, c.target));
            }
            d.CmdAnnule->click();
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
        EXPECT_EQ(text(control), Black);
        if (c.target != Target::Agenda) {
            EXPECT_EQ(back(control), White);
        }
        EXPECT_EQ(common::formatVsIni(state), common::formatVsIni(before));
        EXPECT_EQ(calls.count("Affiche_Agenda"), c.target == Target::Agenda ? 2 : 1) << "redrawn as it was";
        EXPECT_FALSE(QFile::exists(vs));

        // Previewed, then kept.
        {
            frmCouleurs d(*w);
            previewRedOnBlue(d, c.target);
            d.CmdOK->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
        EXPECT_EQ(colours::background(state, c.target), c.stored);
        EXPECT_EQ(colours::textColour(state, c.target), colours::CouleurPolice(1));
        EXPECT_EQ(text(control), Blue);
        common::VsIni written;
        ASSERT_EQ(common::readVsIni(vs, written), common::ReadStatus::Ok);
        EXPECT_EQ(common::formatVsIni(written), common::formatVsIni(state));
        // Back to white on black for the next target.
        static_cast<common::VsIni &>(state) = before;
        applyStoredColours(*w);
    }
    EXPECT_EQ(colours::CouleurPolice(5), 0);
    EXPECT_EQ(colours::CouleurPolice(-1), 0);
}

TEST_F(Colours, KeptColoursShowAtTheNextStart) {
    {
        frmCouleurs d(*w);
        d.Opt[size_t(Target::Today)]->click();
        d.OptC[2]->click(); // a red text chosen, the target left before "&Appliquer": kept all the same
        for (Target t : {Target::Laboratories, Target::History})
            previewRedOnBlue(d, t);
        d.CmdOK->click();
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(text(w->LstJour), QColor(255, 0, 0)) << "what is kept shows";
    w->closeData();

    common::writeCheminBaseCfg(dirs.program(common::files::CheminBase), databaseDir());
    ModuleState fresh;
    Program again(fresh, common::Paths{dirs.paths.programDir, {}, dirs.paths.configHome}, fake.services(),
                  {.screen = scaling::Screen::fromPixels(1280, 1024)});
    FrmLabo &w2 = again.window();
    ASSERT_EQ(again.start(), Startup::Issue::Run) << fake.prompts.texts().join('|').toStdString();
    EXPECT_EQ(back(w2.LstL), QColor(255, 0, 0));
    EXPECT_EQ(text(w2.LstL), QColor(0, 0, 255));
    EXPECT_EQ(back(w2.LstJour), QColor(255, 255, 255));
    EXPECT_EQ(text(w2.LstJour), QColor(255, 0, 0));
    EXPECT_EQ(back(w2.LstH), QColor(255, 0, 0));
    EXPECT_EQ(text(w2.FG()), QColor(0, 0, 0));
    w2.closeData();
}

TEST_F(Colours, OnlyItsButtonsCloseItAndTheAgendaIsRedrawnAfter) {
    whenModal([this](QWidget *m) {
        auto *d = qobject_cast<frmCouleurs *>(m);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->CmdAppl->isEnabled());
        EXPECT_FALSE(d->CmdOK->isEnabled());
        d->close();
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << "neither the close box nor Esc";
        calls.clear();
        d->CmdAnnule->click();
    });
    bar().click(37);
    EXPECT_EQ(calls, (QStringList{"Affiche_Agenda", "Affiche_Agenda"})) << "put back, then after the dialog";
}

TEST_F(Colours, KeptForThisRunWhenTheSettingsFileCannotBeWritten) {
    QDir(dirs.paths.programDir).mkpath(common::files::Vs + QStringLiteral("/x"));
    {
        frmCouleurs d(*w);
        previewRedOnBlue(d, Target::Laboratories);
        d.CmdOK->click();
    }
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->kind, platform::MsgKind::Exclamation);
    EXPECT_EQ(fake.prompts.last()->text, "Le fichier \"Vs.ini\" n'a pas pu être écrit : les couleurs ne seront pas "
                                         "gardées au prochain lancement.\n'" +
                                             dirs.program(common::files::Vs) + "' est un dossier, et non un fichier.");
    EXPECT_EQ(back(w->LstL), QColor(255, 0, 0));
}

} // namespace
