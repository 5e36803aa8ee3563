#include "platform/ListBox.h"

#include "platform/FrenchOrder.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace platform {

namespace {
// Lines a little taller than the font: accents over capitals ("É") reach
// above the font's ascent and would be cut.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        return QStyledItemDelegate::sizeHint(o, i) + QSize(0, 2);
    }
};
} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent) {
    setItemDelegate(new LineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::rowChanged);
}

template <class F> void ListBox::silently(F &&f) {
    const bool was = quiet_;
    quiet_ = true;
    f();
    quiet_ = was;
    last_ = currentRow();
}

void ListBox::rowChanged(int row) {
    // No user action leaves the list without a line; Qt does on its own ways
    // (clearing, removing): those are silent.
    if (quiet_)
        return;
    if (row < 0) {
        last_ = -1;
        return;
    }
    if (row == last_)
        return;
    last_ = row;
    emit click();
}

void ListBox::focusInEvent(QFocusEvent *e) {
    // Qt makes the first line current when the list takes the focus from the
    // keyboard; the list keeps its selection, none included.
    const int before = currentRow();
    silently([&] {
        QListWidget::focusInEvent(e);
        if (before < 0 && currentRow() >= 0)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

int ListBox::addItem(const QString &text, int index) {
    int at = count();
    if (sorted_)
        at = sortedPosition(count(), [this](int i) { return item(i)->text(); }, text);
    else if (index >= 0 && index < count())
        at = index;
    silently([&] { insertItem(at, text); });
    return at;
}

void ListBox::removeItemAt(int index) {
    if (index < 0 || index >= count())
        return;
    silently([&] {
        const bool wasCurrent = index == currentRow();
        delete takeItem(index);
        if (wasCurrent) {
            setCurrentRow(-1);
            clearSelection();
        }
    });
}

void ListBox::clearItems() { clear(); } // silent: see rowChanged

QString ListBox::itemText(int index) const {
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= count())
        return;
    const bool was = quiet_;
    quiet_ = true;
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
    quiet_ = was;
    if (currentRow() != last_) {
        last_ = currentRow();
        emit click();
    }
}

void ListBox::selectQuietly(int index) {
    if (index < -1 || index >= count())
        return;
    silently([&] {
        setCurrentRow(index);
        if (index < 0)
            clearSelection();
    });
}

QString ListBox::text() const { return itemText(currentRow()); }

void ListBox::setTopIndex(int index) {
    if (QListWidgetItem *it = item(index))
        scrollToItem(it, QAbstractItemView::PositionAtTop);
}

int ListBox::nearestItem(const QPoint &p) const {
    if (count() == 0 || !viewport()->rect().contains(p))
        return -1;
    // Rows span the width of the list; only the height decides.
    const QRect first = visualItemRect(item(0));
    const QModelIndex at = indexAt(QPoint(first.left() + 1, p.y()));
    if (at.isValid())
        return at.row();
    return p.y() < first.top() ? 0 : count() - 1;
}

void ListBox::mousePressEvent(QMouseEvent *e) {
    const QPoint p = e->position().toPoint();
    emit mouseDown(e->button(), e->modifiers(), p);
    // A right press leaves the selection alone, and a press below the last
    // line changes nothing either.
    if (e->button() == Qt::RightButton || !indexAt(p).isValid()) {
        e->accept();
        return;
    }
    QListWidget::mousePressEvent(e);
}

void ListBox::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::RightButton)
        QListWidget::mouseReleaseEvent(e);
    emit mouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

void ListBox::mouseMoveEvent(QMouseEvent *e) {
    emit mouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
    if (!(e->buttons() & Qt::RightButton))
        QListWidget::mouseMoveEvent(e);
    e->accept(); // the list's own: its container hears nothing of it
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    QListWidget::mouseDoubleClickEvent(e);
    if (indexAt(e->position().toPoint()).isValid())
        emit dblClick();
}

bool ListBox::viewportEvent(QEvent *e) {
    if (e->type() == QEvent::ToolTip) {
        const auto *h = static_cast<QHelpEvent *>(e);
        if (toolTip().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), toolTip(), viewport());
        return true;
    }
    return QListWidget::viewportEvent(e);
}

} // namespace platform
