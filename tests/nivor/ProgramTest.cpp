// The whole program: its window in this process, and the built executable
// in a temporary program folder with a stand-in main program.
#include "nivor/FrmNivor.h"
#include "tests/nivor/NivorFixture.h"
#include "nivor/core/UpdateRun.h"

#include "platform/fake/FakeServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using common::update::Fault;
using nivor::UpdateRun;

namespace {

const QString Labo = QStringLiteral("Labo.mdb");

// The in-process merge of a fresh small practice, giving the dump the other routes must reproduce;
// if load does not ask for a merge, the unmerged dump comes back instead.
QStringList mergedSmallPractice() {
    Practice p;
    writeSmallPractice(p);
    platform::FakeServices services(QStringLiteral("Mise à jour"));
    UpdateRun run(p.folder, services.prompts, services.launcher);
    if (run.load() == UpdateRun::Next::Merge) {
        nivor::NoProgress progress;
        run.run(progress);
    }
    return p.dump(Labo);
}

// Polls every 5 ms while processing Qt events, and returns a final check, so a condition that
// turns true at the deadline still counts.
bool waitFor(const std::function<bool()> &done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

} // namespace

TEST(Program, TheWindowFollowsTheMergeAndCannotBeClosedMeanwhile) {
    Practice p;
    writeSmallPractice(p);
    platform::FakeServices services(QStringLiteral("Mise à jour"));
    FrmNivor *window = nullptr;
    bool stayedOpen = false, laboMeanwhile = true;
    QString phase;
    // The gate runs at each step; at the first "ajout dans Visite" it reads the label, tries to
    // close the window and checks whether the main program has already been launched.
    UpdateRun run(p.folder, services.prompts, services.launcher, [&](const QString &op) {
        if (op == "ajout dans Visite" && window && phase.isEmpty()) {
            phase = window->Lbl->text();
            window->close();
            stayedOpen = window->isVisible();
            laboMeanwhile = !services.launcher.started.isEmpty();
        }
        return Fault::None;
    });
    ASSERT_EQ(run.load(), UpdateRun::Next::Merge);
    // Built after load, from the run that load prepared.
    FrmNivor w(run);
    window = &w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("       Mise à jour de la base de données"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Quorvel met à jour votre base de données"));
    EXPECT_TRUE(w.Label1->font().bold());
    EXPECT_EQ(w.Lbl->text(), QStringLiteral("Mise à jour des données"));
    w.show();
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); }, 20000));
    EXPECT_EQ(phase, QStringLiteral("Mise à jour des rendez-vous, patientez ..."));
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(laboMeanwhile);
    EXPECT_EQ(w.Lbl->text(), QStringLiteral("Mise à jour terminée"));
    EXPECT_EQ(w.LblCpte->text(), QString());
    // The main program is launched exactly once, and only after the merge.
    EXPECT_EQ(services.launcher.started, QStringList{p.folder.mainProgram()});
    EXPECT_EQ(services.prompts.texts(), QStringList());
    EXPECT_EQ(p.dump(Labo), mergedSmallPractice());
}

TEST(Program, TheProgramMergesInItsOwnFolderAndStartsTheMainProgram) {
    Practice p;
    writeSmallPractice(p); // rows in other letter case are the doctor's: no message box waits for a click
    // QFile::copy does not overwrite an existing file, so the placed script is removed first.
    QFile::remove(p.folder.updateProgram());
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVOR_EXE), p.folder.updateProgram()));
    p.placeStandInLabo();
    QProcess nivor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window open without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    nivor.setProcessEnvironment(env);
    nivor.start(p.folder.updateProgram(), {});
    ASSERT_TRUE(nivor.waitForFinished(30000));
    EXPECT_EQ(nivor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(nivor.exitCode(), 0) << nivor.readAllStandardError().toStdString();
    const QString started = p.file(QStringLiteral("labo-started.txt"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(started); }, 10000)) << "the main program was not started";
    EXPECT_EQ(readBytes(started), "started\n");
    // After a successful run, the target name is gone from the folder.
    EXPECT_FALSE(QFileInfo::exists(p.folder.target()));
    EXPECT_EQ(p.dump(Labo), mergedSmallPractice());
}
