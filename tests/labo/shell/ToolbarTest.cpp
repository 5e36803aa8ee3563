// The toolbar: registering doctors and laboratories, the agenda command,
// quitting, and the frame drawn round the picture under the pointer.
#include "labo/shell/ToolbarController.h"
#include "tests/labo/support/PracticeFixture.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "labo/shell/MainWindowController.h"
#include "platform/widgets/PictureButton.h"
#include "tests/support/ImmutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace labo;
using common::db::Table;
using common::files::Medecin;
using platform::MsgKind;
using platform::visible;

namespace {

// Adds two readers to the Practice fixture: the doctors file's lines, and how many Passage rows
// name one doctor.
struct Toolbar : Practice {
    QStringList doctorsFile() { return common::readLines(dirs.database(Medecin)).value_or(QStringList{"<none>"}); }
    // Callers pass the upper-case form, the one the commands are expected to store in the Medecin
    // column.
    qint64 passageRows(const QString &doctor) { return count(table(Table::Passage).where("Medecin", doctor)); }
};

// The typed name is trimmed for both stores: upper-cased for the doctors list and for one Passage
// row per laboratory, and kept in its typed case at the end of the file. Here "  Lefèvre " gives
// LEFÈVRE in the sorted list, Lefèvre appended after the two fixture lines, and three rows, one
// for each listed laboratory.
TEST_F(Toolbar, NewDoctorGetsVisitingRightsWithEveryLaboratory) {
    w->Ts->show(); // the command hides it
    fake.prompts.answer(QStringLiteral("  Lefèvre "));
    // Clicks at the picture's place on the bar, so the command is reached the way the mouse
    // reaches it rather than through the handler directly.
    bar().click(bar().position("keyNM"));

    const platform::FakePrompts::Shown &in = fake.prompts.shown.at(0);
    EXPECT_EQ(in.text, QStringLiteral("Inscrire le nom du médecin ."));
    EXPECT_EQ(in.title, QStringLiteral("Ajouter un médecin"));
    EXPECT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_FALSE(visible(w->Ts));
    EXPECT_EQ(items(w->LstM), (QStringList{"DUPONT", "LEFÈVRE", "MARTIN"}));
    // As typed in the file (blanks around it are not part of the name), upper case elsewhere.
    EXPECT_EQ(doctorsFile(), (QStringList{"Martin", "dupont", "Lefèvre"}));
    EXPECT_EQ(passageRows(QStringLiteral("LEFÈVRE")), 3);
    // The lookup is given the lower-case name; the value checked is the stored upper-case one, for
    // each of the three laboratories.
    for (const char *l : {"ALPHA", "BIOLAB", "ZENITH"})
        EXPECT_EQ(valueOf(passageRow(QString::fromLatin1(l), QStringLiteral("lefèvre")), "Medecin"), QStringLiteral("LEFÈVRE"));

    // Without any laboratory: the name alone.
    w->LstL->clearItems();
    // With the laboratory list emptied, the same command writes no Passage row but still appends
    // the name to the file and inserts it in the list.
    fake.prompts.answer(QStringLiteral("Roux"));
    // Img_Click(0) is the handler behind the first picture: the same new-doctor command as the
    // keyNM click above.
    controllers->toolbar().Img_Click(0);
    EXPECT_EQ(passageRows(QStringLiteral("ROUX")), 0);
    EXPECT_EQ(doctorsFile().last(), QStringLiteral("Roux"));
    // Index 3 because the list stays sorted: DUPONT, LEFÈVRE, MARTIN, then ROUX.
    EXPECT_EQ(indexOf(w->LstM, QStringLiteral("ROUX")), 3);
}

// Each refused answer must leave the list, the file and the fixture's six Passage rows as they
// were. A refusal by rule shows a second, critical prompt; an empty, blank or cancelled answer
// shows only the input prompt.
TEST_F(Toolbar, DoctorNamesThatCannotBeRegistered) {
    const QString characters = QStringLiteral("Le nom d'un médecin ne peut contenir ni \"/\", ni \"\\\", "
                                              "ni retour à la ligne, ni caractère de contrôle.");
    const QString present = QStringLiteral("Nom déjà présent dans la liste !");
    struct Case { std::optional<QString> answer; QString message; };
    // Slash, backslash, line feed, tab and the Unicode line separator U+2028 break the character
    // rule; "Dupont" and " martin  " match existing doctors once trimmed and compared without
    // regard to case.
    const Case cases[] = {
        {QStringLiteral("Dr A/B"), characters}, {QStringLiteral("C:\\Dupuis"), characters},
        {QStringLiteral("Dupuis\nMarc"), characters}, {QStringLiteral("Dupuis\tMarc"), characters},
        {QStringLiteral("Du\u2028puis"), characters}, {QStringLiteral("Dupont"), present},
        {QStringLiteral(" martin  "), present},
        // Nothing typed, blanks only, Cancel: the command stops without a word.
        {QStringLiteral(""), {}}, {QStringLiteral("   "), {}}, {std::nullopt, {}},
    };
    for (const Case &c : cases) {
        // Cleared each round, so shown[0] is this round's input prompt and shown[1] its message.
        fake.prompts.clear();
        if (c.answer)
            fake.prompts.answer(*c.answer);
        else
            fake.prompts.cancel();
        controllers->toolbar().Img_Click(0);
        // Labels each failure with the answer typed, or <cancel> for the cancelled prompt.
        const std::string name = c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(fake.prompts.shown.size(), 1u) << name;
        } else {
            // ASSERT ends the whole test here, since reading shown[1] from a shorter list would be
            // out of range.
            ASSERT_EQ(fake.prompts.shown.size(), 2u) << name;
            EXPECT_EQ(fake.prompts.shown[1].text, c.message) << name;
            EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Critical) << name;
        }
        EXPECT_EQ(items(w->LstM), (QStringList{"DUPONT", "MARTIN"})) << name;
        EXPECT_EQ(doctorsFile(), (QStringList{"Martin", "dupont"})) << name;
        EXPECT_EQ(count(table(Table::Passage)), 6) << name;
    }
}

// One of the three inserts is refused by the database; the test expects no row at all for the new
// doctor, so rows inserted before the refusal must be undone, with the file and the list left
// unchanged.
TEST_F(Toolbar, NewDoctorIsAllOrNothing) {
    // The database refuses the second laboratory's row.
    refuseWrites("INSERT", "Passage", "NEW.Labo = 'BIOLAB'");
    fake.prompts.answer(QStringLiteral("Leroy"));
    controllers->toolbar().Img_Click(0);
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    // Only the first line is fixed; what follows it carries the failure's details and is not
    // checked here.
    EXPECT_TRUE(fake.prompts.shown[1].text.startsWith(
        QStringLiteral("Le médecin n'a pas pu être enregistré ; rien n'a été modifié.\n")));
    EXPECT_EQ(passageRows(QStringLiteral("LEROY")), 0);
    EXPECT_EQ(doctorsFile(), (QStringList{"Martin", "dupont"}));
    EXPECT_EQ(items(w->LstM), (QStringList{"DUPONT", "MARTIN"}));
}

TEST_F(Toolbar, NewDoctorIsNotRegisteredWhenTheDoctorsFileCannotBeWritten) {
    // A file that reads but cannot be replaced, and a link to a file outside
    // the folder, which is never written through: the rows written before go
    // back, and the file or the link's target is left as it was.
    const QString file = dirs.database(Medecin);
    // The link's target lies in the test root, outside the database folder that holds the doctors
    // file.
    const QString target = QDir(dirs.root.path()).filePath(QStringLiteral("passwd"));
    // Two plain lines, which the doctors read at the end of the test returns as they are.
    const QByteArray passwd("root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n");
    const QString refusal = QStringLiteral("Le médecin n'a pas pu être enregistré ; rien n'a été modifié.\n"
                                           "Le fichier \"Medecin.ini\" n'a pas pu être écrit.");
    struct Case {
        const char *name;
        bool link;
        QString message;
    };
    const Case cases[] = {
        {"immutable file", false, refusal},
        {"link", true,
         refusal + QStringLiteral("\n'%1' est un lien symbolique vers '%2' : Quorvel n'écrit jamais au travers d'un "
                                  "lien. Remplacez le lien par le fichier lui-même.")
                       .arg(file, target)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The doctors file is replaced by a symbolic link to the target holding the two lines.
        if (c.link) {
            writeBytes(target, passwd);
            QFile::remove(file);
            ASSERT_TRUE(QFile::link(target, file));
        }
        std::optional<ImmutableFile> immutable;
        // Only the first case makes the real file unchangeable.
        if (!c.link)
            immutable.emplace(file);
        // Bytes and row count taken before the command, so the checks below show it changed
        // neither.
        const QByteArray before = readBytes(file);
        const qint64 rights = count(table(Table::Passage));
        fake.prompts.clear();
        fake.prompts.answer(QStringLiteral("Perrin"));
        controllers->toolbar().Img_Click(0);
        ASSERT_EQ(fake.prompts.shown.size(), 2u);
        EXPECT_EQ(fake.prompts.shown[1].text, c.message);
        EXPECT_EQ(count(table(Table::Passage)), rights);
        EXPECT_EQ(indexOf(w->LstM, QStringLiteral("PERRIN")), -1);
        EXPECT_EQ(readBytes(file), before);
        // The link case must still be a link afterwards: the command did not replace it with a
        // regular file.
        EXPECT_EQ(QFileInfo(file).isSymLink(), c.link);
    }
    // The doctors read through the link, as any readable file is: its lines.
    EXPECT_EQ(doctorsFile(), (QStringList{"root:x:0:0:root:/root:/bin/bash", "daemon:x:1:1::/usr/sbin:/usr/sbin/nologin"}));
}

// A doctor is chosen first so that selecting the new laboratory loads its rights with that doctor;
// calls is cleared so only this command's calls are recorded.
TEST_F(Toolbar, NewLaboratoryIsRegisteredThenSelected) {
    pickDoctor(QStringLiteral("MARTIN"));
    calls.clear();
    fake.prompts.answer(QStringLiteral("  nouveau labo "));
    bar().click(bar().position("keyNL"));

    EXPECT_EQ(fake.prompts.shown.at(0).text, QStringLiteral("Inscrire le nom du laboratoire ."));
    EXPECT_EQ(fake.prompts.shown.at(0).title, QStringLiteral("Ajouter laboratoire"));
    EXPECT_EQ(fake.prompts.shown.size(), 1u);
    // Trimmed and upper-cased: "  nouveau labo " is stored and shown as NOUVEAU LABO.
    EXPECT_EQ(w->LstL->text(), QStringLiteral("NOUVEAU LABO"));
    EXPECT_EQ(count(table(Table::Labo).where("Labo", QStringLiteral("NOUVEAU LABO"))), 1);
    // Two Passage rows, one for each of the fixture's two doctors.
    EXPECT_EQ(count(table(Table::Passage).where("Labo", QStringLiteral("NOUVEAU LABO"))), 2);
    EXPECT_EQ(count(passageRow(QStringLiteral("NOUVEAU LABO"), QStringLiteral("DUPONT"))), 1);
    // The selection loaded its card and its rights with the doctor.
    EXPECT_EQ(w->Data1.text("Labo"), QStringLiteral("NOUVEAU LABO"));
    EXPECT_EQ(w->Data3.text("Labo"), QStringLiteral("NOUVEAU LABO"));
    EXPECT_EQ(w->Data3.text("Medecin"), QStringLiteral("MARTIN"));
    EXPECT_EQ(w->LblLaboratoire()->text(), QStringLiteral("Notes pour NOUVEAU LABO"));
    EXPECT_TRUE(visible(w->Ts));
    // The tab set is shown again, with tab 1 selected.
    EXPECT_EQ(w->Ts->selected(), 1);
    EXPECT_EQ(calls, QStringList{"Affiche_Dates_RV"});

    // The same name again, in another case and with blanks: refused.
    fake.prompts.clear();
    // " Alpha " matches the stored ALPHA once trimmed and compared without regard to case.
    fake.prompts.answer(QStringLiteral(" Alpha "));
    controllers->toolbar().Img_Click(1);
    EXPECT_EQ(fake.prompts.texts().last(), QStringLiteral("Nom déjà présent dans la liste !"));
    EXPECT_EQ(fake.prompts.shown.back().kind, MsgKind::Critical);
    // Four: the three fixture laboratories and NOUVEAU LABO; the refused name added nothing.
    EXPECT_EQ(count(table(Table::Labo)), 4);
    EXPECT_EQ(w->LstL->count(), 4);
    EXPECT_EQ(w->LstL->listIndex(), -1); // the command cleared the selection first

    for (bool cancel : {true, false}) {
        fake.prompts.clear();
        // Cancelling and answering blanks both stop after the input prompt, with no row added.
        cancel ? fake.prompts.cancel() : fake.prompts.answer(QStringLiteral("  "));
        controllers->toolbar().Img_Click(1);
        EXPECT_EQ(fake.prompts.shown.size(), 1u);
        EXPECT_EQ(count(table(Table::Labo)), 4);
    }
}

// A laboratory's name is refused as a doctor's is when it would break a line.
TEST_F(Toolbar, LaboratoryNamesThatCannotBeRegistered) {
    // Unlike the doctors' message, this one names no slash or backslash, and it names tab.
    const QString characters = QStringLiteral("Le nom d'un laboratoire ne peut contenir ni retour à la ligne, "
                                              "ni tabulation, ni caractère de contrôle.");
    const QString names[] = {QStringLiteral("Om\nega"), QStringLiteral("Om\rega"), QStringLiteral("Om\tega"),
                             QStringLiteral("Om") + QChar(0) + QStringLiteral("ega"), QStringLiteral("Om\u2028ega")};
    for (const QString &name : names) {
        fake.prompts.clear();
        fake.prompts.answer(name);
        controllers->toolbar().Img_Click(1);
        ASSERT_EQ(fake.prompts.shown.size(), 2u) << name.toStdString();
        EXPECT_EQ(fake.prompts.shown[1].text, characters);
        EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Critical);
        // Three laboratories before and after each refused name, in the table and in the list.
        EXPECT_EQ(count(table(Table::Labo)), 3);
        EXPECT_EQ(w->LstL->count(), 3);
    }
}

// Left open while the repair tool put another file in its database's place:
// the program says so in its own words, and that it must start again.
TEST_F(Toolbar, ADatabaseReplacedWhileOpenIsSaid) {
    // An empty database, New.mdb, is renamed over the path the program opened, after a link
    // ancien_Labo.mdb to that path is made; the path then names a file other than the one the
    // program opened.
    const QString repaired = dirs.database(QStringLiteral("New.mdb"));
    ASSERT_TRUE(common::db::createEmptyDatabase(repaired));
    ASSERT_TRUE(QFile::link(databaseDir(), dirs.database(QStringLiteral("ancien_Labo.mdb"))));
    ASSERT_EQ(std::rename(QFile::encodeName(repaired).constData(), QFile::encodeName(databaseDir()).constData()), 0);
    fake.prompts.answer(QStringLiteral("Omega"));
    controllers->toolbar().Img_Click(1);
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    EXPECT_EQ(fake.prompts.shown[1].text,
              QStringLiteral("Le laboratoire n'a pas pu être enregistré ; rien n'a été modifié.\n"
                             "La base de données '%1' a été remplacée pendant que le programme était ouvert "
                             "(réparation ou mise à jour).\nFermez le programme, puis relancez-le.")
                  .arg(databaseDir()));
}

TEST_F(Toolbar, NewLaboratoryIsAllOrNothing) {
    // The rights row for MARTIN is refused; the test expects neither the Labo row nor any OMEGA
    // rights row to remain.
    refuseWrites("INSERT", "Passage", "NEW.Medecin = 'MARTIN'");
    fake.prompts.answer(QStringLiteral("Omega"));
    controllers->toolbar().Img_Click(1);
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    EXPECT_TRUE(fake.prompts.shown[1].text.startsWith(
        QStringLiteral("Le laboratoire n'a pas pu être enregistré ; rien n'a été modifié.\n")));
    EXPECT_EQ(count(table(Table::Labo).where("Labo", QStringLiteral("OMEGA"))), 0);
    EXPECT_EQ(count(table(Table::Passage).where("Labo", QStringLiteral("OMEGA"))), 0);
    EXPECT_EQ(indexOf(w->LstL, QStringLiteral("OMEGA")), -1);
}

// Two workstations on one database: what the other registered meanwhile is
// refused by the tables' keys or the doctors file, with the list's own
// message, and shows in this workstation's list; nothing is written twice.
TEST_F(Toolbar, NamesRegisteredMeanwhileOnAnotherWorkstation) {
    struct Case {
        const char *what;
        int image; // 0 a doctor, 1 a laboratory
        QString typed;
        std::function<void(common::db::Database &)> elsewhere; // what the other workstation wrote
        QString message;                                      // how the message begins
        QString listed;                                       // what the list shows after
    };
    const QString present = QStringLiteral("Nom déjà présent dans la liste !");
    // In the first two cases the other workstation registered, upper-cased, the same name the user
    // types; in the third it left a rights row for a laboratory that has no Labo row.
    const Case cases[] = {
        {"the same laboratory", 1, QStringLiteral("nouveau labo"),
         [](common::db::Database &db) {
             db.insert(Table::Labo, {{"Labo", QStringLiteral("NOUVEAU LABO")}});
             for (const char *m : {"MARTIN", "DUPONT"})
                 db.insert(Table::Passage, {{"Labo", QStringLiteral("NOUVEAU LABO")}, {"Medecin", QString::fromLatin1(m)}});
         },
         present, QStringLiteral("NOUVEAU LABO")},
        {"the same doctor", 0, QStringLiteral("Leroy"),
         [this](common::db::Database &db) {
             // The other workstation appends the name to the doctors file in upper case, with one
             // rights row per laboratory.
             common::appendLine(dirs.database(Medecin), QStringLiteral("LEROY"));
             for (const char *l : {"ZENITH", "ALPHA", "BIOLAB"})
                 db.insert(Table::Passage, {{"Labo", QString::fromLatin1(l)}, {"Medecin", QStringLiteral("LEROY")}});
         },
         present, QStringLiteral("LEROY")},
        {"rights still stored for a laboratory", 1, QStringLiteral("Omega"),
         [](common::db::Database &db) {
             // Only a rights row: with no Labo row OMEGA is absent from the list, yet registering
             // it would write that same MARTIN row again.
             db.insert(Table::Passage, {{"Labo", QStringLiteral("OMEGA")}, {"Medecin", QStringLiteral("MARTIN")}});
         },
         QStringLiteral("Le laboratoire n'a pas pu être enregistré ; rien n'a été modifié.\nDes droits de visite de "
                        "OMEGA avec MARTIN sont encore enregistrés dans la base de données."),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A second connection on the same file makes the other workstation's writes and is closed
        // before the command runs; nothing here reloads this window's lists.
        auto other = common::db::Database::open(databaseDir()).db;
        c.elsewhere(other);
        other.close();
        // The form the command stores: "nouveau labo" becomes NOUVEAU LABO and "Leroy" becomes
        // LEROY.
        const QString stored = c.typed.toUpper();
        // Counts and file are read after the other workstation's writes, so equal values
        // afterwards show the command wrote nothing twice.
        const qint64 laboratories = count(table(Table::Labo)), passageRows = count(table(Table::Passage));
        const QStringList file = doctorsFile();
        fake.prompts.clear();
        fake.prompts.answer(c.typed);
        controllers->toolbar().Img_Click(c.image);
        ASSERT_EQ(fake.prompts.shown.size(), 2u);
        EXPECT_EQ(fake.prompts.shown[1].text, c.message);
        EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Critical);
        EXPECT_EQ(count(table(Table::Labo)), laboratories);
        EXPECT_EQ(count(table(Table::Passage)), passageRows);
        EXPECT_EQ(doctorsFile(), file);
        platform::ListBox *list = c.image == 0 ? w->LstM : w->LstL;
        // The refused name shows in this workstation's list only where the other workstation
        // registered it fully; the OMEGA case leaves it out.
        EXPECT_EQ(indexOf(list, stored) >= 0, !c.listed.isEmpty());
    }
}

TEST_F(Toolbar, NewLaboratoryWithoutDoctors) {
    // With no doctor in the list, the laboratory gets its Labo row but no rights row, is still
    // selected, and the last prompt asks for the doctors first.
    w->LstM->clearItems();
    fake.prompts.answer(QStringLiteral("Solo"));
    controllers->toolbar().Img_Click(1);
    EXPECT_EQ(count(table(Table::Labo).where("Labo", QStringLiteral("SOLO"))), 1);
    EXPECT_EQ(count(table(Table::Passage).where("Labo", QStringLiteral("SOLO"))), 0);
    EXPECT_EQ(w->LstL->text(), QStringLiteral("SOLO"));
    EXPECT_EQ(fake.prompts.texts().last(),
              QStringLiteral("Veuillez d'abord inscrire le nom du ou des médecins concernés par ce programme."));
}

TEST_F(Toolbar, AgendaCommand) {
    // Picture 3 with no doctor chosen only asks which doctor, as a QuestionOk prompt; the tab set
    // keeps its two tabs and stays hidden.
    controllers->toolbar().Img_Click(3);
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Le planning de quel médecin faut-il afficher ?"});
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::QuestionOk);
    EXPECT_EQ(w->Ts->count(), 2);
    EXPECT_FALSE(visible(w->Ts));

    pickDoctor(QStringLiteral("DUPONT"));
    pickLaboratory(QStringLiteral("ALPHA"));
    // The products-presented panel open: its question is asked once.
    w->Ts->select(2);
    w->FramePP()->show();
    // Hides the panel's controls, which the command is expected to show again.
    for (QWidget *c : std::initializer_list<QWidget *>{w->CmdPp(), w->CmdHelp(), w->CboMed(), w->CmdEnregistreMedoc()})
        c->hide();
    fake.prompts.clear();
    // The save question is answered no; once the first click has closed the panel, the second asks
    // nothing, so the question appears once.
    fake.prompts.no();
    for (int round = 0; round < 2; ++round)
        controllers->toolbar().Img_Click(3);
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Enregistrer les sélections ?"});
    for (QWidget *c : std::initializer_list<QWidget *>{w->CmdPp(), w->CmdHelp(), w->CboMed(), w->CmdEnregistreMedoc()})
        EXPECT_TRUE(visible(c)) << c->objectName().toStdString();
    // The agenda adds a third tab, captioned at index 3, and it becomes both the selected tab and
    // OngletCourant.
    EXPECT_EQ(w->Ts->count(), 3);
    EXPECT_EQ(w->Ts->caption(3), QStringLiteral("Agenda"));
    EXPECT_EQ(w->Ts->selected(), 3);
    EXPECT_EQ(w->OngletCourant, 3);
    EXPECT_TRUE(w->AgendaOuvert);
    EXPECT_TRUE(visible(w->frame[2]));
    EXPECT_TRUE(visible(w->Ts));
    EXPECT_FALSE(visible(w->FramePP()));
    EXPECT_TRUE(bar().isEnabled(menupos::keyRVmois));
}

TEST_F(Toolbar, QuitClosesTheWindow) {
    // SortieDirecte is set to 1 beforehand; the quit command, answered yes, is expected to close
    // the window and leave it at 0.
    w->SortieDirecte = 1;
    fake.prompts.yes();
    controllers->toolbar().Img_Click(4);
    EXPECT_TRUE(fake.prompts.saw("Quitter Quorvel ?"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->SortieDirecte, 0);
}

TEST_F(Toolbar, PressedAndRaisedFrame) {
    // Pressing picture 0 moves it 30 twips right and down, converted to pixels by the window's
    // scale, and shows a frame around it.
    platform::Image *img = w->Img[0];
    const QPoint repos = img->pos();
    const int d = w->twips().px(30);
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(img->pos(), repos + QPoint(d, d));
    EXPECT_TRUE(state.ImageEnfoncee);
    EXPECT_TRUE(visible(w->Shp));
    EXPECT_EQ(w->Line1->colour(), QColor(128, 128, 0)); // sunken: the dark edges on top and left
    const int margin = w->twips().px(50);
    EXPECT_EQ(w->Shp->pos(), repos - QPoint(margin, margin));
    // The frame starts 50 twips above and left of the picture and covers it grown by that margin
    // on the right and bottom.
    EXPECT_TRUE(w->Shp->geometry().contains(QRect(repos, img->size()).adjusted(0, 0, margin, margin)));
    fake.prompts.cancel(); // the release clicks: the new-doctor command asks
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(2, 2));
    // On release the picture returns to its place and the frame's border takes the dark colour the
    // sunken edges had.
    EXPECT_EQ(img->pos(), repos);
    EXPECT_FALSE(state.ImageEnfoncee);
    EXPECT_EQ(w->Shp->borderColour(), QColor(128, 128, 0));
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Inscrire le nom du médecin ."});

    // The frame follows the pointer to the next picture, and goes on the background.
    QTest::mouseMove(w->Img[1], QPoint(3, 3));
    // The handler is called with picture 1 and no button held; the frame then surrounds picture 1.
    controllers->toolbar().Img_MouseMove(1, Qt::NoButton);
    EXPECT_TRUE(w->Shp->geometry().contains(w->Img[1]->geometry()));
    // Moving over the form itself hides both the frame and its line.
    controllers->mainWindow().Form_MouseMove();
    EXPECT_FALSE(visible(w->Shp));
    EXPECT_FALSE(visible(w->Line1));
}

} // namespace
