#pragma once
// The main program stopped before its start-up: the window with every handler
// and its menu built, no database, shown.
#include "platform/fake/FakeServices.h"
#include "labo/app/Program.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"
#include "labo/shell/TabPagesController.h"
#include "platform/widgets/TabStrip.h"
#include "tests/support/TestDirs.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

// Records what was started and lets a test look at the window at that moment.
struct RecordingLauncher : platform::FakeLauncher {
    bool startProgram(const QString &path) override {
        if (onStart)
            onStart();
        return FakeLauncher::startProgram(path);
    }
    std::function<void()> onStart;
};

struct MainWindow : ::testing::Test {
    TestDirs dirs;
    platform::FakeServices fake;
    RecordingLauncher launcher;
    labo::ModuleState state;
    std::unique_ptr<labo::Program> program;
    labo::FrmLabo *w = nullptr;                 // the program's
    labo::Controllers *controllers = nullptr;   // the program's

    void SetUp() override { makeWindow(); }
    // A fresh window in place of the former one.
    void makeWindow() {
        program.reset();
        fake.prompts.clear();
        launcher.started.clear();
        launcher.startsOk = true;
        launcher.opensOk = true;
        launcher.onStart = nullptr;
        platform::Services sv = fake.services();
        sv.launcher = &launcher;
        program = std::make_unique<labo::Program>(state, dirs.paths, sv);
        w = &program->window();
        controllers = &program->controllers();
        w->FaitMenu();
        w->scaleToScreen(labo::scaling::Screen::fromPixels(1280, 1024));
        w->placeTabPages();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    platform::MenuBar &bar() { return w->menu(); }
    labo::TabPagesController &tabPages() { return controllers->tabPages(); }

    // What a laboratory selection leaves: the strip on the card. (The
    // selection needs a doctor registered.)
    void selectLaboratory() {
        if (w->LstM->count() == 0)
            w->LstM->addItem(QStringLiteral("DR A"));
        w->LstL->setEnabled(true);
        w->LstL->addItem(QStringLiteral("LABO A"));
        w->LstL->setListIndex(0);
        w->Ts->show();
        w->Ts->select(1);
    }
    // What the toolbar's agenda command leaves.
    void openAgenda() {
        if (w->Ts->count() == 3)
            w->Ts->removeTab(3);
        w->Ts->addTab(QStringLiteral("Agenda"));
        w->AgendaOuvert = true;
        w->OngletCourant = 3;
        w->Ts->select(3);
        w->frame[2]->show();
        w->Ts->show();
        w->FramePP()->hide();
        bar().setEnabled(labo::menupos::keyRVmois, true);
    }
    void clickTab(int number) {
        QTabBar *tabs = w->Ts->bar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(number - 1).center());
    }
};
