// The update program stopped at every step, by a failing operation or by
// being killed, then started again as the main program's start-up does:
// every appointment of both databases is still there or correctly merged,
// and the folder is back in a state the main program works with.
#include "tests/nivor/NivorFixture.h"
#include "common/update/FolderSteps.h"
#include "nivor/core/UpdateRun.h"

#include "platform/fake/FakeServices.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using common::update::Fault;
using nivor::UpdateRun;

namespace {

const QString Labo = QStringLiteral("Labo.mdb");
const QString Copie = QStringLiteral("Copie de Labo.mdb");

std::unique_ptr<Practice> smallPractice() {
    auto p = std::make_unique<Practice>(Practice::Storage::Memory);
    writeSmallPractice(*p);
    return p;
}

// One run as the program makes it, with its gate.
void runUpdate(const Practice &p, const common::update::Gate &gate = {}) {
    platform::FakeServices services(QStringLiteral("Mise à jour"));
    UpdateRun run(p.folder, services.prompts, services.launcher, gate);
    if (run.load() == UpdateRun::Next::Merge) {
        nivor::NoProgress progress;
        run.run(progress);
        run.closing();
    }
}

// What a clean run does, once for all the cases.
struct Reference {
    QStringList doctor, secretary, merged;
    QStringList operations; // every operation the gate is asked about, in order
    Reference() {
        auto p = smallPractice();
        doctor = p->dump(Copie);
        secretary = p->dump(Labo);
        runUpdate(*p, [this](const QString &op) {
            operations << op;
            return Fault::None;
        });
        merged = p->dump(Labo);
    }
    int indexOf(const QString &op) const { return int(operations.indexOf(op)); }
};

const Reference &reference() {
    static const Reference r;
    return r;
}

// The main program started by hand after the stop, and again by every
// update program it starts, until the folder asks for nothing more.
void startAgain(const Practice &p) {
    for (int i = 0; i < 3 && laboStartup(p.folder); ++i)
        runUpdate(p);
}

void expectRecovered(const Practice &p, const std::string &what) {
    SCOPED_TRACE(what);
    const Reference &ref = reference();
    EXPECT_FALSE(common::update::updatePending(p.folder));
    EXPECT_FALSE(QFileInfo::exists(p.folder.updateProgram())) << "the update program is parked";
    const QStringList entries = QDir(p.folder.dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        EXPECT_TRUE(!e.endsWith("-journal") && (!e.startsWith('.') || e == ".Nivor.lock")) << e.toStdString();
    ASSERT_TRUE(QFileInfo::exists(p.file(Labo)));
    const QStringList labo = p.dump(Labo);
    const bool merged = labo == ref.merged;
    EXPECT_TRUE(merged || labo == ref.doctor) << "Labo.mdb is neither the merged nor the doctor's database";
    // The secretary's data stays at hand until the update is done.
    bool secretaryKept = false;
    for (const QString &name : {Copie, QStringLiteral("Tmp_Labo.mdb"), QStringLiteral("Ancien1_Labo.mdb")})
        secretaryKept = secretaryKept || (QFileInfo::exists(p.file(name)) && p.dump(name) == ref.secretary);
    EXPECT_TRUE(secretaryKept);
    if (!merged) {
        // "Copy received": the next update merges it. Killed between parking
        // the update program and the copy's last rename, the copy keeps the
        // name "Tmp_Labo.mdb".
        const QString copy = QFileInfo::exists(p.file(Copie)) ? Copie : QStringLiteral("Tmp_Labo.mdb");
        EXPECT_EQ(p.dump(copy), ref.secretary);
    }
}

QString child() { return QStringLiteral(FAULT_CHILD); }

// True when the child was killed, false when it ended before the kill.
bool runChild(const Practice &p, int failAt, int killAt) {
    QProcess proc;
    proc.start(child(), {p.folder.dir, QString::number(failAt), QString::number(killAt)});
    EXPECT_TRUE(proc.waitForFinished(20000));
    EXPECT_TRUE(proc.exitCode() == 9 || proc.exitCode() == 0) << proc.readAllStandardError().toStdString();
    return proc.exitCode() == 9;
}

} // namespace

TEST(Faults, TheCleanRunAsksBeforeEveryStep) {
    const Reference &ref = reference();
    EXPECT_GT(ref.operations.size(), 30);
    for (const char *op : {"copie de sécurité", "ouverture de la source", "vérification de la source",
                           "ouverture de la cible", "début de la transaction", "ajout dans Visite",
                           "suppression dans Visite", "validation de la transaction", "mise en place de la base"})
        EXPECT_GE(ref.indexOf(QString::fromUtf8(op)), 0) << op;
    EXPECT_NE(ref.merged, ref.doctor);
}

TEST(Faults, AnOperationFailingAtAnyStep) {
    const int total = int(reference().operations.size());
    for (int n = 0; n < total; ++n) {
        auto p = smallPractice();
        int calls = 0;
        runUpdate(*p, [&](const QString &) { return calls++ == n ? Fault::Io : Fault::None; });
        startAgain(*p);
        expectRecovered(*p, "failure at " + reference().operations[n].toStdString() + " #" + std::to_string(n));
    }
}

TEST(Faults, EveryOperationFailingFromAnyStepOn) {
    const int total = int(reference().operations.size());
    for (int n = 0; n < total; ++n) {
        auto p = smallPractice();
        int calls = 0;
        runUpdate(*p, [&](const QString &) { return calls++ >= n ? Fault::Io : Fault::None; });
        startAgain(*p);
        expectRecovered(*p, "failures from " + reference().operations[n].toStdString() + " #" + std::to_string(n));
    }
}

TEST(Faults, KilledAtAnyStep) {
    const int total = int(reference().operations.size());
    for (int n = 0; n <= total; ++n) {
        auto p = smallPractice();
        EXPECT_EQ(runChild(*p, -1, n < total ? n : -1), n < total);
        startAgain(*p);
        expectRecovered(*p, "killed before #" + std::to_string(n));
    }
}

TEST(Faults, KilledWhileGivingTheDoctorHisDatabaseBack) {
    // A failure in the merge, and one after the merge committed, each
    // followed by a kill at every step of the recovery.
    for (const char *failure : {"ajout dans Visite", "mise en place de la base"}) {
        const int failAt = reference().indexOf(QString::fromUtf8(failure));
        ASSERT_GE(failAt, 0);
        bool killed = true;
        for (int k = 1; killed; ++k) {
            auto p = smallPractice();
            killed = runChild(*p, failAt, failAt + k);
            startAgain(*p);
            expectRecovered(*p, std::string(failure) + ", killed " + std::to_string(k) + " steps later");
        }
    }
}
