#include "platform/widgets/Grid.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <cmath>

namespace platform {

namespace {

// Draws a cell as Qt's item delegate does (background, text at its column's
// alignment in the item's font and colour), without laying the text out and
// eliding it in every cell of every paint: each text is shaped once and
// kept. A selected cell, the cell with the focus and a text too wide for its
// cell are left to Qt's delegate, which draws the highlight, the focus frame
// and the ellipsis.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(Grid *g) : QStyledItemDelegate(g), grid_(g) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))
            return QStyledItemDelegate::paint(p, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QVariant fontData = index.data(Qt::FontRole);
        const QFont font = fontData.isValid() ? qvariant_cast<QFont>(fontData).resolve(option.font) : option.font;
        const QRect cell = option.rect;
        const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
        const QRect room = cell.adjusted(margin, 0, -margin, 0);
        if (text.contains(QLatin1Char('\n')))
            return QStyledItemDelegate::paint(p, option, index);
        const Shaped *shaped = text.isEmpty() ? nullptr : &shape(text, font);
        if (shaped && shaped->advance64 > room.width() * 64)
            return QStyledItemDelegate::paint(p, option, index);

        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.isValid()) {
            const QBrush brush = qvariant_cast<QBrush>(back);
            if (brush.style() != Qt::NoBrush) {
                const QPointF origin = p->brushOrigin();
                p->setBrushOrigin(cell.topLeft());
                p->fillRect(cell, brush);
                p->setBrushOrigin(origin);
            }
        }
        if (!shaped)
            return;

        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QVariant fore = index.data(Qt::ForegroundRole);
        const QColor colour =
            fore.isValid() ? qvariant_cast<QBrush>(fore).color() : option.palette.color(group, QPalette::Text);

        // Where Qt's text layout puts a single line: across by the column's
        // alignment in 1/64 pixel, as its layout counts; down centred on the
        // line's whole pixels.
        const Qt::Alignment align = grid_->colAlignment(index.column());
        int across64 = 0;
        if (align & Qt::AlignRight)
            across64 = room.width() * 64 - shaped->advance64;
        else if (align & Qt::AlignHCenter)
            across64 = (room.width() * 64 - shaped->advance64) / 2;
        int top = room.top();
        if (align & Qt::AlignBottom)
            top = room.bottom() + 1 - shaped->height;
        else if (align & Qt::AlignVCenter)
            top = room.top() + (room.height() - shaped->height) / 2;

        p->save();
        p->setClipRect(cell);
        p->setFont(font);
        p->setPen(colour);
        p->drawStaticText(QPointF(room.left() + across64 / 64.0, top), shaped->text);
        p->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        o->displayAlignment = grid_->colAlignment(i.column());
    }

private:
    struct Shaped {
        QStaticText text;
        int advance64 = 0; // width in 1/64 pixel
        int height = 0;    // the line's whole pixels
    };

    const Shaped &shape(const QString &text, const QFont &font) const {
        const QString key = font.key() + QLatin1Char('\n') + text;
        auto it = shaped_.find(key);
        if (it != shaped_.end())
            return *it;
        if (shaped_.size() >= 4096) // a grid's texts repeat; a growing set would be another use
            shaped_.clear();
        Shaped s;
        s.text = QStaticText(text);
        s.text.setTextFormat(Qt::PlainText);
        s.text.prepare(QTransform(), font);
        const QFontMetricsF metrics(font);
        s.advance64 = qRound(metrics.horizontalAdvance(text) * 64);
        s.height = int(std::ceil(metrics.ascent() + metrics.descent()));
        return *shaped_.insert(key, s);
    }

    const Grid *grid_;
    mutable QHash<QString, Shaped> shaped_;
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
    setItemDelegate(new CellDelegate(this));
}

void Grid::setColAlignment(int col, Qt::Alignment a) {
    if (col < 0 || col >= int(align_.size()))
        return;
    align_[size_t(col)] = a;
    viewport()->update();
}

Qt::Alignment Grid::colAlignment(int col) const {
    return col >= 0 && col < int(align_.size()) ? align_[size_t(col)]
                                                : Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace platform
