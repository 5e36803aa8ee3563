// The month's appointments on the main window: the question, the list and its
// heading, the tab pages given back however the window closes, and the
// printed recap through Qt's printer.
#include "labo/absences/FrmRVMois.h"
#include "common/Dates.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "tests/labo/support/MarchFixture.h"
#include "tests/support/WhenModal.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <sqlite3.h>

using labo::FrmRVMois;
using platform::MsgKind;

namespace {

// Opens the test database with the doctor, 2004 and the third month selected, opens the agenda,
// and clears prompts so each test sees only its own. db keeps the database open for adding visits
// and is closed in TearDown.
struct MonthList : MainWindow {
    void SetUp() override {
        MainWindow::SetUp();
        db = doctorsMarch(dirs.paths.databaseDir, *w->settings);
        state.CheminBase = dirs.paths.databaseDir;
        ASSERT_TRUE(w->openData(dirs.database(QStringLiteral("Labo.mdb"))));
        for (const QString &m : common::MonthNames)
            w->CboMois()->addItem(m);
        w->CboAn()->addItem(QStringLiteral("2004"));
        w->LstM->addItem(Martin);
        w->LstM->setListIndex(0);
        w->CboAn()->setListIndex(0);
        w->CboMois()->setListIndex(2);
        openAgenda();
        fake.prompts.clear();
    }
    void TearDown() override { db.close(); }
    // Runs the menu command, answering its question with yes, and acts on the window.
    void showMonth(std::function<void(FrmRVMois &)> act) {
        // seen proves the modal window appeared. If act left it open, CmdFerme closes it so the
        // modal loop returns.
        bool seen = false;
        whenModal([&](QWidget *m) {
            auto *f = qobject_cast<FrmRVMois *>(m);
            ASSERT_TRUE(f);
            seen = true;
            act(*f);
            if (f->isVisible())
                f->CmdFerme->click();
        });
        fake.prompts.yes();
        bar().click(labo::menupos::keyRVmois);
        EXPECT_TRUE(seen);
    }
    common::db::Database db;
};

// Qt's PDF output: one "/Type /Page" object a page.
int pdfPages(const QString &path) {
    // The negative lookahead skips "/Pages", so only page objects are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    // Read as Latin-1 so that every byte of the PDF maps to one character.
    for (auto it = page.globalMatch(QString::fromLatin1(readBytes(path))); it.hasNext(); it.next())
        ++n;
    return n;
}

// A paged device that keeps the texts drawn on it, in order, and nothing else.
class PrintedTexts : public QPdfWriter {
public:
    // The writer's output goes to an in-memory buffer, opened before any drawing.
    PrintedTexts() : QPdfWriter(&sink_) { sink_.open(QIODevice::WriteOnly); }
    bool newPage() override { return true; }
    QStringList texts;

protected:
    // Painting goes to engine_ rather than the PDF engine, so nothing reaches the buffer and all
    // calls except text are ignored.
    QPaintEngine *paintEngine() const override { return &engine_; }

private:
    struct Engine : QPaintEngine {
        explicit Engine(QStringList &texts) : QPaintEngine(AllFeatures), texts(texts) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Appends each text run in drawing order, so texts.last() is the last thing printed.
        void drawTextItem(const QPointF &, const QTextItem &t) override { texts << t.text(); }
        Type type() const override { return User; }
        QStringList &texts;
    };
    QBuffer sink_;
    // mutable because the const paintEngine hands out a non-const pointer. The engine keeps a
    // reference to texts, which is declared earlier and so is built first.
    mutable Engine engine_{texts};
};

} // namespace

TEST_F(MonthList, ListsTheDoctorsMonthAndGivesTheTabPagesBackHoweverItCloses) {
    // Answering no opens nothing and leaves the third tab page shown.
    fake.prompts.no();
    bar().click(labo::menupos::keyRVmois);
    EXPECT_EQ(fake.prompts.last()->text, QStringLiteral("Voir la liste des rendez-vous pour Mars 2004 ?"));
    EXPECT_EQ(fake.prompts.last()->what, platform::FakePrompts::What::Question);
    EXPECT_FALSE(w->frame[2]->isHidden());

    // Four ways of closing, each run through showMonth in turn.
    const std::pair<const char *, std::function<void(FrmRVMois &)>> closings[] = {
        {"&Fermer", [](FrmRVMois &f) { f.CmdFerme->click(); }},
        {"Esc", [](FrmRVMois &f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"Enter in the list", [](FrmRVMois &f) { QTest::keyClick(f.LstRVMois, Qt::Key_Return); }},
        {"close box", [](FrmRVMois &f) { f.close(); }},
    };
    for (const auto &[how, close] : closings) {
        showMonth([&](FrmRVMois &f) {
            // March holds 12 laboratories for this doctor, and nothing is selected when the window
            // opens.
            EXPECT_EQ(f.LblRVMois->text(), QStringLiteral("Mars 2004 : 12 laboratoire(s)"));
            EXPECT_EQ(f.LstRVMois->count(), 12);
            EXPECT_EQ(f.LstRVMois->itemText(0), QStringLiteral(" 01      LABO A"));
            EXPECT_EQ(f.LstRVMois->itemText(11), QStringLiteral(" 08      LABO E"));
            EXPECT_EQ(f.LstRVMois->listIndex(), -1);
            // While the list is open every tab page is hidden; the window is also centred over the
            // tab strip, within 2 pixels.
            for (auto *page : w->frame)
                EXPECT_TRUE(page->isHidden()) << how;
            // Centred over the tab strip.
            EXPECT_NEAR(f.frameGeometry().center().x(), w->Ts->mapToGlobal(w->Ts->rect().center()).x(), 2);
            close(f);
            EXPECT_FALSE(f.isVisible()) << how;
            if (f.isVisible())
                f.close(); // the test never left waiting
        });
        // After any close the third page comes back and the first stays hidden, so the page shown
        // before is restored.
        EXPECT_FALSE(w->frame[2]->isHidden()) << how;
        EXPECT_TRUE(w->frame[0]->isHidden()) << how;
    }
}

// A month that cannot be read is said, never listed as empty.
TEST_F(MonthList, AMonthThatCannotBeReadIsSaidAndNotListed) {
    // Renaming Visite makes the month query fail. watch closes any modal window that appears, so
    // the test cannot hang, and records that a list was shown.
    ASSERT_EQ(sqlite3_exec(w->base.handle(), "ALTER TABLE \"Visite\" RENAME TO \"Autre\"", nullptr, nullptr, nullptr),
              SQLITE_OK);
    bool listed = false;
    QTimer watch; // closes the list, should it show
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            listed = true;
            m->close();
        }
    });
    watch.start();
    fake.prompts.yes();
    bar().click(labo::menupos::keyRVmois);
    watch.stop();
    EXPECT_FALSE(listed);
    const QString &said = fake.prompts.last()->text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Les rendez-vous du mois n'ont pas pu être lus.\n\n"))) << said.toStdString();
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_FALSE(w->frame[2]->isHidden());
}

TEST_F(MonthList, PrintsALongMonthOnA4PortraitPagesThroughQtsPrinter) {
    // 70 more visits, LABO 00 to LABO 69 on days 10 to 29, join the 12 already there, giving the
    // 82 lines.
    for (int i = 0; i < 70; ++i)
        addVisit(db, Martin, QStringLiteral("LABO %1").arg(i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("%1").arg(10 + i % 20), QStringLiteral("03"), QStringLiteral("2004"));
    const QString pdf = dirs.program(QStringLiteral("recap.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The printer starts as Letter landscape and must end as A4 portrait, so the recap sets its
    // own layout; 82 lines fill two pages.
    printer.setPageSize(QPageSize(QPageSize::Letter)); // the printer's own settings
    printer.setPageOrientation(QPageLayout::Landscape);
    fake.printing.device = &printer;

    showMonth([&](FrmRVMois &f) {
        EXPECT_EQ(f.LstRVMois->count(), 82);
        f.CmdPrint->click();
        ASSERT_EQ(fake.printing.requests.size(), 1u);
        const platform::PrintRequest &r = fake.printing.requests[0];
        EXPECT_EQ(r.documentName, QStringLiteral("Rendez-vous de DR MARTIN - Mars 2004"));
        EXPECT_EQ(r.parent, &f);
        EXPECT_TRUE(f.isVisible()); // the window stays open
    });
    EXPECT_EQ(fake.prompts.shown.size(), 1u); // the question alone: printing says nothing
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(pdfPages(pdf), 2);
}

TEST_F(MonthList, SaysSoWhenNothingCouldBePrinted) {
    // A PDF printer given no output file cannot start, so printing fails and says so; a null
    // device adds no message.
    QPrinter noFile(QPrinter::HighResolution); // what a desktop without a printer gives
    noFile.setOutputFormat(QPrinter::PdfFormat);
    const std::pair<QPagedPaintDevice *, bool> cases[] = {{&noFile, true}, {nullptr, false}};
    for (auto [device, told] : cases) {
        fake.prompts.clear();
        fake.printing.device = device;
        showMonth([](FrmRVMois &f) { f.CmdPrint->click(); });
        EXPECT_EQ(fake.prompts.saw(QStringLiteral(
                      "La liste n'a pas pu être imprimée : l'imprimante ou le fichier choisi ne l'a pas acceptée.")),
                  told);
        // Two prompts when told (the question, then the failure), otherwise only the question.
        EXPECT_EQ(fake.prompts.shown.size(), told ? 2u : 1u);
        if (told) {
            EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Exclamation);
        }
    }
}

// The footer tells when the recap was printed, not when the user began to
// choose the printer.
TEST_F(MonthList, TheFooterIsTheTimeOfPrinting) {
    PrintedTexts device;
    fake.printing.device = &device;
    // The fake clock moves while the printer is being chosen. The footer, the last text drawn,
    // must show that later time, 10:47.
    fake.printing.whileChoosing = [this] { fake.clock.time = QTime(10, 47); };
    showMonth([](FrmRVMois &f) { f.CmdPrint->click(); });
    ASSERT_FALSE(device.texts.isEmpty());
    EXPECT_EQ(device.texts.last().toStdString(), "Imprimé le 16/12/2026 à 10:47");
}
