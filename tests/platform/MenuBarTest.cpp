#include "platform/widgets/MenuBar.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::MenuBar;
using platform::MenuStyle;

namespace {

QIcon someIcon() {
    QPixmap px(16, 16);
    px.fill(Qt::red);
    return QIcon(px);
}

// 1 A, 2 x (picture), 3 separator, 4 head h, 5 c (check, under h), 6 B, 7 y
struct SmallBar : ::testing::Test {
    void SetUp() override {
        bar.add({}, "A", MenuStyle::Plain, "&A");
        bar.add("A", "x", MenuStyle::Picture, "X", someIcon());
        bar.add("A", {}, MenuStyle::Separator, {});
        bar.add("A", "h", MenuStyle::Plain, "Head");
        bar.add("h", "c", MenuStyle::Check, "Check");
        bar.add({}, "B", MenuStyle::Plain, "&B");
        bar.add("B", "y", MenuStyle::Plain, "Y");
    }
    MenuBar bar;
};

} // namespace

TEST_F(SmallBar, ItemsByPositionAndKeyAndTheirPlaceInTheBar) {
    EXPECT_EQ(bar.count(), 7);
    EXPECT_EQ(bar.position("c"), 5);
    EXPECT_EQ(bar.position("C"), 0); // keys compare with their letter case
    EXPECT_EQ(bar.position({}), 0);  // separators have no key
    EXPECT_EQ(bar.key(4), "h");
    EXPECT_EQ(bar.style(3), MenuStyle::Separator);
    EXPECT_TRUE(bar.hasIcon(2));

    // Two titles on the bar; the head became a submenu holding its child.
    ASSERT_EQ(bar.widget()->actions().size(), 2);
    EXPECT_EQ(bar.widget()->actions()[1]->text(), "&B");
    ASSERT_NE(bar.submenu(4), nullptr);
    EXPECT_EQ(bar.action(4)->menu(), bar.submenu(4));
    EXPECT_EQ(bar.submenu(4)->actions(), QList<QAction *>{bar.action(5)});
    EXPECT_EQ(bar.submenu(1)->actions(),
              (QList<QAction *>{bar.action(2), bar.action(3), bar.action(4)}));

    // Every item starts enabled, unchecked and visible.
    for (int pos = 1; pos <= bar.count(); ++pos) {
        EXPECT_TRUE(bar.isEnabled(pos)) << pos;
        EXPECT_FALSE(bar.isChecked(pos)) << pos;
        EXPECT_TRUE(bar.isVisible(pos)) << pos;
    }

    // Outside 1..count: reads are empty, changes ignored.
    for (int pos : {0, 8, -1}) {
        bar.setCaption(pos, "z");
        bar.setEnabled(pos, true);
        EXPECT_EQ(bar.caption(pos), QString());
        EXPECT_FALSE(bar.isEnabled(pos));
        EXPECT_EQ(bar.action(pos), nullptr);
    }

    bar.setCaption(1, "&Fichier");
    EXPECT_EQ(bar.widget()->actions()[0]->text(), "&Fichier");
}

TEST_F(SmallBar, RefusesUnknownParentsSeparatorParentsAndRepeatedKeys) {
    EXPECT_THROW(bar.add("nope", "z", MenuStyle::Plain, "Z"), std::logic_error);
    EXPECT_THROW(bar.add("A", "x", MenuStyle::Plain, "X again"), std::logic_error);
    EXPECT_EQ(bar.count(), 7);
}

TEST_F(SmallBar, CheckItemToggledBeforeTheHandlerReadsIt) {
    std::vector<std::pair<int, bool>> seen;
    QObject::connect(&bar, &MenuBar::itemClicked, [&](int pos, const QString &key) {
        EXPECT_EQ(bar.key(pos), key);
        seen.emplace_back(pos, bar.isChecked(pos));
    });
    bar.click(5);
    bar.click(5);
    bar.action(5)->trigger(); // what the menu does on a real click
    bar.click(2);             // a plain item has no mark
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{5, true}, {5, false}, {5, true}, {2, false}}));

    // What cannot be clicked reports nothing.
    seen.clear();
    bar.setEnabled(2, false);
    bar.setVisible(7, false);
    for (int pos : {1, 2, 3, 4, 6, 7, 0, 99})
        bar.click(pos);
    EXPECT_TRUE(seen.empty());

    bar.setChecked(2, true); // not a check item
    EXPECT_FALSE(bar.isChecked(2));
}

TEST_F(SmallBar, SeparatorsAndTitlesCanBeHidden) {
    bar.setVisible(3, false);
    bar.setVisible(6, false);
    EXPECT_FALSE(bar.isVisible(3));
    EXPECT_FALSE(bar.action(3)->isVisible());
    EXPECT_FALSE(bar.widget()->actions()[1]->isVisible());
    bar.setVisible(3, true);
    EXPECT_TRUE(bar.isVisible(3));
}

TEST_F(SmallBar, DataInACaptionShowsItsAmpersand) {
    EXPECT_EQ(MenuBar::literal("DUPONT & FILS && CIE"), "DUPONT && FILS &&&& CIE");
    bar.setCaption(2, "&Etudes [" + MenuBar::literal("R&D") + "]");
    EXPECT_EQ(bar.caption(2), "&Etudes [R&&D]");
    // The text shown without access-letter marks keeps the data's "&".
    EXPECT_EQ(bar.action(2)->iconText(), "Etudes [R&D]");
}

TEST_F(SmallBar, HidingKeepsTheEnabledState) {
    bar.setVisible(2, false);
    EXPECT_TRUE(bar.isEnabled(2));
    bar.setEnabled(2, false);
    bar.setVisible(2, true);
    EXPECT_FALSE(bar.isEnabled(2));
    EXPECT_FALSE(bar.action(2)->isEnabled());
    bar.setVisible(2, false);
    bar.setEnabled(2, true);
    bar.setVisible(2, true);
    EXPECT_TRUE(bar.action(2)->isEnabled());
}
