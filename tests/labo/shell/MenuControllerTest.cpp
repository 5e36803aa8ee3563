// The main window's menu bar: what it runs, and the commands it runs itself.
#include "platform/widgets/Controls.h"
#include "labo/shell/MenuController.h"
#include "labo/window/FrmAP.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/TabStrip.h"
#include "common/db/Schema.h"

#include <QFile>
#include <QPushButton>
#include <QTextBrowser>

using namespace labo;
using platform::FakePrompts;
using platform::MsgKind;
using platform::visible;

namespace {
using Menu = MainWindow;
} // namespace

TEST_F(Menu, BuiltInPlaceAndItsClicksReachTheCommands) {
    // The menu bar lives in SMXP with kMenuCount entries. The agenda's month entry is disabled
    // while no agenda is open.
    EXPECT_EQ(w->SMXP, bar().widget());
    EXPECT_EQ(bar().count(), kMenuCount);
    EXPECT_FALSE(bar().isEnabled(menupos::keyRVmois));

    // Position 8 is the delete-laboratory entry; its hint proves the click reached the dispatcher.
    bar().click(8); // the window's clicks reach the dispatcher
    EXPECT_TRUE(fake.prompts.saw("Faites un double click sur le laboratoire à supprimer."));
}

TEST_F(Menu, QuitClosesTheWindow) {
    fake.prompts.yes();
    // Position 5 quits. After a yes the window is hidden and SortieDirecte stays 0.
    bar().click(5);
    EXPECT_TRUE(fake.prompts.saw("Quitter Quorvel ?")) << "the closing asks its question";
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->SortieDirecte, 0);
}

TEST_F(Menu, RepairHandsTheDatabaseToTheRepairTool) {
    using namespace common::db;
    // Each case sets whether the tool exists, whether it starts, and whether the database file
    // vanishes while it runs, then gives the expected outcome.
    struct Case {
        const char *name;
        bool present, starts, databaseGone;
        bool closed;
        QString message;
    };
    const QString absent = "Le programme de réparation \"Utile\" est absent du dossier du "
                           "programme.\nLa base n'a pas été réparée.";
    const QString failed = "Le programme de réparation \"Utile\" n'a pas pu être lancé.\n"
                           "La base n'a pas été réparée.";
    const Case cases[] = {
        {"starts", true, true, false, true, {}},
        {"missing", false, true, false, false, absent},
        {"does not start", true, false, false, false, failed},
        {"does not start, database gone meanwhile", true, false, true, false,
         failed + "\nLa base n'a pas pu être rouverte : relancez le programme."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window and an empty database each time, so one case's closing does not carry
        // into the next.
        makeWindow();
        const QString base = dirs.database("Labo.mdb");
        QFile::remove(base);
        ASSERT_TRUE(createEmptyDatabase(base));
        ASSERT_TRUE(w->openData(base));
        ASSERT_TRUE(w->base.insert(Table::Labo, {{"Labo", "LABO A"}}));
        selectLaboratory();
        ASSERT_TRUE(w->Data1.hasCurrent());
        BoundField name(w->Data1, "Nom");
        // The edit is still pending here. The check below finds it in the file, so the repair
        // writes it before closing the database.
        name.setText("DUPONT"); // typed on the card, not written yet

        const QString utile = dirs.program("Utile");
        QFile::remove(utile);
        if (c.present)
            writeBytes(utile, "#!/bin/sh\n");
        launcher.startsOk = c.starts;
        bool openAtStart = true;
        // Records whether the database was open when the tool started. In the gone case it also
        // moves the file away as the tool runs.
        launcher.onStart = [&] {
            openAtStart = w->base.isOpen();
            if (c.databaseGone)
                QFile::rename(base, base + ".ailleurs");
        };

        // Position 16 runs the repair.
        bar().click(16);
        EXPECT_EQ(launcher.started, c.present ? QStringList{utile} : QStringList{});
        EXPECT_EQ(w->isVisible(), !c.closed);
        EXPECT_EQ(w->SortieDirecte, c.closed ? 1 : 0) << "no exit question, no backup";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fake.prompts.shown.empty());
        } else {
            ASSERT_EQ(fake.prompts.shown.size(), 1u);
            EXPECT_EQ(fake.prompts.last()->text, c.message);
            EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Exclamation);
        }
        // Without the tool nothing is closed and the card stays on screen, so the remaining checks
        // do not apply.
        if (!c.present) {
            EXPECT_TRUE(w->base.isOpen()) << "nothing closed when there is no tool";
            EXPECT_TRUE(visible(w->Ts));
            continue;
        }
        EXPECT_FALSE(openAtStart) << "the tool gets the file with nothing of ours open on it";
        // Puts the file back in the gone case. In the other cases there is no file to rename and
        // the call just fails.
        QFile::rename(base + ".ailleurs", base);
        {
            // Opened separately so the check does not depend on the window's connection.
            OpenResult check = Database::open(base);
            ASSERT_TRUE(check);
            const auto rows = check.db.select(Table::Labo);
            ASSERT_TRUE(rows && rows->size() == 1);
            EXPECT_EQ(rows->text(0, 1), "DUPONT") << "the card's edit is kept";
            check.db.close();
        }
        if (!c.closed) {
            // After a failed start the window reopens the database unless the file is gone. It
            // also returns to the welcome panel with no laboratory selected.
            EXPECT_EQ(w->base.isOpen(), !c.databaseGone);
            // Back on the welcome panel: the card would show no row any more.
            EXPECT_FALSE(visible(w->Ts));
            EXPECT_EQ(w->LstL->listIndex(), -1);
        }
        // Closed before the next case removes the file.
        w->closeData();
    }
}

TEST_F(Menu, HelpShowsTheHelpPageWhenItExists) {
    // Position 57 is help. Without the file there is one information message and no window.
    bar().click(57);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->text, "Le fichier d'aide est absent.");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
    EXPECT_EQ(w->help().window(), nullptr);

    writeBytes(dirs.program("Quorvel.html"), "<html><body><h1>Aide</h1></body></html>");
    bar().click(57);
    // Still one prompt: the second click shows the page itself, with no anchor and no message.
    EXPECT_EQ(fake.prompts.shown.size(), 1u);
    ASSERT_NE(w->help().window(), nullptr);
    EXPECT_TRUE(w->help().window()->isVisible());
    EXPECT_EQ(w->help().window()->browser()->source().toLocalFile(), dirs.program("Quorvel.html"));
    EXPECT_TRUE(w->help().window()->browser()->source().fragment().isEmpty());
}

TEST_F(Menu, AboutShowsTheBalloonThenTheAboutBoxUntilItIsClosed) {
    // Position 59 shows a balloon anchored on Invisible, then disables and minimizes the main
    // window.
    bar().click(59);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    const FakePrompts::Shown &b = *fake.prompts.last();
    EXPECT_EQ(b.what, FakePrompts::What::Balloon);
    EXPECT_EQ(b.text, "Merci d'avoir choisi\nQuorvel !\nVersion [1.3.4]");
    EXPECT_EQ(b.anchor, w->Invisible);
    EXPECT_EQ(b.mode, platform::BalloonMode::Message);
    EXPECT_EQ(b.style.background, QColor(255, 255, 192));
    EXPECT_EQ(b.style.text, QColor(192, 0, 0));
    EXPECT_EQ(b.style.border, QColor(0, 0, 192));
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);

    QPointer<FrmAP> ap = controllers->menu().aboutBox();
    ASSERT_TRUE(ap);
    EXPECT_TRUE(ap->isVisible());
    // The box stays usable because it is not a child of the disabled window.
    EXPECT_TRUE(ap->isEnabled()) << "the disabled window is not its parent";
    // Only the controls are left of the window.
    const QRegion shape = ap->mask();
    EXPECT_TRUE(shape.contains(ap->Command1->geometry().center()));
    EXPECT_TRUE(shape.contains(ap->Label3->geometry().center()));
    EXPECT_FALSE(shape.contains(QPoint(ap->width() / 2, ap->Label3->y() - 20)));
    // Cmd sits past the right edge yet holds the focus.
    EXPECT_GT(ap->Cmd->x(), ap->width());
    EXPECT_EQ(ap->focusWidget(), static_cast<QWidget *>(ap->Cmd));

    ap->Command1->click();
    // Posted deletions are run so the QPointer sees the box gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ap);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);

    // Closed by the desktop rather than by "Fermer": the window comes back all the same.
    w->showNormal();
    bar().click(59);
    ASSERT_FALSE(w->isEnabled());
    // Closing the box by any means brings the window back enabled and maximized.
    controllers->menu().aboutBox()->close();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

// The about box disables the main window: whatever page is on screen paints
// disabled, the products page's picture buttons included.
TEST_F(Menu, AboutFromEveryPagePaintsTheDisabledWindow) {
    struct Case {
        const char *page;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"welcome", [] {}},
        {"card", [this] { selectLaboratory(); }},
        {"products", [this] {
             selectLaboratory();
             w->Ts->select(2);
         }},
        {"medication list", [this] { bar().click(26); }},
        {"agenda", [this] {
             selectLaboratory();
             openAgenda();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        makeWindow();
        // A do-nothing filler, so every page can be reached without product data.
        w->procedures.AfficheProduits.on([] {});
        c.reach();
        // Grabbed before and after. The same size with different pixels shows the page repainted
        // as disabled.
        const QImage before = w->grab().toImage();
        fake.prompts.clear();
        bar().click(59);
        ASSERT_FALSE(w->isEnabled());
        const QImage disabled = w->grab().toImage();
        EXPECT_EQ(disabled.size(), before.size());
        EXPECT_NE(disabled, before) << "painted disabled";
        controllers->menu().aboutBox()->Command1->click();
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(Menu, HomeShowsTheWelcomePanelAgain) {
    openAgenda();

    // Position 55 hides Ts and every frame, but the three tabs and the month entry stay as the
    // agenda left them.
    bar().click(55);
    EXPECT_FALSE(visible(w->Ts));
    for (platform::Frame *f : w->frame)
        EXPECT_FALSE(visible(f));
    EXPECT_EQ(w->Ts->count(), 3) << "the tabs keep their state";
    EXPECT_TRUE(bar().isEnabled(menupos::keyRVmois));
}

TEST_F(Menu, HintsOfTheDeleteItems) {
    // Positions 8, 10 and 12 give the three delete hints, all under the same title.
    for (int pos : {8, 10, 12})
        bar().click(pos);
    ASSERT_EQ(fake.prompts.shown.size(), 3u);
    EXPECT_EQ(fake.prompts.texts(), (QStringList{"Faites un double click sur le laboratoire à supprimer.",
                                            "Faites un double click sur le médecin à supprimer.",
                                            "Faites un double click sur le rendez-vous à supprimer."}));
    for (const auto &s : fake.prompts.shown) {
        EXPECT_EQ(s.kind, MsgKind::Information);
        EXPECT_EQ(s.title, "Gestion de la visite médicale");
    }
}

TEST_F(Menu, ReinitialiseRemovesTheSettingsFile) {
    const QString vs = dirs.program("Vs.ini");
    const QString done = "Cette réinitialisation ne sera disponible qu'au prochain lancement du programme.";
    writeBytes(vs, "-1\r\n");

    // Declining keeps the settings file.
    fake.prompts.no();
    bar().click(47);
    EXPECT_TRUE(QFile::exists(vs));
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Tout réinitialiser ?");
    EXPECT_EQ(fake.prompts.shown[0].what, FakePrompts::What::Question);

    fake.prompts.clear();
    fake.prompts.yes().yes();
    bar().click(47);
    EXPECT_FALSE(QFile::exists(vs));
    // Removing a file that is already gone is still reported as done.
    bar().click(47); // nothing left to delete: still said
    EXPECT_EQ(fake.prompts.texts(), (QStringList{"Tout réinitialiser ?", done, "Tout réinitialiser ?", done}));
    EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Information);

    // A settings file that cannot be removed is not reported as removed.
    fake.prompts.clear();
    // A non-empty directory now stands at the settings file's path. Its removal fails, and an
    // exclamation replaces the done message.
    QDir(dirs.paths.programDir).mkpath("Vs.ini/x");
    fake.prompts.yes();
    bar().click(47);
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Exclamation);
    EXPECT_FALSE(fake.prompts.saw(done));
}
