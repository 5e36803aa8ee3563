// Booking, the hour dialog, the yearly count, the appointment lists, the
// cancellation and the missed appointment, through the main window on a
// small practice database.
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "common/Dates.h"
#include "labo/agenda/FrmHeure.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "tests/support/WhenModal.h"
#include "common/db/Schema.h"
#include "labo/agenda/AgendaController.h"
#include "labo/agenda/AppointmentsController.h"
#include "labo/core/appointments/Appointments.h"
#include "tests/support/PageMap.h"
#include "platform/widgets/Grid.h"

#include <QPushButton>
#include <QSignalSpy>
#include <sqlite3.h>

using namespace labo;
using common::db::Fields;
using common::db::RecordSource;
using common::db::Table;
using platform::MsgKind;

namespace {

// The one doctor and the two laboratories the fixture stores; every booking below is for this
// doctor.
const QString Medecin = QStringLiteral("DUPONT");
const QString LaboA = QStringLiteral("LABO A");
const QString LaboB = QStringLiteral("LABO B");

// Fixture on a freshly made empty database holding two laboratories, each allowed 5 visits by the
// doctor, with the window open on it, today set to 15 March 2004 and laboratory A picked for March
// 2004.
struct Appointments : MainWindow {
    // A second connection to the window's file: rows written through it stand for another
    // workstation's, and the tests count rows through it.
    common::db::Database db;
    QStringList order; // the refreshes, in the order they ran

    void SetUp() override {
        MainWindow::SetUp();
        const QString path = dirs.database(QStringLiteral("Labo.mdb"));
        ASSERT_TRUE(common::db::createEmptyDatabase(path));
        auto opened = common::db::Database::open(path);
        ASSERT_TRUE(opened);
        db = opened.db;
        for (const QString &l : {LaboA, LaboB}) {
            db.insert(Table::Labo, {{"Labo", l}});
            // Passage holds the pair's allowance, here "5"; allowance() rewrites it per test.
            db.insert(Table::Passage, {{"Labo", l}, {"Medecin", Medecin}, {"Passage", "5"}});
        }
        ASSERT_TRUE(w->openData(path));
        w->paths.databaseDir = dirs.paths.databaseDir;
        // Defaults: the hour is not asked, and each booking asks for confirmation.
        state.EnregistreHeureRV = 0;
        state.SansConfirmation = 0;
        // Today for every test below; booking the 15th is booking today.
        fake.clock.day = QDate(2004, 3, 15);

        // handler() is taken before on() installs the wrapper, so the wrapper records the name and
        // then still runs the previous handler; order thus shows which refreshes ran and in what
        // sequence.
        const auto track = [this](labo::Procedure<> &p, const QString &name) {
            p.on([this, name, suite = p.handler()] {
                order << name;
                suite();
            });
        };
        track(w->procedures.Affiche_Dates_RV, QStringLiteral("dates"));
        track(w->procedures.Affiche_Agenda, QStringLiteral("agenda"));
        track(w->procedures.Affiche_RV_Jour_et_Historique, QStringLiteral("jour"));

        w->LstM->addItem(Medecin);
        w->LstM->setListIndex(0);
        w->LstL->setEnabled(true);
        w->LstL->addItem(LaboA);
        w->LstL->addItem(LaboB);
        w->CboMois()->addItems(QStringList(common::MonthNames.begin(), common::MonthNames.end()));
        // Only two years: pick maps "2004" to index 0 and any other year to index 1.
        w->CboAn()->addItems({QStringLiteral("2004"), QStringLiteral("2008")});
        pick(LaboA, QStringLiteral("Mars"), QStringLiteral("2004"));
        openAgenda();
    }

    // What the laboratory selection leaves: the pair's Passage row in Data3,
    // its allowance on the card.
    void pick(const QString &laboratory, const QString &month, const QString &year) {
        for (int i = 0; i < w->LstL->count(); ++i)
            if (w->LstL->itemText(i) == laboratory)
                w->LstL->setListIndex(i);
        // Numero_Mois gives the month's number as text, so "Mars" becomes 3 and list index 2.
        w->CboMois()->setListIndex(common::Numero_Mois(month).toInt() - 1);
        w->CboAn()->setListIndex(year == QLatin1String("2004") ? 0 : 1);
        w->Data3.open(RecordSource(Table::Passage).where("Labo", laboratory).where("Medecin", Medecin));
        w->LblNb()->setText(w->Data3.text("Passage"));
    }
    void addAppointment(const QString &laboratory, const QString &date, const QString &hour = {},
                        const QString &products = {}) {
        // The date is cut by position, so it must be "dd/mm/yyyy": "14/03/2004" gives Jour "14",
        // Mois "03", An "2004".
        Fields f{{"Medecin", Medecin}, {"Labo", laboratory}, {"Jour", date.mid(0, 2)},
                 {"Mois", date.mid(3, 2)}, {"An", date.mid(6, 4)}};
        // Hour and products are written only when given; otherwise the columns are left out of the
        // insert.
        if (!hour.isEmpty())
            f.emplace_back("Heure", hour);
        if (!products.isEmpty())
            f.emplace_back("ProduitsPresentes", products);
        ASSERT_TRUE(db.insert(Table::Visite, f));
    }
    void allowance(const QString &value) {
        // Changes the stored allowance, then picks again so Data3 and the card read the new value.
        db.update(RecordSource(Table::Passage).where("Labo", LaboA), {{"Passage", value}});
        pick(LaboA, QStringLiteral("Mars"), QStringLiteral("2004"));
    }
    qint64 visits(const QString &laboratory = LaboA) {
        return *db.count(RecordSource(Table::Visite).where("Labo", laboratory));
    }
    // "Fixer rendez-vous", the day typed, "Enregistrer"; the answers queued before.
    void book(const QString &day) {
        // Prompts and order are cleared first so each booking's checks see only its own boxes and
        // refreshes; answers must be queued before the call.
        fake.prompts.shown.clear();
        order.clear();
        w->CmdRV()->click();
        ASSERT_TRUE(w->PctRV()->isVisible());
        // Emptied with the cursor at the start, the typed digits fill the day slots: "16" gives
        // "16/03/2004" under the March mask.
        w->MEB()->clear();
        w->MEB()->setCursorPosition(0);
        QTest::keyClicks(w->MEB(), day);
        w->CmdE()->click();
    }
    static QStringList lines(const platform::ListBox *l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->itemText(i);
        return out;
    }
};

TEST_F(Appointments, BookingButtonRefusesForbiddenLaboratoryAndCountsTheYear) {
    // An allowance of 0 forbids the laboratory: the panel does not open.
    allowance(QStringLiteral("0"));
    w->CmdRV()->click();
    EXPECT_FALSE(w->PctRV()->isVisible());
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, QStringLiteral("LABO A est interdit de passage avec DUPONT"));
    EXPECT_EQ(fake.prompts.shown[0].title, QStringLiteral("Laboratoire refusé"));
    EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Critical);

    // Two visits count for 2004, a past one and the 20 December one still to come; the 2003 one
    // does not.
    addAppointment(LaboA, QStringLiteral("02/02/2004"));
    addAppointment(LaboA, QStringLiteral("20/12/2004")); // still to come: counts
    addAppointment(LaboA, QStringLiteral("02/02/2003")); // another year: does not
    // Against those 2 visits: 2 allowed is reached, 1 is exceeded (the message gives the count), 3
    // says nothing, and an empty, decimal or worded allowance gives no message either.
    const struct {
        const char *allowed;
        QString message;
    } cases[] = {
        {"2", QStringLiteral("Les 2 visites accordées à LABO A pour l'année 2004 ont été atteintes.")},
        {"1", QStringLiteral("Les 1 visites accordées à LABO A pour l'année 2004 sont déjà dépassées (déjà 2 ).")},
        {"3", {}},
        {"", {}},
        {"2,5", {}},
        {"deux", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.allowed);
        allowance(QString::fromUtf8(c.allowed));
        fake.prompts.clear();
        // Closing the panel first lets the next click open it again and count anew.
        w->CmdExitRV()->click();
        w->CmdRV()->click();
        EXPECT_TRUE(w->PctRV()->isVisible()); // information only
        EXPECT_EQ(fake.prompts.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(Appointments, BookingWithConfirmationWritesTheRowAndRefreshes) {
    fake.prompts.yes();
    book(QStringLiteral("16"));
    EXPECT_FALSE(w->PctRV()->isVisible());
    EXPECT_EQ(fake.prompts.texts(),
              (QStringList{QStringLiteral("Laboratoire LABO A\nRendez-vous le  16 Mars 2004 avec DUPONT\n\nConfirmez ?"),
                           QStringLiteral("A noter sur votre agenda papier.")}));
    // The three refreshes run after the write, in this order.
    EXPECT_EQ(order, (QStringList{"dates", "agenda", "jour"}));
    const auto rows = db.select(RecordSource(Table::Visite));
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->text(0, 0), Medecin);
    EXPECT_EQ(rows->text(0, 1), LaboA);
    // Columns 0 to 4 are doctor, laboratory, day, month and year, stored as text.
    EXPECT_EQ(rows->text(0, 2) + rows->text(0, 3) + rows->text(0, 4), QStringLiteral("16032004"));
    EXPECT_EQ(lines(w->LstRV()), QStringList{QStringLiteral("16/03/2004")});

    // The no answer writes nothing.
    fake.prompts.no();
    // The No answer: no row, no refresh, and the panel is closed anyway.
    book(QStringLiteral("17"));
    EXPECT_EQ(visits(), 1);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_FALSE(w->PctRV()->isVisible());

    // Without confirmation, no box at all.
    state.SansConfirmation = 1;
    book(QStringLiteral("18"));
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(visits(), 2);
    // The laboratory's list is newest first.
    EXPECT_EQ(lines(w->LstRV()), (QStringList{QStringLiteral("18/03/2004"), QStringLiteral("16/03/2004")}));
}

TEST_F(Appointments, BookingRefusals) {
    // One visit per laboratory already stands, on the 15th for A and the 16th for B.
    addAppointment(LaboA, QStringLiteral("15/03/2004"));
    addAppointment(LaboB, QStringLiteral("16/03/2004"));
    // Each case is refused with a critical box and nothing written: the same pair on the same day,
    // three public holidays (fixed ones in 2004 and 2008, and Easter Monday 2004), 31 April, and
    // no day typed, whose placeholders show in the message.
    const struct {
        QString laboratory, month, year, day, message;
    } cases[] = {
        {LaboA, "Mars", "2004", "15", "LABO A a déjà un RV avec DUPONT le 15/03/2004"},
        {LaboA, "Juillet", "2004", "14", "Le 14/07 est un jour férié !\nFête nationale"},
        {LaboA, "Avril", "2004", "12", "Le 12/04 est un jour férié !\nLundi de Pâques"},
        {LaboA, "Mai", "2008", "01", "Le 01/05 est un jour férié !\nFête du travail"},
        {LaboA, "Avril", "2004", "31", "La date a été mal inscrite, ou n'est pas valide !\n\n31/04/2004"},
        {LaboA, "Mars", "2004", "", "La date a été mal inscrite, ou n'est pas valide !\n\n__/03/2004"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        pick(c.laboratory, c.month, c.year);
        book(c.day);
        EXPECT_EQ(fake.prompts.texts(), QStringList{c.message});
        EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
        EXPECT_FALSE(w->PctRV()->isVisible());
    }
    EXPECT_EQ(visits(LaboA) + visits(LaboB), 2);

    // Another laboratory that same day is accepted.
    pick(LaboB, QStringLiteral("Mars"), QStringLiteral("2004"));
    fake.prompts.yes();
    book(QStringLiteral("15"));
    EXPECT_EQ(visits(LaboB), 2);

    // A doctor's deletion can leave no doctor selected: refused, nothing written.
    w->LstM->clearItems();
    book(QStringLiteral("19"));
    EXPECT_EQ(fake.prompts.texts(), QStringList{QStringLiteral("Sélectionnez un médecin.")});
    EXPECT_EQ(visits(LaboB), 2);
}

TEST_F(Appointments, DatabaseFailureWhileBookingHasItsOwnMessage) {
    state.SansConfirmation = 1;
    char *err = nullptr;
    // A TEMP trigger exists only on the connection that made it, so inserts through the window
    // fail while the fixture's own connection still counts rows normally.
    ASSERT_EQ(sqlite3_exec(w->base.handle(),
                           "CREATE TEMP TRIGGER refus BEFORE INSERT ON Visite "
                           "BEGIN SELECT RAISE(ABORT, 'disque plein'); END",
                           nullptr, nullptr, &err),
              SQLITE_OK);
    book(QStringLiteral("16"));
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(QStringLiteral("Le rendez-vous n'a pas pu être enregistré.")));
    EXPECT_EQ(visits(), 0);
}

// Booked meanwhile from another workstation, while the hour was asked: the
// table's key refuses the second row, with the booking's own refusal.
TEST_F(Appointments, BookingRefusedByTheKeyWhenBookedMeanwhileElsewhere) {
    state.EnregistreHeureRV = 1;
    // Runs when the hour dialog opens, after the booking's own same-day check; the row is written
    // through the fixture's connection, then OK lets the booking go on to its write.
    whenModal([&](QWidget *m) {
        auto *f = qobject_cast<FrmHeure *>(m);
        ASSERT_NE(f, nullptr);
        addAppointment(LaboA, QStringLiteral("16/03/2004"), QStringLiteral("11h00")); // the other workstation
        f->CmdOK->click();
    });
    fake.prompts.yes();
    book(QStringLiteral("16"));
    // The key's refusal reads the same as the early same-day check, and no paper-agenda note
    // follows.
    EXPECT_EQ(fake.prompts.texts().last(), QStringLiteral("LABO A a déjà un RV avec DUPONT le 16/03/2004"));
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_FALSE(fake.prompts.saw(QStringLiteral("A noter sur votre agenda papier.")));
    const auto rows = db.select(RecordSource(Table::Visite).where("Labo", LaboA));
    ASSERT_EQ(rows->size(), 1);
    // Column 6 is the hour: the one row left is the other workstation's.
    EXPECT_EQ(rows->text(0, 6), QStringLiteral("11h00"));
}

TEST_F(Appointments, HourDialogListsTheDayAndGivesTheHour) {
    state.EnregistreHeureRV = 1;
    state.SansConfirmation = 1;
    // A booking of B that day, which the dialog's label lists with its hour.
    addAppointment(LaboB, QStringLiteral("16/03/2004"), QStringLiteral("09h30"));
    // Esc is the close box, Enter the button.
    enum class Closing { Button, CloseBox, Enter, Esc };
    // Per case: what is typed in the hour box, how the dialog closes, and the hour expected in the
    // row: "14h__" gets 00 minutes, the close box and Esc give no hour but still book, Enter acts
    // as the button.
    const struct {
        QString tape;
        Closing closing;
        QString hour;
    } cases[] = {{"14h__", Closing::Button, "14h00"}, {"1430", Closing::CloseBox, ""},
                 {"1430", Closing::Esc, ""},          {"1430", Closing::Enter, "14h30"},
                 {"1430", Closing::Button, "14h30"}};
    QStringList labels;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tape.toStdString());
        // Each case books the 16th again, so A's rows are removed first or the same-day check
        // would refuse it.
        db.remove(RecordSource(Table::Visite).where("Labo", LaboA));
        whenModal([&](QWidget *m) {
            auto *f = qobject_cast<FrmHeure *>(m);
            ASSERT_NE(f, nullptr);
            labels << f->LblHeure->text();
            EXPECT_EQ(f->windowTitle(), QStringLiteral("   Heure du rendez-vous "));
            f->MEB->setText(c.tape);
            switch (c.closing) {
            case Closing::Button: f->CmdOK->click(); break;
            case Closing::CloseBox: f->close(); break;
            case Closing::Enter: QTest::keyClick(f->MEB, Qt::Key_Return); break;
            case Closing::Esc: QTest::keyClick(f->MEB, Qt::Key_Escape); break;
            }
            EXPECT_FALSE(f->isVisible());
            if (f->isVisible())
                f->close(); // the booking never left waiting
        });
        book(QStringLiteral("16"));
        const auto rows = db.select(RecordSource(Table::Visite).where("Labo", LaboA));
        ASSERT_EQ(rows->size(), 1);
        EXPECT_EQ(rows->text(0, 6), c.hour);
    }
    EXPECT_EQ(labels[0], QStringLiteral("16/03/2004\n1 laboratoire(s)\n\nLABO B  (09h30)\n"));
    // The hour shows in the laboratory's list.
    EXPECT_EQ(lines(w->LstRV()), QStringList{QStringLiteral("16/03/2004  (14h30)")});

    // typedHour alone: a full hour is kept as typed even out of range, a blank hour digit or a
    // blank second minute digit gives no hour, and minutes whose first digit is blank become 00.
    for (const auto &[textColour, hour] : std::initializer_list<std::pair<const char *, const char *>>{
             {"09h30", "09h30"}, {"9_h30", ""}, {"14h3_", ""}, {"14h_5", "14h00"}, {"25h99", "25h99"},
             {"__h__", ""}})
        EXPECT_EQ(FrmHeure::typedHour(QString::fromLatin1(textColour)), QString::fromLatin1(hour)) << textColour;
}

TEST_F(Appointments, ListsAfterBookingAndCancelling) {
    // Around today, 15 March: A on the 14th with two products, B on the 14th, A on 2 January, B
    // today at 10h00, A on the 16th; the booking below adds A today.
    addAppointment(LaboA, QStringLiteral("14/03/2004"), {}, QStringLiteral("ASPIRINE\nDOLIPRANE\n"));
    addAppointment(LaboB, QStringLiteral("14/03/2004"));
    addAppointment(LaboA, QStringLiteral("02/01/2004"));
    addAppointment(LaboB, QStringLiteral("15/03/2004"), QStringLiteral("10h00"));
    addAppointment(LaboA, QStringLiteral("16/03/2004"));
    fake.prompts.yes();
    book(QStringLiteral("15")); // today
    // A's appointments, future ones included, newest first.
    EXPECT_EQ(lines(w->LstRV()), (QStringList{"16/03/2004", "15/03/2004", "14/03/2004", "02/01/2004"}));
    // Today's list holds both laboratories seen today, B with its hour.
    EXPECT_EQ(lines(w->LstJour).size(), 2);
    EXPECT_TRUE(lines(w->LstJour).contains(QStringLiteral("LABO B  (10h00)")));
    EXPECT_TRUE(lines(w->LstJour).contains(LaboA));
    // The history holds only days before today, newest first, for both laboratories.
    EXPECT_EQ(lines(w->LstH),
              (QStringList{"14/03/2004  LABO B", "14/03/2004  LABO A", "02/01/2004  LABO A"}));

    // A history line shows the products presented at that visit.
    fake.prompts.clear();
    w->LstH->setListIndex(1);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text,
              QStringLiteral("Produits présentés le 14/03/2004 par LABO A\n\nASPIRINE\nDOLIPRANE\n"));
    EXPECT_EQ(fake.prompts.shown[0].title, QStringLiteral("   Produits présentés :"));
    w->LstH->setListIndex(0); // no products: nothing
    EXPECT_EQ(fake.prompts.shown.size(), 1u);

    // Cancelling: the No answer changes nothing, the Yes answer keeps the row in Visite_Tmp.
    w->LstRV()->setListIndex(2);
    fake.prompts.clear();
    fake.prompts.no();
    emit w->LstRV()->dblClick();
    EXPECT_EQ(fake.prompts.texts(), QStringList{QStringLiteral("Supprimer le rendez vous du 14/03/2004 ?")});
    EXPECT_EQ(visits(), 4);
    EXPECT_EQ(*db.count(RecordSource(Table::Visite_Tmp)), 0);
    fake.prompts.yes();
    order.clear();
    // The yes answer removes the row from Visite, copies it with its products into Visite_Tmp, and
    // reruns the three refreshes.
    emit w->LstRV()->dblClick();
    EXPECT_EQ(visits(), 3);
    EXPECT_EQ(order, (QStringList{"dates", "agenda", "jour"}));
    const auto tmp = db.select(RecordSource(Table::Visite_Tmp));
    ASSERT_EQ(tmp->size(), 1);
    EXPECT_EQ(tmp->text(0, 1), LaboA);
    // In Visite_Tmp, column 1 is the laboratory, 2 to 4 the date and 5 the products.
    EXPECT_EQ(tmp->text(0, 2) + tmp->text(0, 3) + tmp->text(0, 4), QStringLiteral("14032004"));
    EXPECT_EQ(tmp->text(0, 5), QStringLiteral("ASPIRINE\nDOLIPRANE\n"));
    EXPECT_EQ(lines(w->LstRV()), (QStringList{"16/03/2004", "15/03/2004", "02/01/2004"}));
    EXPECT_EQ(lines(w->LstH), (QStringList{"14/03/2004  LABO B", "02/01/2004  LABO A"}));

    // A line of today's list selects its laboratory.
    w->LstJour->setListIndex(lines(w->LstJour).indexOf(QStringLiteral("LABO B  (10h00)")));
    EXPECT_EQ(w->LstL->text(), LaboB);
}

TEST_F(Appointments, ABookingAddsItsLineToTheListsUnlessTheFileChangedMeanwhile) {
    addAppointment(LaboB, QStringLiteral("14/03/2004"));
    addAppointment(LaboA, QStringLiteral("02/01/2004"));
    // Reads the lists now, so what the window holds matches the file as it is.
    w->Affiche_RV_Jour_et_Historique(); // the lists as the file holds them now
    // Each re-read of the history resets its model; the spy counts them.
    QSignalSpy reread(w->LstH->model(), &QAbstractItemModel::modelReset);
    state.SansConfirmation = 1;
    // With the file unchanged since the lists were read, the 14th's line is put into the history
    // in date order without a new read, though the three refreshes still run.
    book(QStringLiteral("14"));
    EXPECT_EQ(order, (QStringList{"dates", "agenda", "jour"}));
    EXPECT_EQ(lines(w->LstH), (QStringList{"14/03/2004  LABO B", "14/03/2004  LABO A", "02/01/2004  LABO A"}));
    EXPECT_EQ(reread.count(), 0);
    // Today's booking goes into today's list the same way.
    book(QStringLiteral("15")); // today
    EXPECT_EQ(lines(w->LstJour), QStringList{LaboA});
    EXPECT_EQ(reread.count(), 0);

    // Booked meanwhile on another workstation: the lists read again show it too.
    addAppointment(LaboB, QStringLiteral("10/03/2004"));
    book(QStringLiteral("12"));
    EXPECT_EQ(lines(w->LstH), (QStringList{"14/03/2004  LABO B", "14/03/2004  LABO A", "12/03/2004  LABO A",
                                           "10/03/2004  LABO B", "02/01/2004  LABO A"}));
    EXPECT_EQ(reread.count(), 1);
}

// Lists read before (at start, on another thread) are shown in place of a
// reading when they are the doctor's, of today, on the file as it still is;
// once.
TEST_F(Appointments, ListsReadBeforeAreShownOnlyWhileTheyHold) {
    addAppointment(LaboA, QStringLiteral("02/01/2004"));
    const QDate today = fake.clock.today();
    // Lists as if read earlier: for a given doctor and day, stamped with the file's current change
    // stamp, with one line in today's list and an empty history.
    const auto readBefore = [&](const QString &doctor, const QDate &day) {
        appointments::DoctorLists l{doctor, day, w->base.changeStamp(), {}};
        l.lists.today = QStringList{QStringLiteral("LU AVANT")};
        return l;
    };
    struct Case {
        const char *what;
        QString doctor;
        QDate day;
        bool fileChanged;
        bool shown;
    } cases[] = {
        {"the doctor's, today, file unchanged", Medecin, today, false, true},
        {"another doctor's", QStringLiteral("MARTIN"), today, false, false},
        {"of another day", Medecin, today.addDays(-1), false, false},
        {"the file changed since", Medecin, today, true, false},
    };
    // Only the first case matches on doctor, day and stamp; the last is stamped before a row is
    // added, so its stamp no longer fits the file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &controller = *w->findChild<AppointmentsController *>();
        controller.takeReadLists(readBefore(c.doctor, c.day));
        if (c.fileChanged)
            addAppointment(LaboB, QStringLiteral("01/02/2004"));
        w->Affiche_RV_Jour_et_Historique();
        EXPECT_EQ(lines(w->LstJour), c.shown ? QStringList{"LU AVANT"} : QStringList{});
        // When the earlier lists are used the history is their empty one; otherwise it is read
        // from the file, where every visit lies before today.
        EXPECT_EQ(w->LstH->count(), c.shown ? 0 : int(visits(LaboA) + visits(LaboB)));
        w->Affiche_RV_Jour_et_Historique(); // taken once: the file's next time
        EXPECT_EQ(lines(w->LstJour), QStringList{});
        EXPECT_EQ(w->LstH->count(), int(visits(LaboA) + visits(LaboB)));
    }
}

TEST_F(Appointments, InterruptedCancelLeavesBothTablesUnchanged) {
    addAppointment(LaboA, QStringLiteral("14/03/2004"));
    w->Affiche_Dates_RV();
    char *err = nullptr;
    // Deletes from Visite abort on the window's connection; the test then finds no copy in
    // Visite_Tmp, so the copy and the delete stand or fall together.
    ASSERT_EQ(sqlite3_exec(w->base.handle(),
                           "CREATE TEMP TRIGGER panne BEFORE DELETE ON Visite "
                           "BEGIN SELECT RAISE(ABORT, 'panne'); END",
                           nullptr, nullptr, &err),
              SQLITE_OK);
    w->LstRV()->setListIndex(0);
    fake.prompts.yes();
    emit w->LstRV()->dblClick();
    EXPECT_TRUE(fake.prompts.last()->text.startsWith(QStringLiteral("Le rendez-vous n'a pas pu être supprimé.")));
    EXPECT_EQ(visits(), 1);
    EXPECT_EQ(*db.count(RecordSource(Table::Visite_Tmp)), 0);
    EXPECT_EQ(lines(w->LstRV()), QStringList{QStringLiteral("14/03/2004")});
}

// The missed-appointment box lives on page 2 of the tab set; showing the page, its frame and the
// box lets a mouse click reach it.
struct Absence : Appointments {
    void SetUp() override {
        Appointments::SetUp();
        w->Ts->show();
        w->Ts->select(2);
        w->frame[1]->show();
        w->ChkAbs()->show();
    }
    void clickItem() { QTest::mouseClick(w->ChkAbs(), Qt::LeftButton, {}, w->ChkAbs()->rect().center()); }
    // Column 3 of A's Passage row is the absence flag, column 4 the date of the missed
    // appointment.
    bool abs() { return w->base.select(RecordSource(Table::Passage).where("Labo", LaboA))->value(0, 3).toBool(); }
    QString dateAbs() { return w->base.select(RecordSource(Table::Passage).where("Labo", LaboA))->text(0, 4); }
};

TEST_F(Absence, ConfirmedMissedAppointmentDeletesItAndRecordsItsDate) {
    // The last appointment on or before today, 15 March, is the 3rd; the 20th is still to come and
    // stays.
    addAppointment(LaboA, QStringLiteral("03/03/2004"));
    addAppointment(LaboA, QStringLiteral("20/03/2004"));
    fake.prompts.yes();
    clickItem();
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text,
              QStringLiteral("LABO A ne s'est pas présenté à son RV du 03/03/2004 ?\n"
                             "Si vous confirmez, ce RV va être effacé des enregistrements.\n\nConfirmez ?"));
    EXPECT_TRUE(fake.prompts.shown[0].defaultNo);
    EXPECT_TRUE(w->ChkAbs()->isChecked());
    EXPECT_EQ(w->ChkAbs()->text(),
              QStringLiteral("Ne s'est pas présenté à son dernier rendez-vous du \n\n03/03/2004"));
    EXPECT_EQ(w->ChkAbs()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(abs());
    EXPECT_EQ(dateAbs(), QStringLiteral("03/03/2004"));
    EXPECT_EQ(lines(w->LstRV()), QStringList{QStringLiteral("20/03/2004")});
    // Unlike a cancellation, a missed appointment leaves no copy in Visite_Tmp.
    EXPECT_EQ(*db.count(RecordSource(Table::Visite_Tmp)), 0);
    // The click's flag is false again once the change is handled.
    EXPECT_FALSE(w->ClicAbs);

    // Unticked by hand: stored as not absent, the date kept.
    clickItem();
    EXPECT_FALSE(abs());
    EXPECT_EQ(dateAbs(), QStringLiteral("03/03/2004"));
    EXPECT_EQ(w->ChkAbs()->text(), QStringLiteral("Ne s'est pas présenté à son dernier rendez-vous"));
}

TEST_F(Absence, RefusalsAndNoLeaveTheBoxUnticked) {
    // Appointments pile up across cases: none at all, then only the 20th (still to come), then
    // also today's 15th, which counts as on or before today and is asked about but answered No.
    const struct {
        QString appointments;
        bool answers;
        QString message;
    } cases[] = {
        {{}, false, "Aucun RV n'est enregistré pour LABO A !"},
        {"20/03/2004", false, "Aucun RV antérieur ou égal à ce jour n'est enregistré pour LABO A !"},
        {"15/03/2004", true, "LABO A ne s'est pas présenté à son RV du 15/03/2004 ?\n"
                             "Si vous confirmez, ce RV va être effacé des enregistrements.\n\nConfirmez ?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        if (!c.appointments.isEmpty())
            addAppointment(LaboA, c.appointments);
        const qint64 before = visits();
        fake.prompts.clear();
        if (c.answers)
            fake.prompts.no();
        clickItem();
        EXPECT_EQ(fake.prompts.texts(), QStringList{c.message});
        EXPECT_FALSE(w->ChkAbs()->isChecked());
        EXPECT_EQ(w->ChkAbs()->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(w->ChkAbs()->text(), QStringLiteral("Ne s'est pas présenté à son dernier rendez-vous"));
        EXPECT_FALSE(abs());
        EXPECT_EQ(visits(), before);
    }
}

TEST_F(Absence, RowLoadAndKeyboardOnlyRecolour) {
    addAppointment(LaboA, QStringLiteral("03/03/2004"));
    // A Passage row loaded with Abs ticks the box without any question.
    w->ChkAbs()->setChecked(true);
    EXPECT_EQ(w->ChkAbs()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    w->ChkAbs()->setChecked(false);
    // The keyboard cannot reach the box.
    EXPECT_EQ(w->ChkAbs()->focusPolicy(), Qt::NoFocus);
    // A right press toggles nothing and arms nothing for a later change.
    QTest::mouseClick(w->ChkAbs(), Qt::RightButton, {}, w->ChkAbs()->rect().center());
    QTest::qWait(10);
    w->ChkAbs()->setChecked(true);
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_EQ(visits(), 1);
}

} // namespace

namespace {

// One page of Visite zeroed, under several years of appointments of the
// pair: the page holding 04/02/2004 is lost, March 2004 holds none.
struct DamagedVisite : Appointments {
    void SetUp() override {
        Appointments::SetUp();
        ASSERT_TRUE(db.transaction([&] {
            // Every third day from the 1st to the 28th (1, 4, ..., 28) of each month from 2001 to
            // 2004 except March 2004: ten visits a month, 470 rows, written in one transaction.
            for (int year = 2001; year <= 2004; ++year)
                for (int month = 1; month <= 12; ++month)
                    for (int day = 1; day <= 28 && !(year == 2004 && month == 3); day += 3)
                        addAppointment(LaboA,
                                       QStringLiteral("%1/%2/%3")
                                           .arg(day, 2, 10, QLatin1Char('0'))
                                           .arg(month, 2, 10, QLatin1Char('0'))
                                           .arg(year),
                                       QStringLiteral("10h00"), QStringLiteral("PRODUIT %1\n").arg(day));
            return true;
        }));
        // The rowid of the 4 February 2004 row, used to find the table page that holds it.
        const qint64 lost =
            db.select(RecordSource(Table::Visite).where("Jour", "04").where("Mois", "02").where("An", "2004"))
                ->rowid(0);
        path = w->base.path();
        // Both connections are closed before the file's pages are written directly.
        w->closeData();
        db.close();
        const PageMap map(path);
        const TreeLayout &visit = map.table(Table::Visite);
        // Zeroes each leaf page of Visite whose rows include the lost rowid; the indexes are left
        // whole.
        for (size_t i = 0; i < visit.leaves.size(); ++i)
            if (std::count(visit.rowsOf[i].begin(), visit.rowsOf[i].end(), lost))
                zeroPage(path, map.pageSize, visit.leaves[i]);
        ASSERT_TRUE(w->openData(path));
        db = common::db::Database::open(path).db;
        pick(LaboA, QStringLiteral("Mars"), QStringLiteral("2004"));
        w->Ts->show();
        w->Ts->select(2);
        w->frame[1]->show();
        w->ChkAbs()->show();
        // Unticked by code, so no question is asked.
        w->ChkAbs()->setChecked(false);
        fake.prompts.clear();
    }
    QString path;
};

} // namespace

// Every read that meets the damage says so in French, points to the repair
// tool, shows no made-up empty answer and stops the command it feeds.
TEST_F(DamagedVisite, EveryReadThatMeetsItSaysSoAndStopsItsCommand) {
    // What lies elsewhere still reads: March 2004 holds none of the lost rows,
    // and the month's days, today's list and the history come from the index
    // on the doctor and the date, which holds them whole.
    w->Affiche_Agenda();
    w->CboMois()->setListIndex(1);
    w->Affiche_RV_Jour_et_Historique();
    EXPECT_TRUE(fake.prompts.shown.empty()) << fake.prompts.texts().join(" | ").toStdString();
    EXPECT_TRUE(lines(w->LstH).contains(QStringLiteral("04/02/2004  LABO A")));
    EXPECT_EQ(w->FG()->item(3, 4)->text(), QStringLiteral("1    labo(s)")) << "the 4th of February";
    w->CboMois()->setListIndex(2);

    const struct {
        const char *what;
        std::function<void()> act;
        QString says; // how the message begins
        std::function<void()> after;
    } cases[] = {
        {"the laboratory's appointments", [&] { w->Affiche_Dates_RV(); },
         "Les rendez-vous de LABO A avec DUPONT n'ont pas pu être lus.", [&] { EXPECT_EQ(w->LstRV()->count(), 0); }},
        {"the yearly count opening the booking", [&] { w->CmdRV()->click(); },
         "Les visites de LABO A pour l'année 2004 n'ont pas pu être comptées.",
         [&] { EXPECT_FALSE(w->PctRV()->isVisible()); }},
        {"the same-day check of a booking",
         [&] {
             // The booking is set up by hand: March, its date mask, the 16th typed, the panel
             // shown, then the save handler is called directly.
             w->CboMois()->setListIndex(2);
             w->MEB()->setMask(appointments::dateMask(appointments::monthMask(2), appointments::yearMask("2004")));
             w->MEB()->setText(QStringLiteral("16"));
             w->PctRV()->show();
             controllers->appointments().CmdE_Click();
         },
         "Les rendez-vous de LABO A avec DUPONT n'ont pas pu être lus ; le rendez-vous n'est pas enregistré.",
         [&] {
             EXPECT_FALSE(w->PctRV()->isVisible());
             // Nothing was written for A in March 2004.
             EXPECT_EQ(*w->base.count(RecordSource(Table::Visite).where("Labo", LaboA).where("An", "2004").where(
                           "Mois", "03")),
                       0);
         }},
        {"the last appointment of a missed one",
         [&] { QTest::mouseClick(w->ChkAbs(), Qt::LeftButton, {}, w->ChkAbs()->rect().center()); },
         "Les rendez-vous de LABO A avec DUPONT n'ont pas pu être lus ; le rendez-vous manqué n'est pas enregistré.",
         [&] {
             EXPECT_FALSE(w->ChkAbs()->isChecked());
             EXPECT_FALSE(w->base.select(RecordSource(Table::Passage).where("Labo", LaboA))->value(0, 3).toBool());
         }},
        {"the visit the products-presented panel opens on", [&] { w->CmdPp()->click(); },
         "Les rendez-vous de LABO A avec DUPONT n'ont pas pu être lus.", [&] { EXPECT_TRUE(w->FramePP()->isHidden()); }},
        {"the products of a visit in the history",
         [&] {
             // The click runs.
             w->LstH->setListIndex(int(lines(w->LstH).indexOf(QStringLiteral("04/02/2004  LABO A"))));
         },
         "Les produits présentés le 04/02/2004 par LABO A n'ont pas pu être lus.", [] {}},
        {"the day of the agenda",
         [&] {
             w->CboMois()->setListIndex(1);
             // Row 3 of February is the 4th; the current cell is set and the click handler called
             // directly.
             w->FG()->setCurrentCell(3, 1); // the 4th of February
             controllers->agenda().FG_Click();
         },
         "Les rendez-vous du jour n'ont pas pu être lus.", [] {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fake.prompts.clear();
        c.act();
        ASSERT_EQ(fake.prompts.shown.size(), 1u) << fake.prompts.texts().join(" | ").toStdString();
        const QString &text = fake.prompts.shown[0].text;
        EXPECT_TRUE(text.startsWith(c.says)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("est endommagée."))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("choisissez « Réparer et compacter la base » dans le menu "
                                                 "Maintenance de Quorvel.")))
            << text.toStdString();
        EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Critical);
        c.after();
    }

    // The hour dialog lists the day: it says the day could not be read.
    FrmHeure f(w->base, Medecin, QStringLiteral("04"), QStringLiteral("02"), QStringLiteral("2004"), w);
    EXPECT_TRUE(f.LblHeure->text().startsWith(QStringLiteral("Les rendez-vous du jour n'ont pas pu être lus.")));
}

// The month's days, today's list and the history read the index on the
// doctor and the date alone: its damage is said, and nothing made up shown.
TEST_F(Appointments, ADamagedDateIndexIsSaidByTheListsAndTheMonth) {
    // One visit for each laboratory, so the index has entries to lose.
    addAppointment(LaboA, QStringLiteral("14/03/2004"));
    addAppointment(LaboB, QStringLiteral("02/01/2004"));
    const QString path = w->base.path();
    w->closeData();
    db.close();
    const PageMap map(path);
    // Zeroes the root page of the index on doctor and date, leaving the table itself whole.
    zeroPage(path, map.pageSize, map.trees.at(QStringLiteral("Visite_Medecin_Date")).root);
    ASSERT_TRUE(w->openData(path));
    // In the month case the grid ends with no item at all, not a month drawn with empty days.
    const struct {
        const char *what;
        std::function<void()> act;
        QString says;
        std::function<void()> after;
    } cases[] = {
        {"today's list and the history", [&] { w->Affiche_RV_Jour_et_Historique(); },
         "Les rendez-vous du jour et l'historique de DUPONT n'ont pas pu être lus.",
         [&] { EXPECT_EQ(w->LstH->count(), 0); }},
        {"the month", [&] { w->CboMois()->setListIndex(1); }, "Les rendez-vous du mois n'ont pas pu être lus.",
         [&] { EXPECT_EQ(w->FG()->item(0, 1), nullptr); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fake.prompts.clear();
        c.act();
        ASSERT_EQ(fake.prompts.shown.size(), 1u) << fake.prompts.texts().join(" | ").toStdString();
        EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(c.says)) << fake.prompts.shown[0].text.toStdString();
        EXPECT_TRUE(fake.prompts.shown[0].text.contains(QStringLiteral("est endommagée.")));
        c.after();
    }
}
