#include "platform/widgets/ListBox.h"

#include "platform/services/FrenchOrder.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
// One size for every line: the height of a line of the list's font, the
// width of its widest line.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(ListBox *list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        // Lines a little taller than the font: accents over capitals ("É")
        // reach above the font's ascent and would be cut.
        const QSize own = QStyledItemDelegate::sizeHint(o, i) + QSize(0, 2);
        const int margins = own.width() - o.fontMetrics.horizontalAdvance(i.data().toString());
        return {std::max(own.width(), list_->textExtent() + margins), own.height()};
    }

private:
    const ListBox *list_;
};

} // namespace

// The lines: their texts, or the source that makes them; and a value kept
// with a few of them.
class ListBox::Lines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int size() const { return source ? source->count() : int(texts.size()); }
    QString text(int i) const {
        if (i < 0 || i >= size())
            return {};
        return source ? source->line(i) : texts[i];
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : size(); }
    QVariant data(const QModelIndex &i, int role) const override {
        if (!i.isValid() || i.row() >= size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(i.row());
        if (role == Qt::UserRole)
            return values.value(i.row());
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override {
        return i.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    void insert(int at, const QStringList &added) {
        if (added.isEmpty())
            return;
        beginInsertRows({}, at, at + int(added.size()) - 1);
        if (source)
            for (qsizetype i = 0; i < added.size(); ++i)
                source->insert(at + int(i), added[i]);
        else if (at == texts.size())
            texts.append(added);
        else
            for (qsizetype i = 0; i < added.size(); ++i)
                texts.insert(at + i, added[i]);
        if (at < values.size())
            values.insert(at, added.size(), QVariant());
        endInsertRows();
    }
    void remove(int at) {
        beginRemoveRows({}, at, at);
        if (source)
            source->remove(at);
        else
            texts.removeAt(at);
        if (at < values.size())
            values.removeAt(at);
        endRemoveRows();
    }
    void reset(const QStringList &all, std::shared_ptr<LineSource> from = nullptr) {
        beginResetModel();
        texts = all;
        source = std::move(from);
        values.clear();
        endResetModel();
    }
    void setValue(int at, const QVariant &v) {
        if (values.size() <= at)
            values.resize(at + 1);
        values[at] = v;
    }

    QStringList texts;
    std::shared_ptr<LineSource> source; // when set, the lines are its own
    QList<QVariant> values; // as long as the last line that has one
};

// The widest of many lines without shaping each: a line's characters'
// advances added up come close to its width, and the few widest so
// estimated are measured exactly. In a long list, lines far shorter than
// the longest are not looked at.
class ListBox::LineWidths {
public:
    explicit LineWidths(const QFont &font) : metrics_(font), advances_(0x250, -1) {}

    template <class TextAt> int widest(int count, const TextAt &textAt) {
        qsizetype longest = 0;
        if (count > LongList)
            for (int i = 0; i < count; ++i)
                longest = std::max(longest, textAt(i).size());
        std::vector<std::pair<int, int>> lines;
        for (int i = 0; i < count; ++i) {
            const QString text = textAt(i);
            if (text.size() * 4 >= longest * 3)
                lines.emplace_back(estimate(text), i);
        }
        const auto end = lines.begin() + std::min<std::ptrdiff_t>(Measured, std::ssize(lines));
        std::partial_sort(lines.begin(), end, lines.end(), std::greater<>());
        int w = 0;
        for (auto it = lines.begin(); it != end; ++it)
            w = std::max(w, metrics_.horizontalAdvance(textAt(it->second)));
        return w;
    }

private:
    static constexpr int Measured = 8;
    static constexpr int LongList = 1000;

    int estimate(QStringView text) {
        int w = 0;
        for (const QChar c : text) {
            if (c.unicode() >= advances_.size()) {
                w += metrics_.horizontalAdvance(c);
                continue;
            }
            qint16 &a = advances_[c.unicode()];
            if (a < 0)
                a = qint16(metrics_.horizontalAdvance(c));
            w += a;
        }
        return w;
    }

    QFontMetrics metrics_;
    std::vector<qint16> advances_; // Latin letters and their accents, -1 until needed
};

ListBox::~ListBox() = default;

ListBox::ListBox(QWidget *parent) : QListView(parent), lines_(new Lines(this)) {
    setModel(lines_);
    setItemDelegate(new LineDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChanged(current.isValid() ? current.row() : -1); });
    connect(lines_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { rowsAdded(first, last); });
    const auto unknown = [this] { extent_ = count() == 0 ? 0 : -1; };
    connect(lines_, &QAbstractItemModel::rowsRemoved, this, unknown);
    connect(lines_, &QAbstractItemModel::modelReset, this, unknown);
}

int ListBox::count() const { return lines_->size(); }

int ListBox::currentRow() const {
    const QModelIndex c = currentIndex();
    return c.isValid() ? c.row() : -1;
}

void ListBox::setCurrentRow(int index) {
    selectionModel()->setCurrentIndex(lines_->index(index), QItemSelectionModel::ClearAndSelect);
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
        QListView::focusInEvent(e);
        if (before < 0 && currentRow() >= 0)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

int ListBox::addItem(const QString &text, int index) {
    int at = count();
    if (sorted_)
        at = sortedPosition(count(), [this](int i) { return lines_->text(i); }, text);
    else if (index >= 0 && index < count())
        at = index;
    silently([&] { lines_->insert(at, {text}); });
    return at;
}

void ListBox::addItems(const QStringList &texts) {
    if (texts.isEmpty())
        return;
    if (!sorted_ || count() == 0) {
        bulkAdd(sorted_ ? sortedNames(texts) : texts);
        return;
    }
    // Merged with the lines already there, which come first among equals.
    const QStringList added = sortedNames(texts);
    QStringList all;
    all.reserve(count() + added.size());
    const int chosen = currentRow();
    int chosenAt = -1;
    qsizetype a = 0;
    for (int i = 0; i < count(); ++i) {
        const QString &line = lines_->text(i);
        for (; a < added.size() && compareNames(added[a], line) < 0; ++a)
            all << added[a];
        if (i == chosen)
            chosenAt = int(all.size());
        all << line;
    }
    for (; a < added.size(); ++a)
        all << added[a];
    silently([&] { lines_->reset(all); });
    extent_ = widths().widest(int(all.size()), [&](int i) { return all[i]; });
    if (chosenAt >= 0)
        silently([&] { setCurrentRow(chosenAt); });
}

void ListBox::setItems(const QStringList &texts) {
    const QStringList all = sorted_ ? sortedNames(texts) : texts;
    silently([&] { lines_->reset(all); });
    extent_ = widths().widest(int(all.size()), [&](int i) { return all[i]; });
}

void ListBox::setLines(std::shared_ptr<LineSource> source) {
    if (!source) {
        setItems({});
        return;
    }
    const QStringList candidates = source->widestCandidates();
    silently([&] { lines_->reset({}, std::move(source)); });
    extent_ = widths().widest(int(candidates.size()), [&](int i) { return candidates[i]; });
}

// At the end, in the order given; the widest line measured from the texts.
void ListBox::bulkAdd(const QStringList &texts) {
    bulk_ = true;
    silently([&] { lines_->insert(count(), texts); });
    bulk_ = false;
    if (extent_ >= 0)
        extent_ = std::max(extent_, widths().widest(int(texts.size()), [&](int i) { return texts[i]; }));
}

void ListBox::removeItemAt(int index) {
    if (index < 0 || index >= count())
        return;
    silently([&] {
        const bool wasCurrent = index == currentRow();
        lines_->remove(index);
        if (wasCurrent) {
            setCurrentRow(-1);
            clearSelection();
        }
    });
}

void ListBox::clearItems() {
    silently([&] { lines_->reset({}); });
}

QString ListBox::itemText(int index) const { return lines_->text(index); }

QStringList ListBox::itemTexts() const {
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

QVariant ListBox::itemData(int index) const { return lines_->values.value(index); }

void ListBox::setItemData(int index, const QVariant &value) {
    if (index >= 0 && index < count())
        lines_->setValue(index, value);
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
    if (index >= 0 && index < count())
        scrollTo(lines_->index(index), QAbstractItemView::PositionAtTop);
}

void ListBox::showLine(int index) {
    if (index >= 0 && index < count())
        scrollTo(lines_->index(index));
}

QRect ListBox::lineRect(int index) const { return visualRect(lines_->index(index)); }

int ListBox::nearestItem(const QPoint &p) const {
    if (count() == 0 || !viewport()->rect().contains(p))
        return -1;
    // Rows span the width of the list; only the height decides.
    const QRect first = lineRect(0);
    const QModelIndex at = indexAt(QPoint(first.left() + 1, p.y()));
    if (at.isValid())
        return at.row();
    return p.y() < first.top() ? 0 : count() - 1;
}

void ListBox::rowsAdded(int first, int last) {
    if (extent_ < 0 || bulk_)
        return; // measured whole when asked, or by the bulk fill
    extent_ = std::max(extent_, widths().widest(last - first + 1, [&](int i) { return lines_->text(first + i); }));
}

int ListBox::textExtent() const {
    if (extent_ < 0 && lines_->source) {
        const QStringList candidates = lines_->source->widestCandidates();
        extent_ = widths().widest(int(candidates.size()), [&](int i) { return candidates[i]; });
    } else if (extent_ < 0) {
        extent_ = widths().widest(count(), [&](int i) { return lines_->text(i); });
    }
    return extent_;
}

ListBox::LineWidths &ListBox::widths() const {
    if (!widths_)
        widths_ = std::make_unique<LineWidths>(font());
    return *widths_;
}

void ListBox::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange) {
        widths_.reset();
        extent_ = count() == 0 ? 0 : -1;
    }
    QListView::changeEvent(e);
}

void ListBox::mousePressEvent(QMouseEvent *e) {
    const QPoint p = e->position().toPoint();
    emit mouseDown(e->button(), e->modifiers(), p);
    // A right press leaves the selection alone, and a press below the last
    // line changes nothing either.
    const QModelIndex at = indexAt(p);
    if (e->button() == Qt::RightButton || !at.isValid()) {
        e->accept();
        return;
    }
    const int before = last_;
    QListView::mousePressEvent(e);
    // A click on the line already selected is a pick all the same (the
    // selection does not change, so Qt says nothing).
    if (e->button() == Qt::LeftButton && before >= 0 && at.row() == before && last_ == before &&
        currentRow() == before && selectionModel()->isSelected(at))
        emit click();
}

void ListBox::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::RightButton)
        QListView::mouseReleaseEvent(e);
    emit mouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

void ListBox::mouseMoveEvent(QMouseEvent *e) {
    emit mouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
    if (!(e->buttons() & Qt::RightButton))
        QListView::mouseMoveEvent(e);
    e->accept(); // the list's own: its container hears nothing of it
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    QListView::mouseDoubleClickEvent(e);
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
    return QListView::viewportEvent(e);
}

} // namespace platform
