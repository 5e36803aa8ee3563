// The absence days window: the calendar and the date boxes, recording a
// range, the list, deleting, quitting; and the menu command that opens it on
// the main window, whose agenda marks the days at once.
#include "labo/absences/FrmDate.h"
#include "common/Dates.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "tests/labo/support/MarchFixture.h"
#include "tests/support/WhenModal.h"

#include <QCalendarWidget>

using labo::FrmDate;
using platform::MsgKind;

namespace {

// Each test has its own directories, a FakePrompts that records messages and supplies answers, and
// a count of calls to the redraw callback given to FrmDate.
struct FrmDateTest : ::testing::Test {
    TestDirs dirs;
    platform::FakePrompts prompts;
    int redraws = 0;
    // Dereferenced at once, so of() is assumed to succeed for this doctor's name.
    labo::absences::AbsenceFile file = *labo::absences::AbsenceFile::of(dirs.paths.databaseDir, Martin);
    std::unique_ptr<FrmDate> f;

    // Waits until the window is active, because later checks read which widget has focus.
    void open() {
        f = std::make_unique<FrmDate>(Martin, file, QDate(2005, 5, 1), prompts, [this] { ++redraws; });
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // Fills the start and end boxes directly, without going through the calendar.
    void boxes(const char *start, const char *end) {
        f->MEB3->setText(QString::fromLatin1(start));
        f->MEB4->setText(QString::fromLatin1(end));
    }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < f->LstDateAbs->count(); ++i)
            out << f->LstDateAbs->itemText(i);
        return out;
    }
    QByteArray bytes() const { return readBytes(file.path()); }
};

} // namespace

TEST_F(FrmDateTest, OpensOnTheDoctorsDaysAndTheCalendarFillsStartThenEnd) {
    // The file is written unsorted with bare line feeds; the list shows the days sorted, and the
    // label counts both.
    writeBytes(file.path(), "03/03/2004\n02/03/2004\n");
    open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("      Dates d'absence de DR MARTIN"));
    EXPECT_EQ(listed(), (QStringList{"02/03/2004", "03/03/2004"}));
    EXPECT_EQ(f->LblAbsMed->text(), QStringLiteral("2 jour(s) d'absence"));
    EXPECT_FALSE(f->listShown());
    EXPECT_EQ(f->MV->selectedDate(), QDate(2005, 5, 1));
    EXPECT_EQ(f->MEB3->text(), QStringLiteral("__/__/____"));

    // The first click fills the start box and the second fills the end box. A third click, with
    // both boxes filled, changes neither, and focus ends on OK.
    emit f->MV->clicked(QDate(2005, 5, 10));
    emit f->MV->clicked(QDate(2005, 5, 14));
    emit f->MV->clicked(QDate(2005, 5, 20)); // both hold a day: nothing changes
    EXPECT_EQ(f->MEB3->text(), QStringLiteral("10/05/2005"));
    EXPECT_EQ(f->MEB4->text(), QStringLiteral("14/05/2005"));
    EXPECT_EQ(QApplication::focusWidget(), f->CmdOK);

    // A day from the calendar cannot be typed over: the box taking the focus empties it.
    f->MEB3->setFocus();
    // Entering the box swaps in the typing mask, which lays out typed digits: 12052005 shows as
    // 12/05/2005.
    EXPECT_EQ(f->MEB3->text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(f->MEB3->mask(), FrmDate::TypingMask);
    QTest::keyClicks(f->MEB3, QStringLiteral("12052005"));
    EXPECT_EQ(f->MEB3->text(), QStringLiteral("12/05/2005"));
    // The start box now holds a typed day and the end box still holds the calendar's, so a click
    // changes neither.
    emit f->MV->clicked(QDate(2005, 5, 20));
    EXPECT_EQ(f->MEB4->text(), QStringLiteral("14/05/2005"));
}

TEST_F(FrmDateTest, RecordsARangeUpToADayAlreadyListed) {
    // The file already holds 12 May. Recording 10 to 14 May writes 10 and 11, then stops at 12
    // with the "already recorded" message, so 13 and 14 are never written.
    writeBytes(file.path(), "12/05/2005\r\n");
    open();
    boxes("10/05/2005", "14/05/2005");
    f->CmdOK->click();
    ASSERT_EQ(prompts.texts(), QStringList{QStringLiteral("Date déjà enregistrée !")});
    EXPECT_EQ(prompts.last()->kind, MsgKind::Information);
    // New days are appended after the existing line with CRLF endings; the list, shown now with
    // focus on CmdQuitte, has all three sorted.
    EXPECT_EQ(bytes(), QByteArray("12/05/2005\r\n10/05/2005\r\n11/05/2005\r\n"));
    EXPECT_TRUE(f->listShown());
    EXPECT_EQ(QApplication::focusWidget(), f->CmdQuitte);
    EXPECT_EQ(listed(), (QStringList{"10/05/2005", "11/05/2005", "12/05/2005"}));
    EXPECT_EQ(f->LblAbsMed->text(), QStringLiteral("3 jour(s) d'absence"));
    EXPECT_EQ(redraws, 1);

    // CmdAjout returns to entry with emptied boxes. A range across the year end is then recorded
    // with no prompt and a second redraw.
    f->CmdAjout->click();
    EXPECT_FALSE(f->listShown());
    EXPECT_EQ(f->MEB3->text(), QStringLiteral("__/__/____")); // emptied
    boxes("31/12/2005", "01/01/2006");
    f->CmdOK->click();
    EXPECT_EQ(prompts.shown.size(), 1u); // no confirmation
    EXPECT_EQ(bytes(), QByteArray("12/05/2005\r\n10/05/2005\r\n11/05/2005\r\n31/12/2005\r\n01/01/2006\r\n"));
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(redraws, 2);
}

TEST_F(FrmDateTest, ABadEntryWritesNothing) {
    open();
    // Each case gives a bad pair of boxes, the expected message kind and text, and whether the
    // start box is emptied afterwards.
    struct Case {
        const char *start, *end;
        MsgKind kind;
        const char *message;
        bool emptied;
    } cases[] = {
        {"10/05/2005", "__/__/____", MsgKind::Exclamation, "Les dates d'absence sont mal renseignées !", false},
        {"10/05/2005", "14/0_/____", MsgKind::Exclamation, "Les dates d'absence sont mal renseignées !", false},
        {"14/05/2005", "10/05/2005", MsgKind::Critical, "La date de fin est antérieure à la date de début !", true},
        {"31/02/2005", "01/03/2005", MsgKind::Plain, "La date 31/02/2005 n'existe pas.", false},
    };
    // The cases are an empty end box, a partly typed end box, an end before the start (the only
    // case that empties the start box), and 31 February. None creates the file or redraws.
    for (const Case &c : cases) {
        prompts.clear();
        boxes(c.start, c.end);
        f->CmdOK->click();
        ASSERT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)}) << c.start;
        EXPECT_EQ(prompts.last()->kind, c.kind) << c.start;
        EXPECT_EQ(f->MEB3->text() == QStringLiteral("__/__/____"), c.emptied) << c.start;
        EXPECT_FALSE(file.exists()) << c.start;
    }
    EXPECT_EQ(redraws, 0);
}

TEST_F(FrmDateTest, DeletesADayWhereverTheFileHoldsItOrEverything) {
    // 02/03/2004 appears twice in the file, in different places; CmdSupprime shows the list with
    // all three lines.
    writeBytes(file.path(), "02/03/2004\r\n03/03/2004\r\n02/03/2004\r\n");
    open();
    f->CmdSupprime->click();
    ASSERT_EQ(listed(), (QStringList{"02/03/2004", "02/03/2004", "03/03/2004"}));
    // Selects the row, then double-clicks the centre of its line in the viewport.
    const auto doubleClick = [&](int row) {
        f->LstDateAbs->setListIndex(row);
        const QRect r = f->LstDateAbs->lineRect(row);
        QTest::mouseDClick(f->LstDateAbs->viewport(), Qt::LeftButton, {}, r.center());
    };

    // A no answer keeps all three lines.
    prompts.no();
    doubleClick(0);
    EXPECT_EQ(prompts.last()->text, QStringLiteral("Supprimer 02/03/2004 ?"));
    EXPECT_EQ(listed().size(), 3);

    prompts.yes();
    doubleClick(0);
    // Yes removes every line of the file holding that day, wherever it sits, but the list drops
    // only the clicked line; the label follows the list and counts 2.
    EXPECT_EQ(bytes(), QByteArray("03/03/2004\r\n"));
    EXPECT_EQ(listed(), (QStringList{"02/03/2004", "03/03/2004"})); // one line gone until reopened
    EXPECT_EQ(f->LblAbsMed->text(), QStringLiteral("2 jour(s) d'absence"));

    prompts.no();
    // CmdEfface asks first: no keeps the file, while yes deletes the file itself and empties the
    // list and the count.
    f->CmdEfface->click();
    EXPECT_TRUE(file.exists());
    prompts.yes();
    f->CmdEfface->click();
    EXPECT_EQ(prompts.last()->text, QStringLiteral("Tout effacer ?"));
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(f->LblAbsMed->text(), QStringLiteral("0 jour(s) d'absence"));
    EXPECT_EQ(f->LstDateAbs->count(), 0);
}

TEST_F(FrmDateTest, QuittingOffersToRecordFilledBoxesAndRedrawsTheAgenda) {
    // how is the way of closing, asked and yes say whether the save question comes and how it is
    // answered, and file is the expected contents afterwards.
    struct Case {
        const char *how;
        const char *start, *end;
        bool asked, yes;
        QByteArray file;
    } cases[] = {
        {"&Quitter", "10/05/2005", "11/05/2005", true, true, "10/05/2005\r\n11/05/2005\r\n"},
        {"Esc", "10/05/2005", "11/05/2005", true, false, ""},
        {"close box", "10/05/2005", "__/__/____", false, false, ""},
        {"&Quitter of the list", "__/__/____", "__/__/____", false, false, ""},
    };
    // Each case starts with no file, no prompts and a redraw count of zero. Only two filled boxes
    // bring the save question, and every way of closing must hide the window and redraw at least
    // once.
    for (const Case &c : cases) {
        file.removeAll();
        prompts.clear();
        redraws = 0;
        open();
        boxes(c.start, c.end);
        // The answer is queued before closing, since the question is asked during the close.
        if (c.asked)
            c.yes ? prompts.yes() : prompts.no();
        const QString how = QString::fromLatin1(c.how);
        if (how == u"&Quitter")
            f->CmdAnnule->click();
        else if (how == u"Esc")
            QTest::keyClick(f.get(), Qt::Key_Escape);
        else if (how == u"close box")
            f->close();
        else
            f->CmdQuitte->click();
        EXPECT_EQ(prompts.saw(QStringLiteral("Enregistrer les absences ?")), c.asked) << c.how;
        EXPECT_FALSE(f->isVisible()) << c.how;
        EXPECT_GE(redraws, 1) << c.how;
        // A missing file compares as empty bytes, so "no file" matches an empty expectation.
        EXPECT_EQ(file.exists() ? bytes() : QByteArray(), c.file) << c.how;
    }
}

namespace {

// "Jours sans RV pour congés, absences...".
int jourRV() {
    // Menu position of the entry keyed keyJourRV, or -1 if no entry has that key.
    for (const labo::MenuEntry &e : labo::kMenu)
        if (e.key == u"keyJourRV")
            return e.position;
    return -1;
}

// Opens the test database on the main window, fills the month list and the year 2004, and opens
// the agenda, so a doctor and month can then be picked.
struct Absences : MainWindow {
    void SetUp() override {
        MainWindow::SetUp();
        // The returned value is closed at once; the window then opens the data from the same
        // directory.
        doctorsMarch(dirs.paths.databaseDir, *w->settings).close();
        state.CheminBase = dirs.paths.databaseDir;
        ASSERT_TRUE(w->openData(dirs.database(QStringLiteral("Labo.mdb"))));
        for (const QString &m : common::MonthNames)
            w->CboMois()->addItem(m);
        w->CboAn()->addItem(QStringLiteral("2004"));
        openAgenda();
    }
    // Adds the name to the doctor list and selects it, then selects 2004 and month index 2, the
    // third name in MonthNames.
    void pickDoctor(const QString &name) {
        w->LstM->addItem(name);
        for (int i = 0; i < w->LstM->count(); ++i)
            if (w->LstM->itemText(i) == name)
                w->LstM->setListIndex(i);
        w->CboAn()->setListIndex(0);
        w->CboMois()->setListIndex(2);
    }
    // Gives empty text for a grid cell that has no item.
    QString cell(int r, int c) const {
        const QTableWidgetItem *i = w->FG()->item(r, c);
        return i ? i->text() : QString();
    }
};

} // namespace

TEST_F(Absences, TheMenuCommandNeedsADoctorWhoseNameCanNameAFile) {
    // With no doctor selected, the command only asks for one.
    bar().click(jourRV());
    EXPECT_EQ(fake.prompts.texts(), QStringList{QStringLiteral("Sélectionnez un médecin.")});
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);

    fake.prompts.clear();
    // A name containing a slash cannot be used as a file name, so the command shows that single
    // exclamation.
    pickDoctor(QStringLiteral("DR A/B"));
    bar().click(jourRV());
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_TRUE(fake.prompts.last()->text.startsWith(
        QStringLiteral("Les absences de DR A/B ne peuvent pas être enregistrées")));
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Exclamation);
}

TEST_F(Absences, TheAgendaMarksTheDaysAtOnce) {
    pickDoctor(Martin);
    // Row 7 of the agenda grid is a Monday with no absence marked yet.
    ASSERT_EQ(cell(7, 0), QStringLiteral("lundi"));
    bool seen = false;
    // Runs when FrmDate shows modally. The grid is checked while the window is still open, so
    // recording must redraw the agenda at once.
    whenModal([&](QWidget *m) {
        auto *f = qobject_cast<FrmDate *>(m);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->LstDateAbs->count(), 2); // the fixture's 02/03 and 03/03
        f->MEB3->setText(QStringLiteral("08/03/2004"));
        f->MEB4->setText(QStringLiteral("09/03/2004"));
        f->CmdOK->click();
        EXPECT_EQ(cell(7, 0), QStringLiteral("Abs - lundi")); // the window still open
        EXPECT_EQ(cell(8, 0), QStringLiteral("Abs - mardi"));
        seen = true;
        f->CmdQuitte->click();
    });
    bar().click(jourRV());
    EXPECT_TRUE(seen);
    EXPECT_EQ(cell(7, 0), QStringLiteral("Abs - lundi"));
    EXPECT_EQ(w->FG()->item(7, 0)->background().color(), QColor(1, 1, 1));
}
