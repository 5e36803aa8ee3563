/*
 * Builds the report-view list on QTreeWidget. The constructor sets it up as a flat, read-only
 * table in which one whole row is selected at a time. setColumns stores each column's alignment
 * and resets the looks, and addLine copies those alignments and looks onto each new line, so
 * setColumns and setColumnLook must come before the lines they should shape. The tag lives in
 * column 0 under Qt::UserRole. click is raised after the base class has handled a mouse release or
 * a key press, and for a key press only when the current item moved.
 */
#include "platform/widgets/ListView.h"

#include "platform/widgets/VbLook.h"

#include <QHeaderView>

namespace platform {

ListView::ListView(QWidget *parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
}

void ListView::setColumns(const std::vector<Column> &columns) {
    setColumnCount(int(columns.size()));
    // Resets every look to plain, so setColumnLook calls made before setColumns are lost; looks_
    // and alignments_ both end up one entry per column, which addLine's indexing relies on.
    looks_.assign(columns.size(), Look{});
    alignments_.clear();
    QStringList captions;
    for (const Column &c : columns) {
        captions << c.caption;
        // AlignVCenter is added so that any horizontal choice also centres the text vertically in
        // its row.
        alignments_.push_back(c.alignment | Qt::AlignVCenter);
    }
    setHeaderLabels(captions);
    for (int c = 0; c < int(columns.size()); ++c) {
        setColumnWidth(c, Twips().px(columns[size_t(c)].width));
        headerItem()->setTextAlignment(c, alignments_[size_t(c)]);
    }
}

void ListView::setColumnLook(int column, bool bold, const QColor &colour) {
    if (column >= 0 && column < int(looks_.size()))
        looks_[size_t(column)] = {bold, colour};
}

QTreeWidgetItem *ListView::addLine(const QStringList &texts, const QVariant &tag) {
    auto *line = new QTreeWidgetItem(this, texts);
    line->setData(0, Qt::UserRole, tag);
    for (int c = 0; c < int(looks_.size()); ++c) {
        const Look &look = looks_[size_t(c)];
        line->setTextAlignment(c, alignments_[size_t(c)]);
        if (look.bold) {
            QFont f = font();
            f.setBold(true);
            line->setFont(c, f);
        }
        if (look.colour.isValid())
            line->setForeground(c, look.colour);
    }
    return line;
}

QVariant ListView::tag(const QTreeWidgetItem *line) { return line ? line->data(0, Qt::UserRole) : QVariant(); }

QTreeWidgetItem *ListView::selectedLine() const {
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListView::mouseReleaseEvent(QMouseEvent *e) {
    QTreeWidget::mouseReleaseEvent(e);
    // Raised on every release, even one off any line or one that left the selection unchanged.
    emit click();
}

void ListView::keyPressEvent(QKeyEvent *e) {
    QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(e);
    if (currentItem() != before)
        emit click();
}

} // namespace platform
