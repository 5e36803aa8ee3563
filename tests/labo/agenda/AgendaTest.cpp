// The month agenda on the main window: the lists, the grid, the day click and
// the weekday maxima command.
#include "labo/agenda/AgendaController.h"
#include "tests/labo/support/MarchFixture.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "common/Dates.h"
#include "platform/widgets/Grid.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "platform/widgets/MaskedBox.h"
#include "labo/window/MenuTable.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

using platform::MsgKind;

namespace {

// Fixture whose agenda page is already open on the March fixture database, with the month, year
// and doctor lists filled but nothing chosen yet, so each test's own choices cause the draws it
// checks.
struct Agenda : MainWindow {
    void SetUp() override {
        MainWindow::SetUp();
        // Data and lists come before openAgenda, so the page's first draw already sees an open
        // database; AgendaNotShown keeps this order but stops before the page is made.
        fill();
        openAgenda();
    }
    void fill() {
        // The fixture's own handle is closed at once; every later read goes through the window,
        // which opens the same file just below.
        db = doctorsMarch(dirs.paths.databaseDir, *w->settings);
        db.close();
        state.CheminBase = dirs.paths.databaseDir;
        ASSERT_TRUE(w->openData(dirs.database(QStringLiteral("Labo.mdb"))));
        // Names are added in common::MonthNames order, so list index 2 is the third month; the
        // "/03/" in the date masks checked below bears this out.
        for (const QString &m : common::MonthNames)
            w->CboMois()->addItem(m);
        // Index 0 is 2004, 2 is 2019 and 3 is 2024; the tests choose years by these indices.
        for (const char *a : {"2004", "2005", "2019", "2024"})
            w->CboAn()->addItem(QString::fromLatin1(a));
        // The first doctor sits at index 0 and the second at index 1; pickDoctor finds them by
        // their text.
        w->LstM->addItem(Martin);
        w->LstM->addItem(QStringLiteral("DR DUPONT"));
    }
    // The doctor selection redraws the agenda.
    void pickDoctor(const QString &name) {
        // A name not in the list changes nothing; if several entries match, the last one wins.
        for (int i = 0; i < w->LstM->count(); ++i)
            if (w->LstM->itemText(i) == name)
                w->LstM->setListIndex(i);
    }
    // Doctor, then year index 0, then month index 2: each step may redraw, and after the last the
    // grid shows March 2004 for the first doctor.
    void march2004() {
        pickDoctor(Martin);
        w->CboAn()->setListIndex(0);
        w->CboMois()->setListIndex(2);
    }
    // A cell never written has no item; returning an empty string lets rows past a month's end be
    // compared like written ones.
    QString cell(int r, int c) const {
        const QTableWidgetItem *i = w->FG()->item(r, c);
        return i ? i->text() : QString();
    }
    // Clicks column 1 of row r; scrollTo comes first so the row's visualRect lies inside the
    // viewport and the click lands on it, which matters for late rows such as 30.
    void clickRow(int r) {
        platform::Grid *g = w->FG();
        const QModelIndex i = g->model()->index(r, 1);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    common::db::Database db;
};

// As at start: the agenda's page not made yet.
struct AgendaNotShown : Agenda {
    // Without openAgenda the page is still unbuilt when the test starts, so a month can be chosen
    // before it exists.
    void SetUp() override {
        MainWindow::SetUp();
        fill();
    }
};

} // namespace

// A month chosen before the grid is made is drawn, its date mask set and its
// days clickable once the page first shows.
TEST_F(AgendaNotShown, TheMonthChosenBeforeThePageIsMadeShowsWithIt) {
    // As at a start without a start-up doctor.
    w->CboAn()->setListIndex(0);
    w->CboMois()->setListIndex(2);
    // The month was chosen with no page yet; the grid and date mask checked next can only come
    // from the page's first showing.
    ASSERT_FALSE(w->pagesBuilt());
    openAgenda();
    ASSERT_TRUE(w->pagesBuilt());
    EXPECT_EQ(cell(0, 0), QStringLiteral("lundi"));
    EXPECT_EQ(cell(30, 1), QStringLiteral("31"));
    // No doctor is selected yet, so the first of March counts no laboratory.
    EXPECT_EQ(cell(0, 4), QStringLiteral("0    labo(s)"));
    EXPECT_EQ(w->MEB()->mask(), QStringLiteral("##/03/2004"));
    // Row 4 is 5 March; with the booking panel hidden, an empty day only says that no visitor is
    // expected.
    clickRow(4);
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Pas de visiteur médical attendu le 05/03/2004"});
}

TEST_F(Agenda, ListsRedrawTheMonthAndRebuildTheDateMask) {
    march2004();
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_TRUE(w->FG()->updatesEnabled());
    EXPECT_EQ(w->MEB()->mask(), QStringLiteral("##/03/2004"));
    // The weekday maxima come from the first doctor's settings: 3 on Monday, 0 on Sunday, and
    // 32767 on Tuesday, the top of the range the maxima command accepts below.
    EXPECT_EQ(state.MaxLundi, 3);
    EXPECT_EQ(state.MaxMardi, 32767);
    EXPECT_EQ(state.MaxDimanche, 0);

    // full marks a day whose count reached its weekday maximum, black an absence day; white is the
    // text on either.
    const QColor full(255, 150, 150), black(1, 1, 1), white(Qt::white);
    // Each row follows from the maxima: 1 March, a Monday, has 3 against a maximum of 3, so it is
    // full; 8 March has 2 against 3, so no brush and black text; 28 March, a Sunday, has 0 against
    // 0, which still counts as full; 2 and 3 March are absence days, black whatever their count.
    struct Row {
        int r;
        const char *texts[5];
        std::optional<QColor> back;
        std::optional<QColor> fore4; // column 4's text
    } rows[] = {
        {0, {"lundi", "01", "mars", "2004", "3    labo(s)"}, full, white},
        {1, {"Abs - mardi", "02", "mars", "2004", "4    labo(s)"}, black, white},
        {2, {"Abs - mercredi", "03", "mars", "2004", "3    labo(s)"}, black, white},
        {7, {"lundi", "08", "mars", "2004", "2    labo(s)"}, std::nullopt, QColor(Qt::black)},
        {27, {"dimanche", "28", "mars", "2004", "0    labo(s)"}, full, white},
    };
    for (const Row &row : rows)
        for (int c = 0; c < 5; ++c) {
            const QTableWidgetItem *i = w->FG()->item(row.r, c);
            ASSERT_NE(i, nullptr);
            EXPECT_EQ(i->text(), QString::fromLatin1(row.texts[c])) << row.r << c;
            // Columns 0, 1 and 4 (weekday, day and count) are bold; month and year are not.
            EXPECT_EQ(i->font().bold(), c == 0 || c == 1 || c == 4) << row.r << c;
            if (row.back) {
                EXPECT_EQ(i->background().color(), *row.back) << row.r << c;
            } else {
                // A day neither full nor absent keeps no brush at all, not a white one.
                EXPECT_EQ(i->background().style(), Qt::NoBrush) << row.r << c;
            }
            if (c == 4) {
                EXPECT_EQ(i->foreground().color(), *row.fore4) << row.r;
            }
        }
    EXPECT_EQ(w->FG()->item(1, 0)->foreground().color(), white); // absence: white everywhere

    // A shorter month after a longer one leaves the rows after its end empty.
    w->CboMois()->setListIndex(1);
    EXPECT_EQ(cell(28, 1), QStringLiteral("29"));
    for (int r : {29, 30})
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(cell(r, c), QString()) << r;
            // Those rows may keep an item from the March draw, but it must lose its colour.
            if (const QTableWidgetItem *i = w->FG()->item(r, c)) {
                EXPECT_EQ(i->background().style(), Qt::NoBrush);
            }
        }

    // The year's count follows the year only while booking.
    int counts = 0;
    // Counts each run of the yearly count procedure from here on.
    w->procedures.CompteRV_annuel.on([&] { ++counts; });
    // The booking panel is hidden, so this year change does not count.
    w->CboAn()->setListIndex(2);
    EXPECT_EQ(counts, 0);
    w->PctRV()->show();
    // While booking, a month change does not count; only the two year changes below do.
    w->CboMois()->setListIndex(8);
    EXPECT_EQ(counts, 0);
    w->CboAn()->setListIndex(3);
    w->CboAn()->setListIndex(2);
    EXPECT_EQ(counts, 2);
    // Month 9 of 2019: in this mask each digit 9 is escaped by a backslash while 0, 1 and 2 are
    // not, and the day not yet typed stays as underscores in the text.
    EXPECT_EQ(w->MEB()->mask(), QStringLiteral("##/0\\9/201\\9"));
    EXPECT_EQ(w->MEB()->text(), QStringLiteral("__/09/2019"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("dimanche")); // 1 September 2019
}

TEST_F(Agenda, DayClickListsTheDayOrFillsTheDateBox) {
    march2004();
    // 5 March is empty and 1 March holds three laboratories, the first with its hour in brackets.
    clickRow(4);
    clickRow(0);
    EXPECT_EQ(fake.prompts.texts(),
              (QStringList{"Pas de visiteur médical attendu le 05/03/2004",
                           "01/03/2004\n3 laboratoire(s)\n\nLABO A  (09h30)\nLABO B\nLABO C\n"}));
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
    EXPECT_EQ(fake.prompts.last()->title, QStringLiteral("Gestion de la visite médicale"));

    // While booking: the day goes into the date box, a full day warns, an
    // absence day (even full) does not, an empty day says nothing.
    w->PctRV()->show();
    // Row is the day minus one: 4 is 5 March (empty), 0 is 1 March (3 against a maximum of 3, so
    // full), 2 is 3 March (absence, listed without a warning), 6 is 7 March (a Sunday, 0 against
    // 0, so full: warned, with no list).
    struct Case {
        int row;
        QStringList shown;
    } cases[] = {
        {4, {}},
        {0, {"01/03/2004\n3 laboratoire(s)\n\nLABO A  (09h30)\nLABO B\nLABO C\n",
             "Le nombre maximum de visiteurs est atteint pour cette journée !"}},
        {2, {"03/03/2004\n3 laboratoire(s)\n\nLABO A\nLABO B\nLABO C\n"}},
        {6, {"Le nombre maximum de visiteurs est atteint pour cette journée !"}},
    };
    for (const Case &c : cases) {
        fake.prompts.clear();
        clickRow(c.row);
        EXPECT_EQ(fake.prompts.texts(), c.shown) << c.row;
        // Whatever the prompts, the clicked day lands in the date box: row 0 gives "01/03/2004",
        // row 6 gives "07/03/2004".
        EXPECT_EQ(w->MEB()->text(), QStringLiteral("%1/03/2004").arg(c.row + 1, 2, 10, QLatin1Char('0')));
    }

    // A row past the month's end does nothing.
    w->CboMois()->setListIndex(1);
    fake.prompts.clear();
    w->PctRV()->hide();
    const QString before = w->MEB()->text();
    clickRow(30);
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(w->MEB()->text(), before);
}

TEST_F(Agenda, MaximaAskedDayByDayStopAtCancelAndRedrawAfterSunday) {
    const int keyMax = 33; // "Nombre maximum de VM reçus par jour"
    bar().click(keyMax);
    // No doctor has been picked since the fixture's set-up, so the command stops at its first
    // check.
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Sélectionnez un médecin."});

    pickDoctor(QStringLiteral("DR DUPONT")); // nothing recorded: every day full
    w->CboAn()->setListIndex(0);
    w->CboMois()->setListIndex(2);
    fake.prompts.clear();
    // Queued answers: yes to "Continuez ?", 3 for Monday, 2 for Tuesday, then cancel at Wednesday.
    fake.prompts.yes().answer("3").answer("2").cancel();
    bar().click(keyMax);
    const QString intro = QStringLiteral("Ce menu vous permet de fixer le nombre maximum de VM reçus, "
                                         "pour chaque jour de la semaine,\n"
                                         "afin de faciliter la prise des rendez-vous.");
    // The order is the intro, the question, a heading naming the doctor, then one input per
    // weekday from Monday; the cancel at Wednesday ends it.
    EXPECT_EQ(fake.prompts.texts(), (QStringList{intro, "Continuez ?", "Choix pour DR DUPONT",
                                                 "Lundi", "Mardi", "Mercredi"}));
    EXPECT_EQ(fake.prompts.shown[3].title, QStringLiteral("Nombre de VM reçus ce jour"));
    // With nothing recorded for this doctor, Monday's input (index 3) offers 0.
    EXPECT_EQ(fake.prompts.shown[3].defaultText, QStringLiteral("0"));
    const QString section = common::maximaSection(QStringLiteral("DR DUPONT"));
    EXPECT_EQ(w->settings->GetSetting("zk", section, "lundi"), QStringLiteral("3"));
    EXPECT_EQ(w->settings->GetSetting("zk", section, "mardi"), QStringLiteral("2"));
    // Wednesday was cancelled, so no key is written and the default "?" comes back.
    EXPECT_EQ(w->settings->GetSetting("zk", section, "mercredi", "?"), QStringLiteral("?"));
    // Stopping before Sunday leaves the drawn agenda as it was: the maximum is still 0, so 1
    // March, with 3 laboratories, stays full.
    EXPECT_EQ(state.MaxLundi, 0); // not redrawn
    EXPECT_EQ(w->FG()->item(0, 4)->background().color(), QColor(255, 150, 150));

    // No at "Continuez ?": nothing asked.
    fake.prompts.clear();
    fake.prompts.no();
    bar().click(keyMax);
    // Only the intro and the question were shown.
    EXPECT_EQ(fake.prompts.shown.size(), 2u);

    // A number the agenda cannot hold is refused and asked again.
    fake.prompts.clear();
    // Queued: yes, 4 for Monday, 40000 for Tuesday (refused), 5 for Tuesday again, then 1 for each
    // of Wednesday to Sunday.
    fake.prompts.yes().answer("4").answer("40000").answer("5");
    for (int d = 0; d < 5; ++d)
        fake.prompts.answer("1");
    bar().click(keyMax);
    // Index 5 follows intro, question, heading, Monday and Tuesday; Tuesday is asked again at
    // index 6.
    const platform::FakePrompts::Shown &refusal = fake.prompts.shown[5];
    EXPECT_EQ(refusal.text, QStringLiteral("Nombre non valable : 40000\n"
                                         "Le maximum doit être compris entre -32768 et 32767."));
    EXPECT_EQ(refusal.kind, MsgKind::Exclamation);
    EXPECT_EQ(fake.prompts.shown[6].text, QStringLiteral("Mardi"));
    EXPECT_EQ(w->settings->GetSetting("zk", section, "mardi"), QStringLiteral("5"));
    EXPECT_EQ(w->settings->GetSetting("zk", section, "dimanche"), QStringLiteral("1"));
    // Every day was answered, so the agenda is drawn again with the new maxima.
    EXPECT_EQ(state.MaxLundi, 4); // redrawn
    EXPECT_EQ(state.MaxDimanche, 1);
    EXPECT_EQ(w->FG()->item(3, 4)->background().style(), Qt::NoBrush); // 4 March, not full
}

TEST_F(Agenda, BeforeTheDatabaseOpensTheMonthIsEmpty) {
    // With the data closed first, March is drawn with all its days at zero laboratories and no
    // error box.
    w->closeData();
    march2004();
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(cell(0, 4), QStringLiteral("0    labo(s)"));
    EXPECT_EQ(cell(30, 1), QStringLiteral("31"));
    clickRow(0);
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Pas de visiteur médical attendu le 01/03/2004"});
}

// An absence file there but unreadable shows no absence day, as a missing
// one would: said once for the doctor, not at each month drawn.
TEST_F(Agenda, AnAbsenceFileThatCannotBeReadIsSaidOnce) {
    // The absence file named for the first doctor, in the fixture's database directory.
    const QString file = dirs.database(QStringLiteral("AbsencesDR MARTIN.txt"));
    struct Case {
        const char *name;
        std::function<void()> make;
        std::function<QString()> why;
    };
    // Three ways to be present yet unreadable: 2 << 20 = 2,097,152 bytes of text, a folder under
    // the file's name, and a named pipe made with mkfifo.
    const Case cases[] = {
        {"too large", [&] { writeBytes(file, QByteArray(2 << 20, '1')); },
         [&] { return common::tooLargeMessage(file).value_or("?"); }},
        {"a folder", [&] { QDir().mkpath(file); },
         [&] { return QStringLiteral("'%1' est un dossier, et non un fichier.").arg(file); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0); },
         [&] {
             return QStringLiteral("'%1' est un fichier spécial (tube, périphérique ou socket), et non un fichier "
                                   "texte.")
                 .arg(file);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Switching to the other doctor first makes march2004's pick a change of doctor, so each
        // case gets its one message.
        pickDoctor(QStringLiteral("DR DUPONT"));
        // Removes a file or pipe left by the previous case; a folder is removed at the loop's end.
        QFile::remove(file);
        c.make();
        fake.prompts.clear();
        march2004();
        EXPECT_EQ(fake.prompts.texts(), QStringList{"Les jours d'absence de DR MARTIN n'ont pas pu être lus : ils ne "
                                                    "sont pas marqués sur l'agenda.\n" +
                                                    c.why()});
        EXPECT_EQ(fake.prompts.shown.back().kind, MsgKind::Exclamation);
        // 2 March, an absence day when the file reads, shows as a plain Tuesday with its 4
        // laboratories.
        EXPECT_EQ(cell(1, 0), QStringLiteral("mardi"));
        EXPECT_EQ(cell(1, 4), QStringLiteral("4    labo(s)"));
        // Another month for the same doctor must not say it again.
        w->CboMois()->setListIndex(3);
        EXPECT_EQ(fake.prompts.shown.size(), 1u);
        QDir(file).removeRecursively();
    }
}

TEST_F(Agenda, AFailedReadIsReportedAndPaintingComesBack) {
    march2004();
    // Renames Visite through the window's own connection, so its next month read fails while March
    // is already drawn.
    ASSERT_EQ(sqlite3_exec(w->base.handle(), "ALTER TABLE \"Visite\" RENAME TO \"Autre\"", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // April needs a new read, which meets the missing table.
    w->CboMois()->setListIndex(3);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(
        QStringLiteral("Les rendez-vous du mois n'ont pas pu être lus.\n\n")));
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Critical);
    // Updates are turned back on even though the draw failed.
    EXPECT_TRUE(w->FG()->updatesEnabled());
    EXPECT_EQ(cell(0, 0), QString()); // no made-up month
}
