// The budgets window and the search by representative's name: what they
// read (the card's edits first), in which order, and where the search leads.
#include "labo/laboratories/CardController.h"
#include "labo/laboratories/FrmBudget.h"
#include "labo/laboratories/FrmVM.h"
#include "labo/laboratories/SearchController.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/PracticeFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QLineEdit>
#include <QTreeWidget>

using namespace labo;
using common::db::Table;

namespace {

struct BudgetsAndSearch : Practice {
    void setLabo(const char *laboratory, const char *column, const QString &value) {
        change(table(Table::Labo).where("Labo", QString::fromLatin1(laboratory)), {{column, value}});
    }
    // What the budgets window shows once filled, closed by its button.
    QStringList openBudgets(QString *current = nullptr) {
        QStringList lines;
        // Polled rather than waited for inside: the window fills itself while
        // it lets events run, and may be met half way.
        QElapsedTimer since;
        since.start();
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *f = qobject_cast<FrmBudget *>(QApplication::activeModalWidget());
            if (!f || (f->LstV->isHidden() && since.elapsed() < 10000))
                return;
            poll.stop();
            EXPECT_EQ(f->windowTitle(), "Budgets disponibles pour réunions, FMC, etc...");
            EXPECT_FALSE(f->LstV->isHidden()) << "filled";
            for (int i = 0; i < f->LstV->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *l = f->LstV->topLevelItem(i);
                lines << l->text(0) + " | " + l->text(1);
                EXPECT_EQ(l->textAlignment(1), int(Qt::AlignCenter));
            }
            if (current && f->LstV->currentItem())
                *current = f->LstV->currentItem()->text(0);
            f->Command1->click();
        });
        poll.start();
        bar().click(menupos::keyBudgets);
        return lines;
    }
    FrmVM *openSearch() {
        bar().click(53);
        return controllers->search().searchWindow();
    }
};

TEST_F(BudgetsAndSearch, BudgetsInTableOrderAsTypedTheCardsEditFirst) {
    QString current = "?";
    EXPECT_EQ(openBudgets(&current), QStringList{}) << "no laboratory offers one";
    EXPECT_EQ(current, "?") << "no line selected";

    setLabo("ZENITH", "Budget", "1500");
    setLabo("BIOLAB", "Budget", "2 000 par an, FMC comprise");
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    fake.prompts.answer("300");
    controllers->card().LblBudget_Click(); // on the card, not written yet

    EXPECT_EQ(openBudgets(&current),
              (QStringList{"ZENITH | 1500", "ALPHA | 300", "BIOLAB | 2 000 par an, FMC comprise"}));
    EXPECT_EQ(current, "BIOLAB") << "the last line is selected";
    EXPECT_EQ(w->Data1.text("Labo"), "ALPHA") << "the card keeps its laboratory";
    EXPECT_EQ(w->LblBudget()->text(), "300");

    fake.prompts.answer("");
    controllers->card().LblBudget_Click(); // emptied on the card
    EXPECT_EQ(openBudgets(), (QStringList{"ZENITH | 1500", "BIOLAB | 2 000 par an, FMC comprise"}));
}

TEST_F(BudgetsAndSearch, FromARepresentativesNameToTheSelectedLaboratory) {
    setLabo("ZENITH", "Nom", "Martin");
    setLabo("BIOLAB", "Nom", "MARTIN "); // the same representative for two laboratories
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    w->Text1()->setFocus();
    QTest::keyClicks(w->Text1(), "D'Artagnan"); // typed on the card, not written yet
    calls.clear();

    FrmVM *f = openSearch();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f->isModal());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(f->windowTitle(), " 3 visiteurs médicaux enregistrés");
    EXPECT_EQ(items(f->LstVM), (QStringList{"D'Artagnan", "Martin", "MARTIN "}));
    EXPECT_TRUE(f->CmdGO->text().isEmpty());
    EXPECT_EQ(openSearch(), f) << "opened again, the same window";

    click(f->LstVM, "MARTIN ");
    EXPECT_EQ(f->LblLab->text(), "ZENITH") << "the first of the two in table order";
    click(f->LstVM, "D'Artagnan");
    EXPECT_EQ(f->LblLab->text(), "ALPHA");
    EXPECT_EQ(f->CmdGO->text(), "Quitter et ouvrir la page de ");

    // Another laboratory shown when the button is pressed: the search selects
    // as a click in the list does.
    pickLaboratory("ZENITH");
    w->LaboCourant = "ZENITH";
    calls.clear();
    QPointer<FrmVM> search = f;
    f->CmdGO->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search) << "closed";
    EXPECT_EQ(w->LstL->text(), "ALPHA");
    EXPECT_EQ(w->Data1.text("Labo"), "ALPHA");
    EXPECT_EQ(w->Text1()->text(), "D'Artagnan");
    EXPECT_EQ(calls, (QStringList{"Existe_Etude", "Affiche_Dates_RV"})) << "the flag of the laboratory left first";
    EXPECT_EQ(w->LaboCourant, "ALPHA");
}

TEST_F(BudgetsAndSearch, SearchClosedBeforeAnyNameOrAfterTheNameWent) {
    setLabo("ZENITH", "Nom", "Martin");
    pickDoctor("MARTIN");
    pickLaboratory("BIOLAB");
    calls.clear();

    QPointer<FrmVM> f = openSearch();
    f->CmdGO->click(); // no name clicked: a plain close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_EQ(w->LstL->text(), "BIOLAB");
    EXPECT_TRUE(calls.isEmpty());

    f = openSearch();
    setLabo("ZENITH", "Nom", QString()); // changed meanwhile, from another workstation
    click(f->LstVM, "Martin");
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Ce visiteur médical n'est plus enregistré."});
    EXPECT_TRUE(f->CmdGO->text().isEmpty());
    f->CmdGO->click();
    EXPECT_EQ(w->LstL->text(), "BIOLAB");
}

} // namespace
