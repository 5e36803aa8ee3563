/*
 * Shows a read-only, single-selection table with hidden headers whose cells take their alignment
 * from a per-column list. The grid keeps one alignment for each column, set through
 * setColAlignment. A delegate reads it back through colAlignment each time a cell is drawn, so a
 * change only needs a repaint.
 */
#include "platform/Grid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace platform {

namespace {
class AlignDelegate : public QStyledItemDelegate {
public:
    AlignDelegate(const Grid *g) : QStyledItemDelegate(const_cast<Grid *>(g)), grid_(g) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        o->displayAlignment = grid_->colAlignment(i.column());
    }

private:
    const Grid *grid_;
};
} // namespace

Grid::Grid(int rows, int cols, QWidget *parent)
    : QTableWidget(rows, cols, parent), align_(size_t(cols), Qt::AlignLeft | Qt::AlignVCenter) {
    // Rows and columns take any size the program gives, however small.
    for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
        h->hide();
        h->setMinimumSectionSize(0);
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new AlignDelegate(this));
}

void Grid::setColAlignment(int col, Qt::Alignment a) {
    if (col < 0 || col >= int(align_.size()))
        return;
    align_[size_t(col)] = a;
    viewport()->update();
}

Qt::Alignment Grid::colAlignment(int col) const {
    // Columns outside the list, including any added after construction, fall back to left and
    // vertically centred.
    return col >= 0 && col < int(align_.size()) ? align_[size_t(col)]
                                                : Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace platform
