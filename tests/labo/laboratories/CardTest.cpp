// The laboratory card: what reaches the rows, its commands and input aids.
#include "platform/widgets/Controls.h"
#include "labo/laboratories/CardController.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "common/db/Schema.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace common::db;
using labo::CardController;
using platform::MsgKind;
namespace laboratories = labo::laboratories;

namespace {

// The one doctor both Passage rows belong to; showLaboratory filters Data3 by it, so each
// laboratory has exactly one Passage row behind the card.
const QString Medecin = QStringLiteral("DR MARTIN");

// Each test starts from two laboratories: ALPHA with its columns filled and a Passage of "6", and
// BETA with only its key, whose Passage is also Null; tests check that Null survives being viewed.
struct LaboratoryCard : MainWindow {
    void SetUp() override {
        MainWindow::SetUp();
        const QString base = dirs.database("Labo.mdb");
        ASSERT_TRUE(createEmptyDatabase(base));
        // The module state and the window both point at the test's database folder before the data
        // is opened.
        state.CheminBase = dirs.paths.databaseDir;
        w->paths.databaseDir = dirs.paths.databaseDir;
        ASSERT_TRUE(w->openData(base));
        ASSERT_TRUE(w->base.insert(Table::Labo, {{"Labo", "ALPHA"}, {"Nom", "Jean Moreau"},
                                                 {"Tel", "01 23 45 __ __"}, {"Mdp", "s3cret"},
                                                 {"Budget", "800"}, {"Marie", true}}));
        ASSERT_TRUE(w->base.insert(Table::Labo, {{"Labo", "BETA"}})); // every other column Null
        ASSERT_TRUE(w->base.insert(Table::Passage,
                                   {{"Labo", "ALPHA"}, {"Medecin", Medecin}, {"Passage", "6"}}));
        ASSERT_TRUE(w->base.insert(Table::Passage, {{"Labo", "BETA"}, {"Medecin", Medecin}}));
        // The tab strip and first frame are shown and the window made active, so the simulated
        // clicks, focus changes and focus losses the tests rely on reach the controls.
        w->Ts->show();
        w->frame[0]->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override { w->closeData(); }

    // The card's controller, reached through labo::cardOf; its actions, such as showing the
    // password, are not widgets the tests can click.
    CardController &card() { return labo::cardOf(*w); }

    // What the laboratory selection does to the card's data controls.
    void showLaboratory(const QString &laboratory) {
        // Reopening both data controls on a new laboratory leaves the previous row; the tests
        // check that pending edits are written at that moment and not before.
        ASSERT_TRUE(w->Data3.open(
            RecordSource(Table::Passage).where("Labo", laboratory).where("Medecin", Medecin)));
        ASSERT_TRUE(w->Data1.open(RecordSource(Table::Labo).where("Labo", laboratory)));
    }
    // Reads the row straight from the base, bypassing the card; a Null column comes back as an
    // invalid QVariant, which the tests check with isValid.
    QVariant stored(Table t, const QString &laboratory, const char *column) {
        const auto rows = w->base.select(RecordSource(t).where("Labo", laboratory));
        EXPECT_TRUE(rows && rows->size() == 1);
        return rows->value(0, tableDef(t).position(column));
    }
    QVariant columnOf(const QString &laboratory, const char *column) { return stored(Table::Labo, laboratory, column); }
    QVariant passageRow(const QString &laboratory) { return stored(Table::Passage, laboratory, "Passage"); }

    // The default point (3, 3) lands near a box's left edge; tests pass other points, such as {40,
    // 5}, to land past the text.
    static void click(QWidget *box, QPoint at = {3, 3}) {
        QTest::mouseClick(box, Qt::LeftButton, {}, at);
    }
};

// Edits reach the database only when another laboratory is shown, and only in the columns touched.
// ChkM starts checked, so one click stores false; ChkE starts unchecked, so one click stores true.
TEST_F(LaboratoryCard, TypingIsStoredInTheLaboratoryLeftAndViewingStoresNothing) {
    showLaboratory("ALPHA");
    EXPECT_EQ(w->LblLabo()->text(), "ALPHA");
    EXPECT_EQ(w->Text1()->text(), "Jean Moreau");
    EXPECT_EQ(w->MEB1()->text(), "01 23 45 __ __");
    EXPECT_TRUE(w->ChkM()->isChecked());
    EXPECT_EQ(w->LblNb()->text(), "6");

    w->Text1()->selectAll();
    QTest::keyClicks(w->Text1(), "Paul Durand");
    w->MEB2()->setFocus();
    // With the caret at 0 the four digits fill the first two pairs of the mask, giving "06 12 __
    // __ __".
    w->MEB2()->setCursorPosition(0);
    QTest::keyClicks(w->MEB2(), "0612");
    w->TxtCommune()->setPlainText("3 rue des Lilas\nLyon");
    w->Text5()->setPlainText("Reçoit le mardi");
    click(w->ChkE());
    click(w->ChkM());

    showLaboratory("BETA");
    EXPECT_EQ(columnOf("ALPHA", "Nom"), "Paul Durand");
    EXPECT_EQ(columnOf("ALPHA", "TelP"), "06 12 __ __ __");
    EXPECT_EQ(columnOf("ALPHA", "CommuneVM"), "3 rue des Lilas\nLyon");
    EXPECT_EQ(columnOf("ALPHA", "Laboratoire"), "Reçoit le mardi");
    EXPECT_EQ(columnOf("ALPHA", "Enfant"), true);
    EXPECT_EQ(columnOf("ALPHA", "Marie"), false);
    EXPECT_EQ(columnOf("ALPHA", "Tel"), "01 23 45 __ __") << "untouched, kept";
    EXPECT_EQ(w->Text1()->text(), "") << "the card shows BETA";
    // For BETA's Null telephone the box shows only the mask's blanks.
    EXPECT_EQ(w->MEB2()->text(), "__ __ __ __ __");
    EXPECT_FALSE(w->ChkE()->isChecked());

    // Viewing BETA, then ALPHA again, rewrites neither: another workstation's
    // change made meanwhile survives, and BETA's Null columns stay Null.
    ASSERT_TRUE(w->base.update(RecordSource(Table::Labo).where("Labo", "BETA"), {{"Budget", "50"}}));
    showLaboratory("ALPHA");
    // ALPHA is changed by another hand while the card shows it; leaving it unedited must not write
    // its old Nom back.
    ASSERT_TRUE(w->base.update(RecordSource(Table::Labo).where("Labo", "ALPHA"), {{"Nom", "Autre poste"}}));
    showLaboratory("BETA");
    EXPECT_EQ(columnOf("ALPHA", "Nom"), "Autre poste");
    EXPECT_EQ(columnOf("BETA", "Budget"), "50");
    for (const char *column : {"Nom", "Tel", "TelP", "CommuneVM", "Url", "Email", "Mdp"})
        EXPECT_FALSE(columnOf("BETA", column).isValid()) << column;
    EXPECT_FALSE(passageRow("BETA").isValid());
}

// The cases run in sequence: each prompt offers the value the previous case left shown, starting
// from ALPHA's stored "6". "0" turns both labels red, any other answer, even empty, dark green,
// and a cancel changes neither text nor colour.
TEST_F(LaboratoryCard, VisitsAllowedAndBudgetWithTheirColoursAndCancel) {
    const QColor red(255, 0, 0), green(0, 64, 0);
    const auto colour = [](QWidget *l) { return l->palette().color(QPalette::WindowText); };
    struct Case {
        const char *name;
        std::optional<QString> answer;
        QString shown;
        QColor colour;
    };
    const Case cases[] = {
        {"refused", "0", "0", red},
        {"any other text, unchecked", "12 par an", "12 par an", green},
        {"cancel keeps value and colour", std::nullopt, "12 par an", green},
        {"refused again", "0", "0", red},
        {"cancel keeps the red", std::nullopt, "0", red},
        {"empty", "", "", green},
    };
    showLaboratory("ALPHA");
    QString before = "6";
    bool byLabel = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            fake.prompts.answer(*c.answer);
        else
            fake.prompts.cancel();
        // Toggled before the click, so the first case goes through Label5, the second through
        // CmdNb, and so on alternately.
        byLabel = !byLabel; // the button and its label do the same
        click(byLabel ? static_cast<QWidget *>(w->Label5()) : w->CmdNb());
        ASSERT_NE(fake.prompts.last(), nullptr);
        EXPECT_EQ(fake.prompts.last()->text, "Nombre de passages annuels autorisés ?");
        EXPECT_EQ(fake.prompts.last()->title, "ALPHA");
        EXPECT_EQ(fake.prompts.last()->defaultText, before);
        EXPECT_EQ(w->LblNb()->text(), c.shown);
        EXPECT_EQ(colour(w->LblNb()), c.colour);
        EXPECT_EQ(colour(w->Label5()), c.colour);
        before = c.shown;
    }
    // The budget prompt offers ALPHA's stored "800"; an answer shows at once, and the later cancel
    // keeps "1500".
    fake.prompts.answer("1500");
    click(w->LblBudget());
    EXPECT_EQ(fake.prompts.last()->text, "Budget disponible");
    EXPECT_EQ(fake.prompts.last()->title, "Gestion de la visite médicale");
    EXPECT_EQ(fake.prompts.last()->defaultText, "800");
    EXPECT_EQ(w->LblBudget()->text(), "1500");
    fake.prompts.cancel();
    click(w->LblBudget());
    EXPECT_EQ(w->LblBudget()->text(), "1500");

    // The last case left the label empty, but the row still holds "6" until the laboratory is
    // left; it then stores an empty string, not Null, while BETA's untouched row stays Null.
    EXPECT_EQ(passageRow("ALPHA"), "6") << "written when the row is left";
    showLaboratory("BETA");
    EXPECT_EQ(passageRow("ALPHA"), "");
    EXPECT_EQ(columnOf("ALPHA", "Budget"), "1500");
    EXPECT_FALSE(passageRow("BETA").isValid());
}

TEST_F(LaboratoryCard, WebAndMailAidsLeaveNothingStoredWhenUntouched) {
    showLaboratory("BETA");
    click(w->TxtUrl(), {40, 5});
    EXPECT_EQ(w->TxtUrl()->text(), "http://www.");
    EXPECT_EQ(w->TxtUrl()->cursorPosition(), 11);
    click(w->TxtEm(), {40, 5}); // the web box loses the focus
    EXPECT_EQ(w->TxtUrl()->text(), "");
    EXPECT_EQ(w->TxtEm()->text(), "   ");
    EXPECT_EQ(w->TxtEm()->cursorPosition(), 3);
    // At x 1 the click lands in a box that already holds the three blanks; they are kept, not
    // added again.
    click(w->TxtEm(), {1, 5}); // a box holding something keeps it
    EXPECT_EQ(w->TxtEm()->text(), "   ");
    click(w->Text1());
    EXPECT_EQ(w->TxtEm()->text(), "");

    // Typed after the aids: kept as typed.
    click(w->TxtUrl());
    QTest::keyClicks(w->TxtUrl(), "labo.fr");
    click(w->TxtEm());
    QTest::keyClicks(w->TxtEm(), "vm@labo.fr");
    // Return in Text1 is sent while the focus is in TxtEm; the card ignores it and keeps both
    // typed values.
    QTest::keyClick(w->Text1(), Qt::Key_Return); // dropped: nothing happens
    showLaboratory("ALPHA");
    // The stored values keep the aids' prefix and blanks as typed.
    EXPECT_EQ(columnOf("BETA", "Url"), "http://www.labo.fr");
    EXPECT_EQ(columnOf("BETA", "Email"), "   vm@labo.fr");

    // Clicked into and left untouched: nothing written, Null stays Null.
    ASSERT_TRUE(w->base.update(RecordSource(Table::Labo).where("Labo", "BETA"),
                               {{"Url", QVariant()}, {"Email", QVariant()}}));
    showLaboratory("BETA");
    click(w->TxtUrl());
    click(w->TxtEm());
    click(w->Text1());
    showLaboratory("ALPHA");
    EXPECT_FALSE(columnOf("BETA", "Url").isValid());
    EXPECT_FALSE(columnOf("BETA", "Email").isValid());
}

TEST_F(LaboratoryCard, TelephoneCaretGoesAfterTheDigitsTyped) {
    // Wherever the click lands and however the focus comes.
    // The box keeps its caret off the fixed blanks: after "45" it stands
    // past the blank, on the place where the next digit goes (9, not 8).
    showLaboratory("ALPHA"); // MEB1 holds "01 23 45 __ __"
    // Clicks at both edges of the box: whichever end is hit, focusing by click moves the caret to
    // the first free digit.
    const int right = w->MEB1()->width() - 3;
    for (int x : {3, right}) {
        // Text1 takes the focus first, so each click on MEB1 is the one that gives it the focus.
        click(w->Text1());
        click(w->MEB1(), {x, w->MEB1()->height() / 2});
        EXPECT_EQ(w->MEB1()->cursorPosition(), 9) << "click at x " << x;
        EXPECT_FALSE(w->MEB1()->hasSelectedText());
    }
    // MEB1 already has the focus, so this click is an ordinary caret move and lands at 0.
    click(w->MEB1(), {3, 5}); // inside a box that has the focus: the caret follows the click
    EXPECT_EQ(w->MEB1()->cursorPosition(), 0);
    // MEB2 holds no digits, so its first free place is 0.
    w->MEB2()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->MEB2()->cursorPosition(), 0);
    // Focus by tab follows the same rule as focus by click: after "45" the caret stands at 9, and
    // "67" fills the fourth pair.
    w->MEB1()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->MEB1()->cursorPosition(), 9);
    QTest::keyClicks(w->MEB1(), "67");
    EXPECT_EQ(w->MEB1()->text(), "01 23 45 67 __");
}

TEST_F(LaboratoryCard, WebAndMailCommandsAskThenOpen) {
    enum Answer { None, Yes, No };
    struct Case {
        bool web; // Img1 with TxtUrl, else Img2 with TxtEm
        const char *text;
        Answer answer;
        QString shown;
        MsgKind kind;
        QByteArray opened;
        // When false, the launcher reports the opening as failed, and the card must answer with an
        // exclamation message naming the address.
        bool answers = true; // a browser or mail program answers the opening
    };
    const QString invalid = "L'adresse électronique indiquée n'est pas valide !";
    const Case cases[] = {
        {true, "www.labo.fr", None, "L'adresse indiquée n'est pas une URL !", MsgKind::Critical, {}},
        {true, "HTTP://www.labo.fr", No, "Etes vous prêt à vous connecter à HTTP://www.labo.fr ?",
         MsgKind::Plain, {}},
        {true, "HTTP://www.labo.fr", Yes, "Etes vous prêt à vous connecter à HTTP://www.labo.fr ?",
         MsgKind::Plain, "http://www.labo.fr"},
        {true, "http://www.labo.fr", Yes,
         "L'adresse http://www.labo.fr n'a pas pu être ouverte : aucun navigateur n'a répondu.",
         MsgKind::Exclamation, "http://www.labo.fr", false},
        {false, "", None, "Aucune adresse n'est inscrite !", MsgKind::Critical, {}},
        {false, "   ", None, "Aucune adresse n'est inscrite !", MsgKind::Critical, {}},
        {false, "vm@labo.fr?body=x", None, invalid, MsgKind::Critical, {}},
        // The input aid's blanks are not quoted.
        {false, "   vm@labo.fr", No, "Etes vous prêt à adresser un courrier à vm@labo.fr ?", MsgKind::Plain, {}},
        {false, "   vm@labo.fr", Yes, "Etes vous prêt à adresser un courrier à vm@labo.fr ?", MsgKind::Plain,
         "mailto:vm@labo.fr"},
        {false, "vm@labo.fr", Yes,
         "Le courrier à vm@labo.fr n'a pas pu être préparé : aucun programme de messagerie n'a répondu.",
         MsgKind::Exclamation, "mailto:vm@labo.fr", false},
    };
    showLaboratory("ALPHA");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared per case, so the comparison below sees only this click's opening; the count
        // check also rules out a second opening.
        launcher.opened.clear();
        launcher.opensOk = c.answers;
        (c.web ? w->TxtUrl() : w->TxtEm())->setText(c.text);
        // Cases marked None queue no answer: their click must end with a message only, never a
        // question.
        if (c.answer != None)
            c.answer == Yes ? fake.prompts.yes() : fake.prompts.no();
        click(c.web ? w->Img1() : w->Img2());
        ASSERT_NE(fake.prompts.last(), nullptr);
        EXPECT_EQ(fake.prompts.last()->text, c.shown);
        EXPECT_EQ(fake.prompts.last()->kind, c.kind);
        EXPECT_EQ(launcher.opened.isEmpty() ? QByteArray() : launcher.opened[0].toEncoded(), c.opened);
        EXPECT_LE(launcher.opened.size(), 1);
    }
}

// After a doctor's deletion no row stands behind the visits allowed: the
// command says so instead of showing a number never stored.
TEST_F(LaboratoryCard, VisitsAllowedWithoutARowBehindTheCardAreRefused) {
    // No Passage row exists for this doctor, so Data3 is open on nothing; both the button and its
    // label must refuse and leave the count empty.
    showLaboratory("ALPHA");
    ASSERT_TRUE(w->Data3.open(RecordSource(Table::Passage).where("Medecin", "DR PARTI")));
    for (QWidget *by : {static_cast<QWidget *>(w->CmdNb()), static_cast<QWidget *>(w->Label5())}) {
        // Cleared per widget, so the single expected message belongs to this click alone.
        fake.prompts.clear();
        click(by);
        EXPECT_EQ(fake.prompts.texts(), QStringList{"Sélectionnez d'abord un médecin : le nombre de visites "
                                                    "autorisées est celui du laboratoire avec ce médecin."});
        EXPECT_EQ(w->LblNb()->text(), "");
    }
}

TEST_F(LaboratoryCard, PhotoChooserCancelledOrChosenIsSavedAtOnce) {
    // The photos live in the test's database folder: a PNG picture saved under a JPEG name, and a
    // ".jpg" file holding only text.
    const QString photos = dirs.database("Photos");
    ASSERT_TRUE(QDir().mkpath(photos));
    const QString portrait = QDir(photos).filePath("Portrait.JPEG");
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(portrait, "PNG")); // read by its content
    const QString textColour = QDir(photos).filePath("notes.jpg");
    writeBytes(textColour, "pas une image");

    // The filter keeps every usual spelling of a JPEG file.
    const QString filter = laboratories::photoFilter();
    // Keeps the text after the first '(' and drops its last character, leaving the space-separated
    // wildcard patterns; each is matched as a whole name, so "a.jpg.txt" must not pass.
    const QString patterns = filter.section(u'(', 1).chopped(1);
    const auto listed = [&](const QString &name) {
        for (const QString &p : patterns.split(u' ', Qt::SkipEmptyParts))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch())
                return true;
        return false;
    };
    for (const char *name : {"a.jpg", "a.JPG", "a.jpeg", "a.JPEG"})
        EXPECT_TRUE(listed(name)) << name;
    for (const char *name : {"a.png", "a.jpg.txt"})
        EXPECT_FALSE(listed(name)) << name;

    showLaboratory("ALPHA");
    // The caret stands at the end of "Jean Moreau", so the typing appends; this edit waits for the
    // row to be left, while the photo below is written at once.
    QTest::keyClicks(w->Text1(), " fils"); // typed before: still written with the row
    fake.prompts.pick(portrait);
    click(w->ImgVM());
    // The file chooser is the first dialog shown, and with a good picture the only one.
    const auto *dialog = &fake.prompts.shown.front();
    EXPECT_EQ(dialog->text, "Choisir le fichier image");
    EXPECT_EQ(dialog->filter, filter);
    EXPECT_EQ(columnOf("ALPHA", "Photo"), portrait) << "saved at once";
    EXPECT_EQ(w->ImgVM()->pixmap().size(), QSize(30, 40));
    EXPECT_EQ(fake.prompts.shown.size(), 1u);

    // A file that is not a picture gives an Information message, clears the stored path to an
    // empty string and empties the picture.
    fake.prompts.pick(textColour);
    click(w->ImgVM());
    EXPECT_EQ(fake.prompts.last()->text,
              "Le chemin du fichier 'Photo' est incorrect, pensez à le modifier.");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
    EXPECT_EQ(columnOf("ALPHA", "Photo"), "");
    EXPECT_TRUE(w->ImgVM()->pixmap().isNull());

    // A good photo is set again so the cancel that follows has one to remove.
    fake.prompts.pick(portrait);
    click(w->ImgVM());
    fake.prompts.cancelPick();
    click(w->ImgVM());
    EXPECT_EQ(fake.prompts.last()->text, "Pas de photo pour ALPHA");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);
    EXPECT_EQ(columnOf("ALPHA", "Photo"), "") << "cancelling removes the photo";
    EXPECT_TRUE(w->ImgVM()->pixmap().isNull());

    showLaboratory("BETA");
    EXPECT_EQ(columnOf("ALPHA", "Nom"), "Jean Moreau fils");
}

// The password box carries the card's show action; each trigger toggles between Password and
// Normal echo.
TEST_F(LaboratoryCard, PasswordMaskedAndShownOnDemand) {
    showLaboratory("ALPHA");
    QAction *showAction = card().showPasswordAction();
    ASSERT_TRUE(w->Text7()->actions().contains(showAction));
    EXPECT_EQ(w->Text7()->echoMode(), QLineEdit::Password);
    EXPECT_NE(w->Text7()->displayText(), "s3cret");
    showAction->trigger();
    EXPECT_EQ(w->Text7()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w->Text7()->displayText(), "s3cret");
    showAction->trigger();
    EXPECT_EQ(w->Text7()->echoMode(), QLineEdit::Password);

    // The password is left shown and edited; switching laboratory hides it again and stores the
    // edit.
    showAction->trigger();
    w->Text7()->setFocus();
    // Moves the caret to the end without selecting, so "!" is appended rather than replacing the
    // text.
    w->Text7()->end(false);
    QTest::keyClicks(w->Text7(), "!");
    showLaboratory("BETA");
    EXPECT_EQ(w->Text7()->echoMode(), QLineEdit::Password) << "hidden again for the next laboratory";
    EXPECT_EQ(columnOf("ALPHA", "Mdp"), "s3cret!") << "stored as typed";
}

} // namespace
