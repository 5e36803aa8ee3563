// The workstation hand-over: the secretary's copy, the doctor's update
// command, and the start that follows it however it ended.
#include "labo/app/Program.h"
#include "platform/fake/FakeServices.h"
#include "labo/window/FrmLabo.h"
#include "platform/services/InstanceLock.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/PageMap.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"
#include "labo/handover/HandoverController.h"
#include "common/SettingsFiles.h"
#include "tests/support/TestDirs.h"
#include "common/TextFile.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/update/RepairAdvice.h"
#include "tests/support/KeylessDatabase.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace common::files;
using common::db::Database;
using common::db::RecordSource;
using common::db::Table;
using Issue = labo::Startup::Issue;
using platform::MsgKind;

// gtest prints QString values through this overload, as quoted UTF-8 text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A fixed screen size, so the window's layout does not depend on the machine running the tests.
const labo::scaling::Screen TestScreen = labo::scaling::Screen::fromPixels(1280, 1024);
// Where the doctor's workstation keeps the update program between updates; the command moves it
// into the program folder to run it, and a later start finds it back here.
const QString ParkedNivor = Sauvegarde + QStringLiteral("/Nivor");

// The first text the update command always shows; every refusal test expects it first.
const QString UpdateInfo = QStringLiteral(
    "Commande à mettre en oeuvre pour la mise à jour de la base médecin à partir des données du secrétariat.\n\n"
    "Le fichier 'Copie de Labo.mdb', créé à partir du programme du secrétariat, doit être recopié, et présent, "
    "dans le répertoire de votre programme.");
const QString UpdateQuestion = QStringLiteral("Mettre à jour la base médecin ?");

// Creates an empty database at path with one Labo row per name; on a failure the error is recorded
// and only this helper returns.
void database(const QString &path, const QStringList &laboratoriesIn) {
    ASSERT_TRUE(common::db::createEmptyDatabase(path)) << path.toStdString();
    Database db = Database::open(path).db;
    for (const QString &l : laboratoriesIn)
        ASSERT_TRUE(db.insert(Table::Labo, {{"Labo", l}}));
    db.close();
}

// The laboratories of a database file, sorted; its open error instead.
QStringList laboratoriesIn(const QString &path) {
    // Opened read-only, so checking the laboratories cannot change the file being checked.
    common::db::OpenOptions o;
    o.readOnly = true;
    auto r = Database::open(path, o);
    if (!r)
        return {QStringLiteral("<%1>").arg(r.message)};
    QStringList out;
    const auto rows = r.db.select(RecordSource(Table::Labo));
    for (int i = 0; rows && i < rows->size(); ++i)
        out << rows->text(i, 0);
    r.db.close();
    out.sort();
    return out;
}

// Every file of a folder and its bytes, the instance locks aside.
QMap<QString, QByteArray> contents(const QString &dir) {
    QMap<QString, QByteArray> out;
    // Hidden files and subfolders are included, so any file the command adds, removes or changes
    // shows in the comparison.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.endsWith(QStringLiteral(".lock")))
            out.insert(QDir(dir).relativeFilePath(f), readBytes(f));
    }
    return out;
}

// A minimal shell script with owner execute rights, enough for the file to exist and be startable.
void executable(const QString &path) {
    writeBytes(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Thrown from a gate or from onStart to stop the command midway, as a killed program would stop,
// leaving the folder as it was at that point.
struct Crash {};

// Starts programs for real when asked, as children the test stops at its end.
struct Launcher : platform::FakeLauncher {
    // Runs before the start is recorded, so a test can look at the program's state or throw Crash
    // at the moment of launch.
    std::function<void()> onStart;
    // False: the start is only recorded and answers startsOk; true: the file is really launched as
    // a child process.
    bool real = false;
    std::vector<std::unique_ptr<QProcess>> processes;

    bool startProgram(const QString &path) override {
        if (onStart)
            onStart();
        FakeLauncher::startProgram(path);
        if (!real)
            return startsOk;
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the launched programs run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QFileInfo(path).absolutePath());
        p->start(path, {});
        // Success means the process started within 10 s, not that it finished.
        const bool ok = p->waitForStarted(10000);
        processes.push_back(std::move(p));
        return ok;
    }
    // Children still running at the end are killed and waited for, up to 5 s each.
    ~Launcher() override {
        for (auto &p : processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }
};

// A workstation and its main program, started as the program starts.
struct Workstation {
    enum Role { Doctor, Secretary };
    TestDirs dirs;
    platform::FakeServices fake;
    Launcher launcher;
    std::unique_ptr<labo::ModuleState> state;
    std::unique_ptr<labo::Program> program;
    labo::FrmLabo *w = nullptr;                // the program's
    labo::Controllers *controllers = nullptr;  // the program's
    platform::InstanceLock *lock = nullptr;    // the program's

    // The doctor's workstation keeps its database in the program folder and
    // has received the secretary's copy; the secretary's keeps it apart.
    explicit Workstation(Role role = Doctor) {
        // Default settings serve the doctor; the secretary's workstation sets Poste to 0.
        common::VsIni vs;
        if (role == Doctor) {
            // The database folder becomes the program folder, so the doctor's database sits beside
            // the received copy.
            dirs.paths.databaseDir = dirs.paths.programDir;
            // DOCLAB and SECLAB tell the doctor's data from the secretary's in every later check.
            database(prog(Base), {QStringLiteral("DOCLAB")});
            database(prog(CopieBase), {QStringLiteral("SECLAB")});
            QDir(dirs.paths.programDir).mkpath(Sauvegarde);
            executable(prog(ParkedNivor));
        } else {
            vs.Poste = 0;
            database(dirs.database(Base), {QStringLiteral("SECLAB")});
        }
        // Both roles record the database path in the program folder, and both have a one-doctor
        // list.
        common::writeCheminBaseCfg(prog(CheminBase), dirs.database(Base));
        common::writeLines(dirs.database(Medecin), {QStringLiteral("DUPONT")});
        common::writeVsIni(prog(Vs), vs);
    }
    QString prog(const QString &name) const { return dirs.program(name); }

    Issue start() {
        // The previous program is destroyed before a new one is built over fresh module state, as
        // a new launch would be.
        program.reset();
        // Prompts and recorded starts are cleared, so the checks that follow see only this start.
        fake.prompts.clear();
        launcher.started.clear();
        state = std::make_unique<labo::ModuleState>();
        platform::Services sv = fake.services();
        sv.launcher = &launcher;
        program = std::make_unique<labo::Program>(
            *state, common::Paths{dirs.paths.programDir, {}, dirs.paths.configHome}, sv,
            labo::Program::Options{.screen = TestScreen});
        w = &program->window();
        controllers = &program->controllers();
        lock = &program->lock();
        const Issue issue = program->start();
        // The window is shown only when the start goes on to run.
        if (issue == Issue::Run)
            w->show();
        return issue;
    }
    void clickItem(int position) {
        // Only prompts shown by this click remain to be checked.
        fake.prompts.shown.clear();
        w->menu().click(position);
    }

    // The folder as the copy received leaves it, and as a start works on it.
    void expectCopyReceived(bool messageAtStart) {
        // Nothing exchanged: each database holds its own data, there is no temporary file, the
        // update program is parked and no mark is left.
        EXPECT_EQ(laboratoriesIn(prog(Base)), QStringList{"DOCLAB"});
        EXPECT_EQ(laboratoriesIn(prog(CopieBase)), QStringList{"SECLAB"});
        EXPECT_FALSE(QFileInfo::exists(prog(TmpBase)));
        EXPECT_FALSE(QFileInfo::exists(prog(ProgNivor)));
        EXPECT_TRUE(QFileInfo::exists(prog(ParkedNivor)));
        EXPECT_FALSE(QFileInfo::exists(prog(UpdateMark)));
        if (messageAtStart) {
            ASSERT_EQ(fake.prompts.shown.size(), 1u);
            EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(
                QStringLiteral("La mise à jour de la base de données avait été interrompue.\n")));
        }
    }
    // The update running: the next start resumes it.
    void expectUpdateRunning() {
        // The exchange swapped the files: the database name now holds the secretary's data and the
        // copy holds the doctor's.
        EXPECT_EQ(laboratoriesIn(prog(Base)), QStringList{"SECLAB"});
        EXPECT_EQ(laboratoriesIn(prog(CopieBase)), QStringList{"DOCLAB"});
        EXPECT_FALSE(QFileInfo::exists(prog(TmpBase)));
        EXPECT_TRUE(QFileInfo::exists(prog(ProgNivor)));
        EXPECT_TRUE(QFileInfo::exists(prog(UpdateMark))) << "read as an update only with the command's mark";
    }
};

// Every file step the update command asks its gate about, on a clean run
// and when the update program does not start.
QStringList operations(bool nivorStarts) {
    // Runs the command once on a fresh workstation, with a gate that lets each step through and
    // records its name; when the update program fails to start, the undo steps are recorded after
    // the exchange steps.
    Workstation p;
    EXPECT_EQ(p.start(), Issue::Run);
    QStringList ops;
    p.controllers->handover().gate = [&](const QString &op) {
        ops << op;
        return common::update::Fault::None;
    };
    p.launcher.startsOk = nivorStarts;
    p.fake.prompts.yes();
    p.controllers->handover().Mise_A_Jour_Base_Medecin();
    return ops;
}

} // namespace

TEST(Handover, UpdateCommandExchangesTheFilesThenStartsTheUpdateProgram) {
    Workstation p;
    ASSERT_EQ(p.start(), Issue::Run);
    EXPECT_TRUE(p.fake.prompts.shown.empty()) << "a copy received is a normal start";
    // A selected laboratory with an unsaved edit on its card checks that the edit is written
    // before the database is backed up and exchanged.
    p.w->LstL->setListIndex(0);
    p.w->Text1()->setText(QStringLiteral("MARTIN")); // on the card, not written yet
    // The returned names are files a killed backup leaves behind; after the command, each must be
    // gone.
    const QStringList killedBackup = killWhileMaking(p.prog(Sauvegarde + QStringLiteral("/Copie de Labo.mdb")));
    bool openAtStart = true, lockedAtStart = true;
    // Records whether the database and the instance lock are still held at the moment the update
    // program is launched.
    p.launcher.onStart = [&] {
        openAtStart = p.w->base.isOpen();
        lockedAtStart = p.lock->held();
    };

    p.fake.prompts.yes();
    p.clickItem(labo::menupos::keyNIVORBase);
    EXPECT_EQ(p.fake.prompts.texts(), (QStringList{UpdateInfo, UpdateQuestion}));
    EXPECT_EQ(p.fake.prompts.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(p.fake.prompts.shown[1].kind, MsgKind::Plain);
    EXPECT_EQ(p.launcher.started, QStringList{p.prog(ProgNivor)});
    EXPECT_FALSE(openAtStart);
    EXPECT_FALSE(lockedAtStart) << "the program the update starts at its end would be refused";
    EXPECT_EQ(p.w->SortieDirecte, 1);
    EXPECT_FALSE(p.w->isVisible());
    p.expectUpdateRunning();
    // The update program was moved out of its parking folder to run.
    EXPECT_FALSE(QFileInfo::exists(p.prog(ParkedNivor)));
    // The doctor's database kept as the exit keeps it, with the card's edit.
    const QString kept = p.prog(Sauvegarde + QStringLiteral("/Copie de Labo.mdb"));
    EXPECT_EQ(laboratoriesIn(kept), QStringList{"DOCLAB"});
    // Both the backup and the renamed database carry the card's edit, in column 1 of their only
    // laboratory.
    for (const QString &f : {kept, p.prog(CopieBase)}) {
        auto db = Database::open(f).db;
        EXPECT_EQ(db.select(RecordSource(Table::Labo))->text(0, 1), QStringLiteral("MARTIN")) << f.toStdString();
        db.close();
    }
    // The doctors' file is backed up beside the database, byte for byte.
    EXPECT_EQ(readBytes(p.prog(Sauvegarde + QStringLiteral("/Medecin.ini"))), readBytes(p.prog(Medecin)));
    for (const QString &n : killedBackup) // what a backup killed before its end left
        EXPECT_FALSE(QFileInfo::exists(p.prog(Sauvegarde + QLatin1Char('/') + n))) << n.toStdString();
}

// Nothing moves, the connections stay open, and the command says why.
TEST(Handover, UpdateCommandRefusals) {
    struct Case {
        const char *name;
        std::function<void(Workstation &)> before;
        std::function<QString(const Workstation &)> message; // how the last text shown begins
        MsgKind kind;
        // Whether the Yes/No question was reached before the refusal.
        bool asked = false;
    };
    // Wraps a fixed text as a case's message function.
    const auto textColour = [](const QString &t) { return [t](const Workstation &) { return t; }; };
    const QString notDone = QStringLiteral("La mise à jour n'est pas faite.");
    const Case cases[] = {
        {"no copy", [](Workstation &p) { QFile::remove(p.prog(CopieBase)); },
         textColour(QStringLiteral("Le fichier source ('Copie de Labo.mdb') est absent.")), MsgKind::Critical},
        {"answered No", [](Workstation &p) { p.fake.prompts.no(); }, textColour(UpdateQuestion), MsgKind::Plain, true},
        {"database elsewhere", [](Workstation &p) { p.state->CheminBase = p.dirs.paths.configHome; },
         [&](const Workstation &p) {
             return QStringLiteral("La base de données de ce poste se trouve dans le dossier '%1'.\nLa mise à jour "
                                   "ne se fait que sur la base 'Labo.mdb' du dossier du programme ('%2').\n")
                        .arg(p.dirs.paths.configHome, p.dirs.paths.programDir) +
                    notDone;
         },
         MsgKind::Exclamation},
        {"no Labo.mdb", [](Workstation &p) { QFile::remove(p.prog(Base)); },
         textColour(QStringLiteral("La base de données 'Labo.mdb' est absente du dossier du programme.\n") + notDone),
         MsgKind::Critical},
        {"no parked update program", [](Workstation &p) { QFile::remove(p.prog(ParkedNivor)); },
         textColour(QStringLiteral("Le programme de mise à jour 'Nivor' est absent du dossier 'Sauvegarde'.\n") +
               notDone),
         MsgKind::Critical},
        {"Tmp_Labo.mdb left by an interrupted update",
         [](Workstation &p) { database(p.prog(TmpBase), {QStringLiteral("OLD")}); },
         textColour(QStringLiteral("Le fichier 'Tmp_Labo.mdb', laissé par une mise à jour interrompue, se trouve dans "
                              "le dossier du programme ; il contient des données du secrétariat.\nDéplacez-le ou "
                              "supprimez-le, puis recommencez.\n") +
               notDone),
         MsgKind::Exclamation},
        {"Labo.mdb a folder",
         [](Workstation &p) {
             QFile::remove(p.prog(Base));
             QDir().mkpath(p.prog(Base));
         },
         [&](const Workstation &p) {
             return QStringLiteral("'%1' est un dossier, et non un fichier de base de données.\n").arg(p.prog(Base)) +
                    notDone;
         },
         MsgKind::Critical},
        {"copy a named pipe",
         [](Workstation &p) {
             QFile::remove(p.prog(CopieBase));
             ASSERT_EQ(::mkfifo(QFile::encodeName(p.prog(CopieBase)).constData(), 0600), 0);
         },
         [](const Workstation &p) {
             return QStringLiteral("Le fichier source ('Copie de Labo.mdb') est inutilisable :\n'%1' est un tube "
                                   "nommé (FIFO), et non un fichier de base de données.")
                 .arg(p.prog(CopieBase));
         },
         MsgKind::Critical},
        {"copy not a database",
         [](Workstation &p) {
             QFile::remove(p.prog(CopieBase));
             writeBytes(p.prog(CopieBase), QByteArray(4096, 'x'));
         },
         [&](const Workstation &p) { // made again on the secretary's workstation
             return QStringLiteral("Le fichier source ('Copie de Labo.mdb') est inutilisable :\nLe fichier '%1' n'est "
                                   "pas une base de données.\n")
                        .arg(p.prog(CopieBase)) +
                    notDone + QLatin1Char('\n') + common::update::secretaryCopyRepairAdvice();
         },
         MsgKind::Critical},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Workstation p;
        ASSERT_EQ(p.start(), Issue::Run);
        c.before(p);
        // Snapshot taken after the case's change, so only what the command itself does is
        // compared.
        const auto before = contents(p.dirs.paths.programDir);
        p.controllers->handover().Mise_A_Jour_Base_Medecin();
        const QStringList texts = p.fake.prompts.texts();
        // Every refusal comes after the information text, so at least two texts are shown.
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts.first(), UpdateInfo);
        EXPECT_TRUE(texts.last().startsWith(c.message(p))) << texts.last().toStdString();
        EXPECT_EQ(p.fake.prompts.last()->kind, c.kind);
        EXPECT_EQ(texts.contains(UpdateQuestion), c.asked);
        // Nothing in the program folder is added, removed or changed.
        EXPECT_EQ(contents(p.dirs.paths.programDir), before);
        EXPECT_TRUE(p.launcher.started.isEmpty());
        // The database and both data controls stay open: nothing is closed before a refusal.
        EXPECT_TRUE(p.w->base.isOpen() && p.w->Data1.isOpen() && p.w->Data4.isOpen());
        EXPECT_EQ(p.w->SortieDirecte, 0);
    }
}

// A copy made before the tables of cancellations and of studies: the update
// program merges it without them.
TEST(Handover, UpdateCommandHandsOverACopyMadeBeforeTheCancellationsAndStudies) {
    Workstation p;
    // Dropping the two tables from the copy gives a copy without them, which the command still
    // hands over and marks.
    execRaw(p.prog(CopieBase), {QStringLiteral("DROP TABLE Visite_Tmp"), QStringLiteral("DROP TABLE Etude")});
    ASSERT_EQ(p.start(), Issue::Run);
    p.fake.prompts.yes();
    p.controllers->handover().Mise_A_Jour_Base_Medecin();
    EXPECT_EQ(p.fake.prompts.texts(), (QStringList{UpdateInfo, UpdateQuestion}));
    EXPECT_EQ(p.launcher.started, QStringList{p.prog(ProgNivor)});
    EXPECT_TRUE(QFileInfo::exists(p.prog(UpdateMark)));
}

// A failing step puts every file back and the program goes on with the
// doctor's database; a crash at any step leaves a folder the next start
// puts back, or resumes once the update is ready to run. (Stopped before the
// update program leaves "Sauvegarde", the folder is also what the update
// program leaves when killed between parking itself and its last rename.)
TEST(Handover, UpdateCommandFailingOrStoppedAtEachStep) {
    // A clean run asks the gate about four steps; when the update program does not start, four
    // undo steps follow them.
    const QStringList exchange = operations(true);
    ASSERT_EQ(exchange.size(), 4) << exchange.join('|').toStdString();
    const QStringList undo = operations(false).mid(exchange.size());
    ASSERT_EQ(undo.size(), 4) << undo.join('|').toStdString();

    // Each exchange step in turn either fails with an I/O fault, which the command undoes itself,
    // or throws Crash, which leaves the folder to the next start.
    for (bool crash : {false, true})
        for (int k = 0; k < exchange.size(); ++k) {
            SCOPED_TRACE((crash ? "crash before " : "failure of ") + exchange[k].toStdString());
            Workstation p;
            ASSERT_EQ(p.start(), Issue::Run);
            int n = 0;
            // n counts gate calls, so only the k-th step fails or crashes and the earlier ones
            // pass.
            p.controllers->handover().gate = [&](const QString &) {
                if (n++ != k)
                    return common::update::Fault::None;
                if (crash)
                    throw Crash{};
                return common::update::Fault::Io;
            };
            p.fake.prompts.yes();
            if (crash) {
                EXPECT_THROW(p.controllers->handover().Mise_A_Jour_Base_Medecin(), Crash);
                ASSERT_EQ(p.start(), Issue::Run);
                // A crash before the first step leaves nothing to put back and so no message;
                // after a later step, the start puts the files back and reports the interruption.
                p.expectCopyReceived(k > 0);
                EXPECT_TRUE(p.launcher.started.isEmpty());
                continue;
            }
            p.controllers->handover().Mise_A_Jour_Base_Medecin();
            const QString shown = p.fake.prompts.texts().last();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Les fichiers n'ont pas pu être échangés :\n")))
                << shown.toStdString();
            EXPECT_TRUE(p.w->base.isOpen()) << "back to work on the doctor's database";
            EXPECT_EQ(p.w->SortieDirecte, 0);
            EXPECT_TRUE(p.launcher.started.isEmpty());
            p.expectCopyReceived(false);
        }

    // Stopped while the update program starts: the next start runs it.
    {
        Workstation p;
        ASSERT_EQ(p.start(), Issue::Run);
        // Crashing while the update program starts leaves every file exchanged and marked, so the
        // next start hands over instead of running.
        p.launcher.onStart = [] { throw Crash{}; };
        p.fake.prompts.yes();
        EXPECT_THROW(p.controllers->handover().Mise_A_Jour_Base_Medecin(), Crash);
        p.launcher.onStart = nullptr;
        EXPECT_EQ(p.start(), Issue::HandedOver);
        EXPECT_EQ(p.launcher.started, QStringList{p.prog(ProgNivor)});
        p.expectUpdateRunning();
    }

    // The update program does not start: the exchange is undone, or, when
    // stopped meanwhile, by the next start.
    for (int k = 0; k <= undo.size(); ++k) {
        // k is the undo step that crashes; k equal to the undo's length is the run whose undo
        // completes.
        SCOPED_TRACE(k < undo.size() ? "crash before " + undo[k].toStdString() : std::string("undone"));
        Workstation p;
        ASSERT_EQ(p.start(), Issue::Run);
        p.launcher.startsOk = false;
        int n = 0;
        p.controllers->handover().gate = [&](const QString &) {
            // All exchange steps pass, then the gate crashes at the k-th undo step.
            if (n++ == exchange.size() + k)
                throw Crash{};
            return common::update::Fault::None;
        };
        p.fake.prompts.yes();
        if (k == undo.size()) {
            p.controllers->handover().Mise_A_Jour_Base_Medecin();
            EXPECT_EQ(p.fake.prompts.texts().last(),
                      QStringLiteral("Le programme de mise à jour 'Nivor' n'a pas pu être lancé.\nLa mise à jour "
                                     "n'est pas faite.\nVotre base de données porte de nouveau le nom 'Labo.mdb', "
                                     "et la copie du secrétariat celui de 'Copie de Labo.mdb'."));
            // A completed undo takes the instance lock back and reopens the database.
            EXPECT_TRUE(p.lock->held());
            EXPECT_TRUE(p.w->base.isOpen());
            p.expectCopyReceived(false);
            continue;
        }
        EXPECT_THROW(p.controllers->handover().Mise_A_Jour_Base_Medecin(), Crash);
        p.launcher.startsOk = true;
        if (k == 0) { // nothing undone yet: the update is ready to run
            EXPECT_EQ(p.start(), Issue::HandedOver);
            continue;
        }
        // A partly done undo is finished by the next start, which reports the interruption.
        ASSERT_EQ(p.start(), Issue::Run);
        p.expectCopyReceived(true);
    }

    // The undo itself fails: the secretary's copy is still "Labo.mdb", so
    // the program ends rather than open it, and the next start resumes.
    {
        Workstation p;
        ASSERT_EQ(p.start(), Issue::Run);
        p.launcher.startsOk = false;
        // Only the first undo step fails, so the secretary's data keeps the database's name.
        p.controllers->handover().gate = [&](const QString &op) {
            return op == undo[0] ? common::update::Fault::Io : common::update::Fault::None;
        };
        p.fake.prompts.yes();
        p.controllers->handover().Mise_A_Jour_Base_Medecin();
        EXPECT_TRUE(p.fake.prompts.texts().last().endsWith(
            QStringLiteral("Quorvel va s'arrêter ; la mise à jour reprendra à son prochain lancement.")));
        EXPECT_FALSE(p.w->base.isOpen());
        EXPECT_EQ(p.w->SortieDirecte, 1);
        EXPECT_FALSE(p.w->isVisible());
        p.expectUpdateRunning();
    }
}

TEST(Handover, UpdateCommandKeepsNothingWhenTheBackupFails) {
    Workstation p;
    ASSERT_EQ(p.start(), Issue::Run);
    // The backup fails before any file moves, so the folder still matches the snapshot and nothing
    // starts.
    QDir(p.prog(Sauvegarde)).mkpath(CopieBase); // a folder where the backup goes
    const auto before = contents(p.dirs.paths.programDir);
    p.fake.prompts.yes();
    p.controllers->handover().Mise_A_Jour_Base_Medecin();
    EXPECT_TRUE(p.fake.prompts.texts().last().startsWith(
        QStringLiteral("La sauvegarde de votre base de données n'a pas pu être faite :\n")));
    EXPECT_EQ(contents(p.dirs.paths.programDir), before);
    EXPECT_TRUE(p.launcher.started.isEmpty());
    EXPECT_TRUE(p.w->base.isOpen());
}

// Nothing is merged into a damaged database: the update waits for its repair.
TEST(Handover, UpdateCommandStopsOnADamagedDatabase) {
    Workstation p;
    ASSERT_EQ(p.start(), Issue::Run);
    const PageMap map(p.prog(Base));
    // Zeroing the Visite table's root page damages the file; the command stops before any
    // exchange, without a mark.
    zeroPage(p.prog(Base), map.pageSize, map.table(Table::Visite).root);
    p.fake.prompts.yes();
    p.controllers->handover().Mise_A_Jour_Base_Medecin();
    const QString said = p.fake.prompts.texts().last();
    EXPECT_TRUE(said.startsWith(QStringLiteral("La base de données '%1' est endommagée").arg(p.prog(Base))))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("La mise à jour n'est pas faite."))) << said.toStdString();
    EXPECT_TRUE(p.launcher.started.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(p.prog(UpdateMark)));
    // The received copy is left untouched.
    EXPECT_EQ(laboratoriesIn(p.prog(CopieBase)), QStringList{"SECLAB"});
}

// Another instance in the middle of its command, the update program at
// work, or a copy received beside a leftover: a start leaves the files alone.
TEST(Handover, StartLeavesAnExchangeInProgressAlone) {
    {
        Workstation p;
        // A leftover temporary file beside a received copy: the start runs normally and leaves
        // every file as it found it.
        database(p.prog(TmpBase), {QStringLiteral("OLD")});
        const auto before = contents(p.dirs.paths.programDir);
        EXPECT_EQ(p.start(), Issue::Run);
        EXPECT_TRUE(p.fake.prompts.shown.empty());
        EXPECT_EQ(contents(p.dirs.paths.programDir), before);
    }
    Workstation p;
    ASSERT_TRUE(QFile::rename(p.prog(CopieBase), p.prog(TmpBase))); // the command's first step
    const auto before = contents(p.dirs.paths.programDir);
    {
        // With another instance holding the main program's lock, start ends after one message and
        // changes nothing.
        platform::InstanceLock other(p.dirs.paths.programDir, ProgLabo);
        ASSERT_TRUE(other.tryLock());
        EXPECT_EQ(p.start(), Issue::End);
        EXPECT_EQ(p.fake.prompts.texts(), QStringList{QStringLiteral("Le programme est déjà lancé !")});
        EXPECT_EQ(contents(p.dirs.paths.programDir), before);
    }
    {
        // With the update program's lock held, start ends, saying the update is in progress.
        platform::InstanceLock nivor(p.dirs.paths.programDir, ProgNivor);
        ASSERT_TRUE(nivor.tryLock());
        EXPECT_EQ(p.start(), Issue::End);
        EXPECT_EQ(p.fake.prompts.texts(), QStringList{QStringLiteral("La mise à jour de la base de données est en "
                                                                      "cours.\nQuorvel redémarrera à la fin de "
                                                                      "celle-ci.")});
        EXPECT_EQ(contents(p.dirs.paths.programDir), before);
    }
}

TEST(Handover, SecretarysCopy) {
    Workstation p(Workstation::Secretary);
    ASSERT_EQ(p.start(), Issue::Run);
    const QString copy = p.dirs.database(CopieBase);
    const QString info = QStringLiteral("Commande à mettre en oeuvre, à partir du secrétariat, pour créer le fichier "
                                        "source nécessaire à la mise à jour des données du médecin.");
    const QString purge = QStringLiteral("Pensez à purger les RV annulés (icône Maintenance), si tous vos médecins "
                                         "ont fait la mise à jour.");
    const QString question = QStringLiteral("Créer une copie de la base de données ?");
    const QString done = QStringLiteral("La copie de la base de données a été réalisée, et se nomme 'Copie de "
                                        "Labo.mdb'.");
    const QString overwritten = QStringLiteral("L'ancienne copie existante va être écrasée.");

    // Answered No: the three texts are shown and no copy is made.
    p.fake.prompts.no();
    p.clickItem(labo::menupos::keySource);
    EXPECT_EQ(p.fake.prompts.texts(), (QStringList{info, purge, question}));
    EXPECT_EQ(p.fake.prompts.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(p.fake.prompts.shown[1].kind, MsgKind::Plain);
    EXPECT_EQ(p.fake.prompts.shown[2].kind, MsgKind::Plain);
    EXPECT_FALSE(QFileInfo::exists(copy));

    // A selected row checks that the card is reopened with no row after copying.
    p.w->LstL->setListIndex(0);
    p.fake.prompts.yes();
    p.clickItem(labo::menupos::keySource);
    EXPECT_EQ(p.fake.prompts.texts(), (QStringList{info, purge, question, done}));
    EXPECT_EQ(laboratoriesIn(copy), QStringList{"SECLAB"});
    EXPECT_TRUE(common::db::verifyDatabaseFile(copy));
    EXPECT_TRUE(p.w->base.isOpen() && p.w->Data1.isOpen() && p.w->Data4.isOpen());
    EXPECT_EQ(p.w->LstL->listIndex(), -1) << "the reopened card has no row";
    // The copy is written beside the database, not in the program folder.
    EXPECT_FALSE(QFileInfo::exists(p.prog(CopieBase)));

    // Run again after a change: the former copy is announced, then replaced,
    // and what a copy killed before its end left goes.
    ASSERT_TRUE(p.w->base.insert(Table::Labo, {{"Labo", QStringLiteral("NEWLAB")}}));
    // A new laboratory added since the first copy checks that the replacement holds current data;
    // the returned names are what a killed copy left.
    const QStringList killed = killWhileMaking(copy);
    p.fake.prompts.yes();
    p.clickItem(labo::menupos::keySource);
    for (const QString &n : killed)
        EXPECT_FALSE(QFileInfo::exists(p.dirs.database(n))) << n.toStdString();
    EXPECT_EQ(p.fake.prompts.texts(), (QStringList{info, purge, question, overwritten, done}));
    EXPECT_EQ(p.fake.prompts.shown[3].kind, MsgKind::Information);
    EXPECT_EQ(laboratoriesIn(copy), (QStringList{"NEWLAB", "SECLAB"}));

    // A copy that cannot be written: no success, the connections back.
    ASSERT_TRUE(QFile::remove(copy));
    // A folder at the copy's path makes the copy fail, with no success text.
    ASSERT_TRUE(QDir().mkpath(copy));
    p.fake.prompts.yes();
    p.clickItem(labo::menupos::keySource);
    const QString failure = p.fake.prompts.texts().last();
    EXPECT_EQ(failure, QStringLiteral("La copie de la base de données n'a pas pu être réalisée :\n'%1' est un dossier, "
                                      "et non un fichier de base de données.")
                           .arg(copy));
    EXPECT_FALSE(p.fake.prompts.saw(done));
    EXPECT_EQ(p.fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_TRUE(p.w->base.isOpen() && p.w->Data1.isOpen());
}

namespace {

// Processes events and sleeps 10 ms between checks until done holds or ms elapse, then returns the
// final check.
bool waitFor(const std::function<bool()> &done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return done();
}

} // namespace

// The secretary's copy carried to the doctor's workstation, the update
// command, the built update program merging in the program folder, and the
// main program's next start. The update program's closing starts a stand-in
// main program that only leaves a mark: the real one would stay open.
TEST(Handover, RoundTripWithTheUpdateProgram) {
    Workstation secretary(Workstation::Secretary);
    ASSERT_EQ(secretary.start(), Issue::Run);
    secretary.fake.prompts.yes();
    secretary.clickItem(labo::menupos::keySource);
    ASSERT_TRUE(secretary.fake.prompts.saw(
        QStringLiteral("La copie de la base de données a été réalisée, et se nomme 'Copie de Labo.mdb'.")));

    Workstation doctor;
    QFile::remove(doctor.prog(CopieBase));
    // The secretary's copy is carried into the doctor's program folder, replacing the one made by
    // the constructor.
    ASSERT_TRUE(QFile::copy(secretary.dirs.database(CopieBase), doctor.prog(CopieBase)));
    QFile::remove(doctor.prog(ParkedNivor));
    // The built update program is parked where the command expects to find it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVOR_EXE), doctor.prog(ParkedNivor)));
    const QString mark = doctor.prog(QStringLiteral("labo-started.txt"));
    // The main program's file is a script that appends to a mark file in its own folder and exits.
    writeBytes(doctor.prog(ProgLabo), "#!/bin/sh\necho started >> \"$(dirname \"$0\")/labo-started.txt\"\n");
    QFile::setPermissions(doctor.prog(ProgLabo), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_EQ(doctor.start(), Issue::Run);
    // From here on, the launcher really runs what the command starts.
    doctor.launcher.real = true;
    doctor.fake.prompts.yes();
    doctor.clickItem(labo::menupos::keyNIVORBase);
    ASSERT_EQ(doctor.launcher.processes.size(), 1u);
    QProcess &nivor = *doctor.launcher.processes[0];
    ASSERT_TRUE(nivor.waitForFinished(60000)) << "the update program did not end";
    EXPECT_EQ(nivor.exitCode(), 0) << nivor.readAllStandardError().toStdString();
    // The update program starts the main program at its end, and the mark shows it did.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(mark); }, 10000)) << "the main program was not started";

    // The merge holds both laboratories; the database kept as the former one holds the secretary's
    // data, because the exchange had put it under the database name.
    EXPECT_EQ(laboratoriesIn(doctor.prog(Base)), (QStringList{"DOCLAB", "SECLAB"}));
    EXPECT_EQ(laboratoriesIn(doctor.prog(Ancien1Base)), QStringList{"SECLAB"});
    EXPECT_FALSE(QFileInfo::exists(doctor.prog(CopieBase)));

    // This start is not launched for real: it finds the update program parked again and shows no
    // message.
    doctor.launcher.real = false;
    ASSERT_EQ(doctor.start(), Issue::Run);
    EXPECT_TRUE(doctor.fake.prompts.shown.empty());
    EXPECT_FALSE(QFileInfo::exists(doctor.prog(ProgNivor)));
    EXPECT_TRUE(QFileInfo::exists(doctor.prog(ParkedNivor)));
    ASSERT_EQ(doctor.w->LstL->count(), 2);
    // The backup made by the command still holds the doctor's data alone.
    EXPECT_EQ(laboratoriesIn(doctor.prog(Sauvegarde + QStringLiteral("/Copie de Labo.mdb"))), QStringList{"DOCLAB"});
}
