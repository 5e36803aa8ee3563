// The behaviour of the control replacements that the window's handlers rely on.
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/QtPrompts.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/VbLook.h"
#include "tests/support/WhenModal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Collects every line in display order, so a whole list can be compared in one expectation.
QStringList items(const ListBox &l) {
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.itemText(i);
    return out;
}

// A shown list of a few lines, so that lines have places.
struct ShownList {
    // The list is given a size and shown, and the constructor waits until it is exposed. Only then
    // does lineRect give the real positions that mouse clicks need.
    ShownList(std::initializer_list<const char *> lines) {
        list.resize(200, 200);
        for (const char *t : lines)
            list.addItem(QString::fromUtf8(t));
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // Returns the centre of line i in viewport coordinates, which is the point the tests click on.
    QPoint line(int i) const { return list.lineRect(i).center(); }
    ListBox list;
};

} // namespace

TEST(ListBox, SortedListKeepsFrenchOrderIgnoringCase) {
    ListBox l;
    l.setSorted(true);
    for (const char *t : {"ZOE", "alain", "ÉTIENNE", "alba", "EVE", "ALPHA", "Etienne"})
        l.addItem(QString::fromUtf8(t));
    // Letter case is ignored and an accented É sorts with E. Of two lines equal but for the
    // accent, the unaccented "Etienne" comes first.
    EXPECT_EQ(items(l), QStringList({"alain", "alba", "ALPHA", "Etienne", "ÉTIENNE", "EVE", "ZOE"}));
}

TEST(ListBox, ClickOnlyWhenTheSelectedLineChanges) {
    ListBox l;
    l.setSorted(true);
    l.addItem("B");
    l.addItem("D");
    QSignalSpy clicks(&l, &ListBox::click);

    // The index goes from -1 to 1, so this raises one click.
    l.setListIndex(1);
    EXPECT_EQ(clicks.count(), 1);
    l.setListIndex(1); // the line already selected
    EXPECT_EQ(clicks.count(), 1);

    // Adding before the selection keeps the same line selected, silently.
    l.addItem("A");
    EXPECT_EQ(l.text(), "D");
    // Inserting "A" at the top shifts "D" from index 1 to 2. The index changes but the selected
    // line does not, so no click is expected.
    EXPECT_EQ(l.listIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);

    l.setListIndex(-1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(l.text(), "");

    l.setListIndex(0);
    l.removeItemAt(0); // the selected line removed: no selection, no click
    EXPECT_EQ(l.listIndex(), -1);
    // The count went from 2 to 3 through setListIndex(0) on the line above. The removal itself
    // raises nothing.
    EXPECT_EQ(clicks.count(), 3);

    l.setListIndex(0);
    l.clearItems();
    // The fourth click comes from setListIndex(0) after the removal. The count must stay at 4
    // after clearing.
    EXPECT_EQ(clicks.count(), 4) << "clearing raised a click";
    EXPECT_EQ(l.listIndex(), -1);
}

TEST(ListBox, MouseDownComesBeforeTheSelectionAndRightPressChangesNothing) {
    ShownList s{"ALPHA", "BETA", "GAMMA"};
    QStringList events;
    QObject::connect(&s.list, &ListBox::mouseDown, [&](Qt::MouseButton b, auto, QPoint) {
        events << QStringLiteral("down %1 at %2").arg(b == Qt::RightButton ? "right" : "left")
                      .arg(s.list.listIndex());
    });
    QObject::connect(&s.list, &ListBox::click,
                     [&] { events << QStringLiteral("click %1").arg(s.list.listIndex()); });
    QObject::connect(&s.list, &ListBox::mouseUp, [&](auto...) { events << "up"; });

    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, s.line(1));
    QTest::mouseClick(s.list.viewport(), Qt::RightButton, {}, s.line(2));
    // The left press is reported while nothing is selected yet (index -1); the click and the
    // release follow. The right press produces down and up events but leaves BETA selected.
    EXPECT_EQ(events, QStringList({"down left at -1", "click 1", "up", "down right at 1", "up"}));
    EXPECT_EQ(s.list.text(), "BETA");
}

TEST(ListBox, NearestItem) {
    ShownList s{"ALPHA", "BETA", "GAMMA"};
    EXPECT_EQ(s.list.nearestItem(s.line(1)), 1);
    // This point is inside the viewport but past the last of three lines, so the last line counts
    // as nearest.
    EXPECT_EQ(s.list.nearestItem(QPoint(5, s.list.viewport()->height() - 3)), 2)
        << "below the last line: the last line";
    // Points outside the viewport, below it or left of it, give -1, and so does an empty list.
    EXPECT_EQ(s.list.nearestItem(QPoint(5, s.list.viewport()->height() + 10)), -1);
    EXPECT_EQ(s.list.nearestItem(QPoint(-4, 5)), -1);
    s.list.clearItems();
    EXPECT_EQ(s.list.nearestItem(QPoint(5, 5)), -1);
}

TEST(ListBox, FillingInOneGoKeepsTheOrderTheSelectionAndRaisesNothing) {
    ListBox l;
    l.setSorted(true);
    QSignalSpy clicks(&l, &ListBox::click);
    l.addItems({"ZOE", "alain", "ÉTIENNE", "EVE"});
    EXPECT_EQ(items(l), QStringList({"alain", "ÉTIENNE", "EVE", "ZOE"}));
    l.setListIndex(2);
    // Merged with the lines there; an equal line comes after the one there.
    l.addItems({"Etienne", "alba", "ALPHA", "eve", "ZZ"});
    EXPECT_EQ(items(l), QStringList({"alain", "alba", "ALPHA", "Etienne", "ÉTIENNE", "EVE", "eve", "ZOE", "ZZ"}));
    EXPECT_EQ(l.text(), "EVE");
    EXPECT_EQ(l.listIndex(), 5);

    // Replacing: none selected, and no click even so.
    l.setItems({"B", "a"});
    EXPECT_EQ(items(l), QStringList({"a", "B"}));
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(clicks.count(), 1);
    ListBox unsorted;
    unsorted.setItems({"B", "a"});
    unsorted.addItems({"C"});
    // Without sorting, both setItems and addItems keep the order they are given.
    EXPECT_EQ(items(unsorted), QStringList({"B", "a", "C"}));
}

TEST(ListBox, AValueKeptWithALineFollowsIt) {
    ListBox l;
    l.setItems({"A", "B", "C"});
    l.setItemData(1, QStringLiteral("b"));
    l.addItem("0", 0);
    l.addItem("Z");
    // addItem("0", 0) inserts at the top, giving "0", "A", "B", "C", "Z". The value "b" moves with
    // "B" to index 2, while "C" and "Z" have none.
    EXPECT_EQ(l.itemData(2), QVariant(QStringLiteral("b")));
    EXPECT_FALSE(l.itemData(3).isValid());
    EXPECT_FALSE(l.itemData(4).isValid());
    l.removeItemAt(0);
    // Removing "0" brings "B" and its value back to index 1.
    EXPECT_EQ(l.itemData(1), QVariant(QStringLiteral("b")));
    l.setItems({"A", "B"});
    EXPECT_FALSE(l.itemData(1).isValid()) << "new lines, no value";
}

// A long list's lines made when shown: the list asks its source for the
// lines it paints and gives it the lines added or removed.
TEST(ListBox, LinesMadeWhenShownComeFromTheirSource) {
    struct Numbers : LineSource {
        QStringList lines;
        mutable int asked = 0;
        int count() const override { return int(lines.size()); }
        QString line(int i) const override {
            ++asked;
            return lines.value(i);
        }
        void insert(int at, const QString &text) override { lines.insert(at, text); }
        void remove(int at) override { lines.removeAt(at); }
        QStringList widestCandidates() const override { return {lines.value(7)}; }
    };
    auto source = std::make_shared<Numbers>();
    for (int i = 0; i < 50000; ++i)
        source->lines << QStringLiteral("%1 LABO").arg(i);
    source->lines[7] = QStringLiteral("07/07/2007  LABORATOIRES DE LA GARÇONNIÈRE GÉNÉRIQUES");
    ShownList s{"A"};
    QSignalSpy clicks(&s.list, &ListBox::click);
    s.list.setLines(source);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.list.count(), 50000);
    // With 50000 lines, fewer than 1000 calls shows that the list asks only for the lines it
    // paints or needs.
    EXPECT_LT(source->asked, 1000) << "only the lines shown are made";
    EXPECT_EQ(s.list.itemText(49999), QStringLiteral("49999 LABO"));
    // The scroll maximum plus the viewport width is the widest text that can be reached. It must
    // cover the candidate line from widestCandidates.
    EXPECT_GE(s.list.horizontalScrollBar()->maximum() + s.list.viewport()->width(),
              s.list.fontMetrics().horizontalAdvance(source->lines[7]));
    s.list.addItem(QStringLiteral("AJOUT"), 1);
    s.list.removeItemAt(0);
    // The insert at 1 and the removal at 0 reach the source: "0 LABO", "1 LABO" becomes "0 LABO",
    // "AJOUT", "1 LABO" and then "AJOUT", "1 LABO".
    EXPECT_EQ(source->lines.mid(0, 2), QStringList({"AJOUT", "1 LABO"}));
    s.list.setListIndex(0);
    EXPECT_EQ(s.list.text(), QStringLiteral("AJOUT"));
    // The only click is from setListIndex(0), so setLines, the insert and the removal raised none.
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ListBox, LinesShareOneHeightAndTheScrollBarReachesTheWidestLine) {
    ShownList s{"A"};
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("%1 LABO").arg(i);
    const QString widest = QStringLiteral("15/03/2004  LABORATOIRES DE LA GARÇONNIÈRE GÉNÉRIQUES");
    lines[1700] = widest;
    s.list.setItems(lines);
    QCoreApplication::processEvents();
    const auto reach = [&] {
        QCoreApplication::processEvents();
        return s.list.horizontalScrollBar()->maximum() + s.list.viewport()->width();
    };
    const int width = s.list.fontMetrics().horizontalAdvance(widest);
    EXPECT_GE(reach(), width);
    // The upper bound of 30 pixels checks that the reach follows the widest line and not some much
    // larger estimate.
    EXPECT_LT(reach(), width + 30);
    EXPECT_EQ(s.list.lineRect(0).height(), s.list.lineRect(1700).height());
    // Every line has the same height, which is greater than the font's height.
    EXPECT_GT(s.list.lineRect(0).height(), s.list.fontMetrics().height());

    // One line at a time, and a line gone.
    const QString wider = widest + QStringLiteral(" ET ASSOCIÉS");
    s.list.addItem(wider, 5);
    EXPECT_GE(reach(), s.list.fontMetrics().horizontalAdvance(wider));
    s.list.removeItemAt(5);
    // After the insert at 5 and its removal, the widest line is back at index 1700. Removing it
    // leaves only short lines, so the reach must shrink.
    s.list.removeItemAt(1700);
    EXPECT_LT(reach(), width);
}

// A label shows what room it has of a text too long for it, never a line
// cut through; the whole text is then its tooltip (one the program set
// stays).
TEST(Label, ATextTooLongIsCutShortWithItsWholeInTheTooltip) {
    const QString longText = QStringLiteral("Notes pour LABORATOIRES PHARMACEUTIQUES REUNIS DU GRAND OUEST");
    // Each case gives a label a number of lines of room and a text. It then checks how many lines
    // are shown cut short, or that the whole text shows.
    struct Case {
        const char *name;
        bool wrap;
        int lines;      // of room
        QString text;
        int shownLines; // 0: the whole text shown
        bool programTip = false;
        bool pastTheEdge = false; // laid out past its container's edge
    };
    const Case cases[] = {
        {"fits", false, 1, QStringLiteral("Notes pour BIOLAB"), 0},
        {"one line", false, 1, longText, 1},
        {"wrapped, one line of room", true, 1, longText, 1},
        {"wrapped, two lines of room", true, 2, longText + u' ' + longText, 2},
        {"wrapped, room enough", true, 4, longText, 0},
        {"a tooltip of the program's", false, 1, longText, 1, true},
        {"past its page's edge", false, 1, QStringLiteral("Notes pour BIOLAB PHARMA"), 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.resize(260, 200);
        Label l(&page);
        l.setWordWrap(c.wrap);
        l.setAlignment(Qt::AlignCenter);
        // A past-the-edge label is 20 pixels wider than its text. It is then placed so that half
        // its width lies beyond the page's 260 pixels.
        const int width = c.pastTheEdge ? l.fontMetrics().horizontalAdvance(c.text) + 20 : 200;
        // The height is the line spacing times the lines of room, plus 2, which leaves room for
        // exactly that many lines.
        l.setGeometry(c.pastTheEdge ? 260 - width / 2 : 10, 10, width,
                      l.fontMetrics().lineSpacing() * c.lines + 2);
        if (c.programTip)
            l.setToolTip(QStringLiteral("Le laboratoire sélectionné"));
        l.setText(c.text);
        const QString shown = l.shownText();
        if (c.shownLines == 0) {
            EXPECT_EQ(shown, c.text);
            EXPECT_TRUE(l.toolTip().isEmpty());
            continue;
        }
        const QStringList lines = shown.split(u'\n');
        EXPECT_EQ(lines.size(), c.shownLines) << shown.toStdString();
        // A text cut short ends with an ellipsis character.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // The room counted is only the part of the label inside the page, which is narrower than
        // the label in the past-the-edge case.
        const int room = (l.geometry() & page.rect()).width();
        for (const QString &line : lines)
            EXPECT_LE(l.fontMetrics().horizontalAdvance(line), room) << line.toStdString();
        // The whole text becomes the tooltip unless the program set its own, which stays.
        EXPECT_EQ(l.toolTip(), c.programTip ? QStringLiteral("Le laboratoire sélectionné") : c.text);
        l.setText(QStringLiteral("BIOLAB")); // fits again: the tooltip goes with the long text
        EXPECT_EQ(l.shownText(), "BIOLAB");
        EXPECT_EQ(l.toolTip().isEmpty(), !c.programTip);
    }
}

TEST(ComboList, FillingChoosesNothingAndRaisesNothing) {
    // Both styles are run through the same steps.
    for (auto style : {ComboList::Style::DropDownList, ComboList::Style::Simple}) {
        ComboList c(style);
        QSignalSpy clicks(&c, &ComboList::click);
        c.addItems({"2024", "2025", "2026"});
        EXPECT_EQ(c.listIndex(), -1);
        EXPECT_EQ(c.text(), "");
        EXPECT_EQ(clicks.count(), 0);

        // The index goes from -1 to 0, so this raises one click. Setting it again raises none.
        c.setListIndex(0); // the first item, in January too
        EXPECT_EQ(clicks.count(), 1);
        c.setListIndex(0);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(c.text(), "2024");
        // Clearing drops the choice without a click.
        c.clearItems();
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(c.listIndex(), -1);
    }
}

TEST(ComboList, SortedDropDownKeepsTheChosenItem) {
    ComboList c(ComboList::Style::DropDownList);
    c.setSorted(true);
    c.addItems({"SPASFON", "DOLIPRANE"});
    // The list is sorted to DOLIPRANE, SPASFON, so index 1 chooses SPASFON.
    c.setListIndex(1);
    QSignalSpy clicks(&c, &ComboList::click);
    c.addItem("AMOXICILLINE");
    // AMOXICILLINE sorts first and pushes SPASFON down, yet SPASFON stays chosen with no click.
    EXPECT_EQ(c.itemText(0), "AMOXICILLINE");
    EXPECT_EQ(c.text(), "SPASFON");
    EXPECT_EQ(clicks.count(), 0);
}

TEST(ComboList, TypingRaisesChangeNotClick) {
    ComboList c(ComboList::Style::Simple);
    c.addItems({"DOLIPRANE", "SPASFON"});
    QSignalSpy clicks(&c, &ComboList::click), changes(&c, &ComboList::change);
    c.editor()->setFocus();
    QTest::keyClicks(c.editor(), "spasfon");
    EXPECT_EQ(clicks.count(), 0);
    // Each of the seven typed letters raises one change, and none raises a click.
    EXPECT_EQ(changes.count(), 7);
    // Matching ignores case: "spasfon" chooses SPASFON at index 1.
    EXPECT_EQ(c.listIndex(), 1) << "typing an item's name chooses it";
    c.setListIndex(0);
    EXPECT_EQ(c.text(), "DOLIPRANE");
    EXPECT_EQ(changes.count(), 7) << "a choice in the list is no change of text";
}

TEST(ComboList, APickLeavesItsTextSelectedSoThatDeleteEmptiesIt) {
    ComboList c(ComboList::Style::Simple);
    c.resize(200, 200);
    c.setSorted(true);
    c.addItems({"SPASFON", "DOLIPRANE", "ASPÉGIC"});
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QSignalSpy clicks(&c, &ComboList::click), changes(&c, &ComboList::change);

    QTest::mouseClick(c.list()->viewport(), Qt::LeftButton, {}, c.list()->lineRect(1).center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(c.text(), "DOLIPRANE");
    EXPECT_TRUE(c.editor()->hasFocus()) << "the list takes no focus of its own";
    EXPECT_EQ(c.editor()->selectedText(), "DOLIPRANE");
    EXPECT_EQ(changes.count(), 0) << "a pick is no change of text";

    QTest::keyClick(c.editor(), Qt::Key_Delete);
    EXPECT_EQ(c.text(), "");
    ASSERT_EQ(changes.count(), 1);
    // The change's first argument tells typed (true) from set by the program (false).
    EXPECT_EQ(changes.last().at(0).toBool(), true) << "typed";
    EXPECT_EQ(c.listIndex(), -1);

    // The arrows in the field pick, as the mouse does.
    QTest::keyClick(c.editor(), Qt::Key_Down);
    // From no choice, Down picks index 0 and then index 1. Each arrow press adds a click, so the 1
    // from the mouse becomes 3.
    EXPECT_EQ(c.text(), "ASPÉGIC");
    QTest::keyClick(c.editor(), Qt::Key_Down);
    EXPECT_EQ(c.text(), "DOLIPRANE");
    EXPECT_EQ(c.editor()->selectedText(), "DOLIPRANE");
    EXPECT_EQ(clicks.count(), 3);

    c.setText("SPAS"); // by the program
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.last().at(0).toBool(), false);
    EXPECT_EQ(c.listIndex(), -1) << "no item of that text";
    c.setText("spasfon");
    // This second setText raises the third change and chooses SPASFON because case is ignored, but
    // it raises no click.
    EXPECT_EQ(c.listIndex(), 2) << "the item of that text, chosen without a click";
    EXPECT_EQ(clicks.count(), 3);
    c.setListIndex(-1); // raises its click, and the text goes without a change
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(c.text(), "");
    // Still 3 changes: emptying the text through setListIndex(-1) added none.
    EXPECT_EQ(changes.count(), 3);
}

// Every pick of the user raises one click, on the line already selected too;
// the program setting that line again raises none.
TEST(ComboList, EveryPickOfTheUserClicksOnce) {
    enum class Control { List, Simple, DropDown };
    enum class Pick { CurrentLine, AnotherLine, KeyboardMove, TypedHighlight };
    struct Case {
        const char *name;
        Control control;
        Pick pick;
        int picked; // the line chosen after the pick
    };
    const Case cases[] = {
        {"list: click on the current line", Control::List, Pick::CurrentLine, 1},
        {"list: click on another", Control::List, Pick::AnotherLine, 2},
        {"list: keyboard move", Control::List, Pick::KeyboardMove, 2},
        {"list: typed first letters", Control::List, Pick::TypedHighlight, 2},
        {"simple combo: click on the current line", Control::Simple, Pick::CurrentLine, 1},
        {"simple combo: click on another", Control::Simple, Pick::AnotherLine, 2},
        {"simple combo: keyboard move", Control::Simple, Pick::KeyboardMove, 2},
        {"simple combo: click on the line a typed name shows", Control::Simple, Pick::TypedHighlight, 2},
        {"drop-down: the current item picked again", Control::DropDown, Pick::CurrentLine, 1},
        {"drop-down: another item", Control::DropDown, Pick::AnotherLine, 2},
        {"drop-down: keyboard move", Control::DropDown, Pick::KeyboardMove, 2},
    };
    const QStringList lines{"ASPIRINE", "DOLIPRANE", "SPASFON"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ComboList combo(c.control == Control::DropDown ? ComboList::Style::DropDownList : ComboList::Style::Simple);
        ListBox list;
        // The widget shown and clicked on is the plain list for List cases and the combo for the
        // others.
        QWidget *shown = &combo;
        if (c.control == Control::List)
            shown = &list;
        shown->resize(200, 200);
        list.addItems(lines);
        combo.addItems(lines);
        list.setListIndex(1);
        combo.setListIndex(1);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QApplication::setActiveWindow(shown);
        int clicks = 0;
        QObject::connect(&list, &ListBox::click, [&] { ++clicks; });
        QObject::connect(&combo, &ComboList::click, [&] { ++clicks; });
        list.setListIndex(1);
        combo.setListIndex(1);
        // Set again by the program, the same line raises no click on either control.
        ASSERT_EQ(clicks, 0) << "the program setting the line already selected";

        // Mouse picks go to this ListBox: the plain list, or the list inside the combo.
        ListBox *lines = c.control == Control::List ? &list : combo.list();
        const int target = c.pick == Pick::CurrentLine ? 1 : 2;
        switch (c.control) {
        case Control::List:
        case Control::Simple:
            if (c.pick == Pick::KeyboardMove) {
                QTest::keyClick(c.control == Control::List ? static_cast<QWidget *>(&list) : combo.editor(),
                                Qt::Key_Down);
                break;
            }
            if (c.pick == Pick::TypedHighlight) {
                if (c.control == Control::List) {
                    list.setFocus();
                    QTest::keyClicks(&list, "S");
                    break;
                }
                combo.editor()->selectAll(); // typed over
                QTest::keyClicks(combo.editor(), "spasfon");
                ASSERT_EQ(clicks, 0) << "typing chooses without a click";
            }
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->lineRect(target).center());
            break;
        case Control::DropDown:
            if (c.pick == Pick::KeyboardMove) {
                QTest::keyClick(combo.combo(), Qt::Key_Down);
                break;
            }
            // A drop-down is picked from its popup, so the popup is opened and clicked in its own
            // view once it is exposed.
            combo.combo()->showPopup();
            QAbstractItemView *view = combo.combo()->view();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(target, 0)).center());
            break;
        }
        EXPECT_EQ(clicks, 1);
        const int chosen = c.control == Control::List ? list.listIndex() : combo.listIndex();
        EXPECT_EQ(chosen, c.picked);
        if (c.control == Control::Simple) {
            // In the simple combo the field shows the text of the line picked.
            EXPECT_EQ(combo.text(), lines->itemText(c.picked)) << "the pick's text in the field";
        }
    }
}

TEST(TabStrip, ProgramSelectionAlwaysClicksAndRemovalIsSilent) {
    TabStrip t;
    QSignalSpy clicks(&t, &TabStrip::click);
    t.addTab("Laboratoire");
    t.addTab("Visite / Produits présentés");
    t.addTab("Agenda");
    EXPECT_EQ(clicks.count(), 0);
    // Tabs count from 1, and the first one added is selected without a click.
    EXPECT_EQ(t.selected(), 1);

    t.select(1); // already selected
    EXPECT_EQ(clicks.count(), 1);
    t.select(3);
    EXPECT_EQ(clicks.count(), 2);
    // Removing the selected third tab raises no click.
    t.removeTab(3); // the selected tab
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(t.count(), 2);
}

TEST(TabStrip, UserClickOnAnyTabClicksOnce) {
    QWidget parent;
    TabStrip t(&parent);
    t.setGeometry(10, 20, 400, 300);
    t.addTab("Laboratoire");
    t.addTab("Visite / Produits présentés");
    parent.resize(500, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicks(&t, &TabStrip::click);
    // The bar counts from 0, so tabRect(1) is the second tab, and the strip reports it as 2.
    QTest::mouseClick(t.bar(), Qt::LeftButton, {}, t.bar()->tabRect(1).center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(t.selected(), 2);
    QTest::mouseClick(t.bar(), Qt::LeftButton, {}, t.bar()->tabRect(1).center());
    // Clicking the tab already selected raises a second click.
    EXPECT_EQ(clicks.count(), 2);

    const QRect client = t.clientRect(); // in the parent's coordinates, under the tabs
    // The strip sits at 10,20 and is 400 wide. The client area must start below the bar and lie
    // strictly within 10 and 410.
    EXPECT_GE(client.top(), 20 + t.bar()->height());
    EXPECT_GT(client.left(), 10);
    EXPECT_LT(client.right(), 410);
}

TEST(MaskedBox, MasksInQtTerms) {
    const std::vector<std::pair<QString, QString>> cases{
        {"## ## ## ## ##", "00 00 00 00 00;_"},
        {"##h##", "00\\h00;_"},
        {"##/0\\9/2024", "00/\\0\\9/\\2\\0\\2\\4;_"},
        {"##/12/20\\9\\9", "00/\\1\\2/\\2\\0\\9\\9;_"},
        {"##/##/#####", "00/00/00000;_"},
        {"", ""},
    };
    // Each pair is a VB mask and the Qt mask it should become; ";_" sets the underscore
    // placeholder.
    for (const auto &[vb, qt] : cases)
        EXPECT_EQ(MaskedBox::qtMask(vb), qt) << vb.toStdString();
}

TEST(MaskedBox, TextHoldsFixedCharactersAndPlaceholders) {
    MaskedBox phone;
    phone.setMask("## ## ## ## ##");
    // Empty digit places show as underscores, and the fixed spaces are part of the text.
    EXPECT_EQ(phone.text(), "__ __ __ __ __");
    phone.setText("0123");
    // The digits fill the digit places in order and skip the fixed spaces.
    EXPECT_EQ(phone.text(), "01 23 __ __ __");
    phone.setText("01 23 45 67 89");
    EXPECT_EQ(phone.text(), "01 23 45 67 89");

    // The day fixed for a moment, then typed again: the digits stay.
    MaskedBox date;
    date.setMask("##/0\\9/2024");
    EXPECT_EQ(date.text(), "__/09/2024");
    date.setMask("\\1\\2/0\\9/2024");
    date.setMask("##/0\\9/2024");
    // The fixed day "12" from the middle mask is kept in the digit places when the first mask
    // comes back.
    EXPECT_EQ(date.text(), "12/09/2024");

    MaskedBox hour;
    hour.setMask("##h##");
    QTest::keyClicks(&hour, "0930");
    // Typed digits skip the fixed "h".
    EXPECT_EQ(hour.text(), "09h30");
}

TEST(PictureButton, FocusHighlightOffAfterAClick) {
    PictureButton b;
    b.setText("&Fixer rendez-vous");
    b.setFocusHighlight(true);
    // The highlight is held in the "focus" property, and the last expectation shows the two stay
    // in step.
    EXPECT_TRUE(b.property("focus").toBool());
    int seen = -1;
    QObject::connect(&b, &QAbstractButton::clicked, [&] { seen = b.focusHighlight(); });
    b.click();
    // The highlight is cleared before the clicked handlers run.
    EXPECT_EQ(seen, 0) << "the handler already sees it off";
    EXPECT_FALSE(b.focusHighlight());
    b.setProperty("focus", true);
    EXPECT_TRUE(b.focusHighlight());

    // Enter on the button clicks it; with a modifier it does not.
    int clicks = 0;
    QObject::connect(&b, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::keyClick(&b, Qt::Key_Return);
    QTest::keyClick(&b, Qt::Key_Enter);
    QTest::keyClick(&b, Qt::Key_Return, Qt::ControlModifier);
    // Return and keypad Enter each click once, but Ctrl+Return does not, hence 2.
    EXPECT_EQ(clicks, 2);
}

// A window's keys where it says nothing else: Enter presses the first of its
// default buttons that shows, unless the control with the focus takes Enter;
// Esc closes it as its close box does.
TEST(DialogKeys, EnterPressesTheDefaultButtonShownEscCloses) {
    // Each case sets which default buttons are usable, where the focus is and which key is
    // pressed. It then checks the button pressed and whether the window closed.
    struct Case {
        const char *name;
        bool firstShown, secondEnabled, inNotes;
        int key;
        const char *pressed; // the button pressed, "" for none
        bool closed;
    };
    const Case cases[] = {
        {"Enter in a one-line box", true, true, false, Qt::Key_Return, "first", false},
        {"Enter of the keypad", true, true, false, Qt::Key_Enter, "first", false},
        {"Enter, the first default hidden (another view)", false, true, false, Qt::Key_Return, "second", false},
        {"Enter, no default usable", false, false, false, Qt::Key_Return, "", false},
        {"Enter in a text of several lines", true, true, true, Qt::Key_Return, "", false},
        {"Esc", true, true, false, Qt::Key_Escape, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        auto *box = new QLineEdit(&window);
        auto *notes = new QPlainTextEdit(&window);
        notes->move(0, 40);
        auto *first = new PictureButton(&window);
        auto *second = new PictureButton(&window);
        // A hidden first default makes Enter fall to the second. Disabling the second as well
        // leaves no usable default.
        first->setVisible(c.firstShown);
        second->setEnabled(c.secondEnabled);
        QString pressed;
        QObject::connect(first, &QAbstractButton::clicked, [&] { pressed += "first"; });
        QObject::connect(second, &QAbstractButton::clicked, [&] { pressed += "second"; });
        // The window owns the DialogKeys, and the list gives the order of its default buttons.
        new DialogKeys(&window, {first, second});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        // With the focus in the multi-line notes, Enter belongs to the text and presses no button.
        QWidget *typed = c.inNotes ? static_cast<QWidget *>(notes) : box;
        typed->setFocus();
        QTest::keyClick(typed, Qt::Key(c.key));
        EXPECT_EQ(pressed, QString::fromLatin1(c.pressed));
        // Only Esc is expected to hide the window.
        EXPECT_EQ(window.isHidden(), c.closed);
    }
}

TEST(VbLook, ColourNumbersFontsAndVisibility) {
    // A VB colour number keeps red in the low byte, so 255 is pure red.
    EXPECT_EQ(vbColor(255), QColor(255, 0, 0));
    EXPECT_EQ(rgb(238, 233, 213), 238 + 256 * 233 + 65536 * 213);
    EXPECT_EQ(vbColor(rgb(48, 126, 173)), QColor(48, 126, 173));
    // Green 64 times 256 gives 16384.
    EXPECT_EQ(vbNumber(QColor(0, 64, 0)), 16384);

    EXPECT_EQ(fontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(fontFamily("MS Sans Serif"), "DejaVu Sans");
    EXPECT_EQ(fontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(fontFamily("Courier New"), "Liberation Mono");
    // Windows font names map to freely available families.
    EXPECT_EQ(fontFamily("Comic Sans MS"), "Comic Neue");

    QWidget parent;
    QWidget child(&parent);
    parent.hide();
    // visible() reads the widget's own flag, unlike isVisible(), which is false while the parent
    // is hidden.
    EXPECT_TRUE(visible(&child)) << "its own flag, not its container's";
    EXPECT_FALSE(child.isVisible());
    child.hide();
    EXPECT_FALSE(visible(&child));

    EXPECT_EQ(Twips{15}.px(22.5), 2) << "1.5 pixels: to the even one";
    EXPECT_EQ(Twips{15}.px(37.5), 2);
}

TEST(Balloon, StaysOnTheScreenUnderAControlNearItsEdge) {
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    // The window sits in the bottom-right corner of the available screen area, and the anchor is
    // at its right edge.
    window.setGeometry(screen.right() - 120, screen.bottom() - 60, 120, 60);
    QWidget anchor(&window);
    anchor.setGeometry(80, 20, 40, 40);
    window.show();
    QRect shown;
    // The callback receives the balloon once it is shown, records its frame and closes it, so that
    // balloon() returns.
    whenModal([&](QWidget *b) {
        shown = b->frameGeometry();
        b->close();
    });
    QtPrompts prompts(QStringLiteral("Titre"));
    prompts.balloon(&anchor, QStringLiteral("Voulez-vous voir ou ajouter une étude avec \nUN LABORATOIRE"),
                    BalloonMode::Question, {});
    // Placed next to the anchor without a check, the balloon would go past the screen's corner. It
    // must lie fully inside the available area.
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                        << shown.height();
}
