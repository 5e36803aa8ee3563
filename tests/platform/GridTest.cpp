// The grid draws its cells itself for speed; they must look as Qt's item
// delegate draws them.
#include "platform/widgets/Grid.h"

#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

using platform::Grid;

namespace {

// Qt's own delegate, with the grid's column alignments.
class QtDelegate : public QStyledItemDelegate {
public:
    explicit QtDelegate(Grid *g) : QStyledItemDelegate(g), grid_(g) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        o->displayAlignment = grid_->colAlignment(i.column());
    }

private:
    const Grid *grid_;
};

// A grid like the agenda: bold and plain cells, coloured days, the three
// alignments, rows of two heights, a text too wide for its cell, a cell
// with two lines, empty rows.
void fill(Grid &g) {
    g.resize(460, 200);
    const int widths[] = {110, 40, 70, 50, 120};
    for (int c = 0; c < 5; ++c)
        g.setColumnWidth(c, widths[c]);
    for (int r = 0; r < g.rowCount(); ++r)
        g.setRowHeight(r, r % 3 == 0 ? 19 : 24);
    g.setColAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    g.setColAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
    g.setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    g.setColAlignment(4, Qt::AlignRight | Qt::AlignBottom);
    QFont bold = g.font();
    bold.setBold(true);
    const char *days[] = {"lundi", "Abs - mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    for (int r = 0; r < 7; ++r) {
        const QString texts[5] = {QString::fromUtf8(days[r]), QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("déc."), QStringLiteral("2024"),
                                  QStringLiteral("%1    labo(s)").arg(r * 3)};
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 0 || c == 1 || c == 4)
                item->setFont(bold);
            if (r == 1) {
                item->setBackground(QColor(1, 1, 1));
                item->setForeground(QColor(255, 255, 255));
            } else if (r >= 5) {
                item->setBackground(QColor(255, 150, 150));
                if (c == 4)
                    item->setForeground(QColor(255, 255, 255));
            }
            g.setItem(r, c, item);
        }
    }
    g.item(3, 2)->setText(QStringLiteral("un texte bien trop long pour sa case"));
    g.item(4, 3)->setText(QStringLiteral("deux\nlignes"));
}

// The grid's picture, drawn by its own delegate or by Qt's.
QImage drawn(bool byQt, bool selected) {
    Grid g(9, 5);
    fill(g);
    if (byQt)
        g.setItemDelegate(new QtDelegate(&g));
    g.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&g));
    if (selected)
        g.setCurrentCell(2, 1);
    return g.viewport()->grab().toImage();
}

} // namespace

TEST(Grid, CellsLookAsQtsDelegateDrawsThem) {
    for (const bool selected : {false, true}) {
        const QImage ours = drawn(false, selected), qts = drawn(true, selected);
        ASSERT_EQ(ours.size(), qts.size());
        int differing = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                differing += ours.pixel(x, y) != qts.pixel(x, y);
        EXPECT_EQ(differing, 0) << (selected ? "with a selected cell" : "nothing selected");
    }
}
