// Edits of the card and of a product's comment that the database refuses to
// store, or that another workstation changed or deleted meanwhile: each way
// of leaving them says so or asks, and nothing is written over unseen.
#include "tests/labo/products/ProductsFixture.h"
#include "labo/laboratories/CardController.h"
#include "labo/options/ExitController.h"

#include <QPlainTextEdit>

using common::db::Table;
using platform::MsgKind;

namespace {

struct UnsavedEdits : ProductsPage {
    // The connection refuses every write from now on, as a file made
    // read-only would.
    void readOnly(bool on) {
        const QByteArray sql = on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0";
        ASSERT_EQ(sqlite3_exec(base().handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    QString readOnlyReason() const {
        return QStringLiteral("La base de données '%1' est en lecture seule : rien n'a pu y être écrit.")
            .arg(databaseDir());
    }
    // MARTIN and ALPHA picked, the products page shown, then `edit`.
    void editOnAlpha(const std::function<void()> &edit) {
        pickDoctor("MARTIN");
        pickLaboratory("ALPHA");
        w->Ts->select(2);
        edit();
    }
    QString notes(const QString &laboratory) {
        return valueOf(table(Table::Labo).where("Labo", laboratory), "Laboratoire");
    }
    // ALPHA's notes, read from the file once the window let it go.
    QString notesOnDisk() {
        w->base = common::db::Database::open(databaseDir()).db;
        return notes("ALPHA");
    }
};

// Each case edits one row of ALPHA, makes the connection refuse writes, then leaves the row. The
// save that leaving starts must show exactly one Critical message. The edit must then be dropped,
// so that neither closeData nor reopening writes it later.
TEST_F(UnsavedEdits, LeavingTheRowSaysWhatWasNotSaved) {
    // The edit makes the change, and the leave moves off the row, which is what starts the save.
    // The says field holds the head of the expected message, and stored reads the edited column
    // back.
    struct Case {
        const char *name;
        std::function<void()> edit, leave;
        QString says;
        std::function<QString()> stored;
    };
    const Case cases[] = {
        {"the card's notes, another laboratory", [this] { w->Text5()->setPlainText(QStringLiteral("Reçoit le mardi")); },
         [this] { pickLaboratory("BIOLAB"); }, "La fiche de ALPHA n'a pas pu être enregistrée.",
         [this] { return notes("ALPHA"); }},
        {"the visits allowed, another doctor",
         [this] {
             // The fake answers "3" to the input that the CmdNb button asks for, so the visits
             // allowed hold 3 when the row is left.
             fake.prompts.answer("3");
             w->CmdNb()->click();
         },
         [this] { pickDoctor("DUPONT"); }, "Les droits de visite de ALPHA avec MARTIN n'ont pas pu être enregistrés.",
         [this] { return valueOf(passageRow("ALPHA", "MARTIN"), "Passage"); }},
        {"a product's comment, another laboratory",
         [this] {
             // The product is selected first so that the comment box belongs to DOLIPRANE;
             // keyClicks sends real key events, so the change counts as typed.
             click(w->LstP(), "DOLIPRANE");
             QTest::keyClicks(w->TxtCom(), "Sirop");
         },
         [this] { pickLaboratory("BIOLAB"); },
         "Le commentaire du produit DOLIPRANE de ALPHA n'a pas pu être enregistré.",
         [this] { return valueOf(table(Table::Produit).where("Labo", "ALPHA").where("Produit", "DOLIPRANE"), "Infos"); }},
    };
    // The cases share one window in turn; editOnAlpha picks the pair again each time, whatever the
    // previous case left on screen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editOnAlpha(c.edit);
        // Writes are refused only after the edit and before the leave, so it is the save done on
        // leaving that fails.
        readOnly(true);
        // The count below covers only the prompts shown while leaving, not the input answered
        // during the edit.
        fake.prompts.clear();
        c.leave();
        // On failure the texts of every prompt shown are printed, joined by " | ", to tell a
        // second message from a missing one.
        ASSERT_EQ(fake.prompts.shown.size(), 1u) << fake.prompts.texts().join(" | ").toStdString();
        // The expected text is the head of the message, a blank line, then the read-only reason
        // naming the database path.
        EXPECT_EQ(fake.prompts.shown[0].text, c.says + "\n\n" + readOnlyReason());
        EXPECT_EQ(fake.prompts.shown[0].kind, MsgKind::Critical);
        readOnly(false);
        EXPECT_EQ(c.stored(), "");
    }
    fake.prompts.clear();
    // If any refused edit were still pending, closing the data would try it again and show a
    // prompt; none is expected.
    w->closeData();
    EXPECT_TRUE(fake.prompts.shown.empty()) << "each said once";
    // After a fresh open, every column still reads "", whether the edit was the card, the visits
    // or the comment.
    w->openData(databaseDir());
    for (const Case &c : cases)
        EXPECT_EQ(c.stored(), "") << c.name << ": never written later";
}

// At the exit the edits can still be kept: the user may stay and try again,
// or quit without them.
TEST_F(UnsavedEdits, TheExitAsksBeforeLeavingThemBehind) {
    // The card shown at the start is ALPHA's, as the message expected below names ALPHA.
    w->Text5()->setPlainText(QStringLiteral("Reçoit le mardi"));
    readOnly(true);
    fake.prompts.clear();
    // The answers are used in order: yes to the usual quit question, then no to the question about
    // leaving the edits; the failure message in between takes none.
    fake.prompts.yes().no();
    w->close();
    ASSERT_EQ(fake.prompts.shown.size(), 3u) << fake.prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(fake.prompts.shown[1].text, "La fiche de ALPHA n'a pas pu être enregistrée.\n\n" + readOnlyReason());
    EXPECT_EQ(fake.prompts.shown[2].text, "Quitter Quorvel sans enregistrer ces modifications ?");
    // A default of No means a bare Enter keeps the program open with the edit.
    EXPECT_TRUE(fake.prompts.shown[2].defaultNo);
    EXPECT_TRUE(w->isVisible()) << "kept open";
    EXPECT_EQ(w->Text5()->toPlainText(), "Reçoit le mardi") << "the edit is still there";

    // Once writes are allowed again, the same close saves the card and asks only the plain quit
    // question.
    readOnly(false);
    fake.prompts.clear();
    fake.prompts.yes();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Quitter Quorvel ?"});
    EXPECT_EQ(notesOnDisk(), "Reçoit le mardi");
}

TEST_F(UnsavedEdits, QuittingWithoutThemWritesNothingAndSaysNothingMore) {
    w->Text5()->setPlainText(QStringLiteral("Reçoit le mardi"));
    readOnly(true);
    fake.prompts.clear();
    // Two yes answers: the first confirms the quit, the second confirms quitting without the
    // edits.
    fake.prompts.yes().yes();
    w->close();
    EXPECT_FALSE(w->isVisible());
    // The three prompts are the quit question, the failure message and the question about the
    // edits.
    EXPECT_EQ(fake.prompts.shown.size(), 3u) << fake.prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(notesOnDisk(), "");
}

TEST_F(UnsavedEdits, APhotoNotSavedIsSaid) {
    readOnly(true);
    fake.prompts.clear();
    // The file chooser is answered with photo.png from the database folder; it is the first of the
    // two prompts expected.
    fake.prompts.pick(dirs.database("photo.png"));
    w->Ts->select(1);
    // The click handler is called on the card controller directly, so no widget is needed.
    labo::cardOf(*w).ImgVM_Click();
    ASSERT_EQ(fake.prompts.shown.size(), 2u) << fake.prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(fake.prompts.shown[1].text, "La photo de ALPHA n'a pas pu être enregistrée.\n\n" + readOnlyReason());
    readOnly(false);
    // With writes allowed again, the Photo column is still empty: the refused photo was not kept.
    EXPECT_EQ(valueOf(table(Table::Labo).where("Labo", "ALPHA"), "Photo"), "");
}

// Two workstations on one database folder: the other one changes or deletes
// the row this one shows, which then leaves it.
TEST_F(UnsavedEdits, AnotherWorkstationsChangeIsAskedAboutAndItsDeletionSaid) {
    // A second connection on the same file stands for the other workstation; its writes land
    // between this window's load and its save.
    common::db::Database other = common::db::Database::open(databaseDir()).db;
    // The program's own closing text for the overwrite-or-reload question is appended to each
    // expected question.
    const QString choice = common::db::overwriteOrReloadChoice();
    struct Case {
        const char *name;
        std::function<void()> edit, meanwhile, leave;
        std::optional<bool> answer; // none: a message, no question
        QString says;
        std::function<QString()> stored;
        QString then;
    };
    // Oui keeps this workstation's "Anne-Marie" over the other's "Anne". Non leaves the other's
    // "5" in place of this one's "3". A deleted product gives only a message listing the comment
    // not saved, and the row is not created again (count 0).
    const Case cases[] = {
        {"the representative, answered Oui", [this] { w->Text1()->setText(QStringLiteral("Anne-Marie")); },
         [&] { other.update(table(Table::Labo).where("Labo", "ALPHA"), {{"Nom", "Anne"}}); },
         [this] { pickLaboratory("BIOLAB"); }, true,
         "La fiche de ALPHA a été modifiée entre-temps sur un autre poste :\n"
         "- Délégué médical : « Anne » sur l'autre poste, « Anne-Marie » sur ce poste\n\n" + choice,
         [this] { return valueOf(table(Table::Labo).where("Labo", "ALPHA"), "Nom"); }, "Anne-Marie"},
        {"the visits allowed, answered Non",
         [this] {
             fake.prompts.answer("3");
             w->CmdNb()->click();
         },
         [&] { other.update(passageRow("ALPHA", "MARTIN"), {{"Passage", "5"}}); }, [this] { pickDoctor("DUPONT"); },
         false,
         "Les droits de visite de ALPHA avec MARTIN ont été modifiés entre-temps sur un autre poste :\n"
         "- Visites annuelles autorisées : « 5 » sur l'autre poste, « 3 » sur ce poste\n\n" + choice,
         [this] { return valueOf(passageRow("ALPHA", "MARTIN"), "Passage"); }, "5"},
        {"a product's comment, the product deleted",
         [this] {
             click(w->LstP(), "DOLIPRANE");
             QTest::keyClicks(w->TxtCom(), "Sirop");
         },
         [&] { other.remove(table(Table::Produit).where("Labo", "ALPHA").where("Produit", "DOLIPRANE")); },
         [this] { pickLaboratory("BIOLAB"); }, {},
         "Le commentaire du produit DOLIPRANE de ALPHA n'a pas pu être enregistré.\n\nEntre-temps, ces données ont "
         "été supprimées ou remplacées par un autre poste ou un autre programme.\nNon enregistré :\n"
         "- Commentaire : « Sirop »",
         [this] { return QString::number(count(productRows("ALPHA").where("Produit", "DOLIPRANE"))); }, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editOnAlpha(c.edit);
        // The other workstation acts after the edit and before the leave, which is the window in
        // which the conflict can arise.
        c.meanwhile();
        fake.prompts.clear();
        // An answer is queued only for the cases that expect a question; the deletion case expects
        // a message and queues none.
        if (c.answer)
            *c.answer ? fake.prompts.yes() : fake.prompts.no();
        c.leave();
        EXPECT_EQ(fake.prompts.texts(), QStringList{c.says});
        // The kind is checked only when a prompt was shown, so an empty list fails once, above,
        // instead of being indexed.
        if (!fake.prompts.shown.empty()) {
            EXPECT_EQ(fake.prompts.shown[0].what, c.answer ? platform::FakePrompts::What::Question
                                                           : platform::FakePrompts::What::Message);
        }
        EXPECT_EQ(c.stored(), c.then);
    }
}

// At the session's end nobody answers: the other workstation's value stays,
// this one's is logged, and what nobody else changed is written. The end
// may come while the question is open: it goes the same way.
void endTheSessionOnAChangedCard(UnsavedEdits &t, bool duringTheQuestion) {
    t.w->Text1()->setText(QStringLiteral("Anne-Marie"));
    t.w->Text5()->setPlainText(QStringLiteral("Reçoit le mardi"));
    common::db::Database other = common::db::Database::open(t.databaseDir()).db;
    other.update(t.table(Table::Labo).where("Labo", "ALPHA"), {{"Nom", "Anne"}});
    t.fake.prompts.clear();
    if (duringTheQuestion) {
        t.fake.prompts.yes(); // never heeded: the end has dealt with the card meanwhile
        // The hook fires when the conflict question shows. It removes itself first so that prompts
        // shown by the session end do not start it again.
        t.fake.prompts.whileShown = [&t](const auto &) {
            t.fake.prompts.whileShown = nullptr;
            t.controllers->exit().endSession();
        };
        // Leaving the row starts the save, which finds the conflict and asks; the session then
        // ends from inside that question.
        t.pickLaboratory("BIOLAB");
    } else {
        t.controllers->exit().endSession();
    }
    EXPECT_FALSE(t.w->isVisible());
    // In the question case the one prompt shown is the question itself; ending outside it shows
    // nothing.
    EXPECT_EQ(t.fake.prompts.shown.size(), duringTheQuestion ? 1u : 0u)
        << t.fake.prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(t.notesOnDisk(), "Reçoit le mardi");
    EXPECT_EQ(t.valueOf(t.table(Table::Labo).where("Labo", "ALPHA"), "Nom"), "Anne");
}

TEST_F(UnsavedEdits, AtTheSessionsEndTheStoredValueStaysWithoutAQuestion) {
    endTheSessionOnAChangedCard(*this, false);
}

TEST_F(UnsavedEdits, TheSessionEndingDuringTheQuestionKeepsTheStoredValue) {
    endTheSessionOnAChangedCard(*this, true);
}

} // namespace
