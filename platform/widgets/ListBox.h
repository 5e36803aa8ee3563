#pragma once
// The list box of the windows: a list of texts with one selected line.
//
// What the handlers rely on, and where it differs from Qt's list widget:
// - a sorted list keeps ascending French order, letter case ignored, whatever
//   the order the items come in;
// - `click` is raised when the selected line changes, by the user or by the
//   program (setListIndex), and when the user clicks the line already
//   selected (a pick as any other); the program setting the line already
//   selected raises nothing, and clearing the list or removing an item
//   raises nothing;
// - a mouse press raises `mouseDown` before the selection changes; a right
//   press never changes it;
// - the tooltip is the list's own, set by the program (toolTip()).
//
// Every line is one line of text in the list's font, so all lines share one
// height: a list of 200,000 lines paints as fast as one of ten (Qt shapes
// only the lines shown). The horizontal scroll bar follows the widest line.
// The lines are held as texts alone (no item object a line): filling a long
// list is a copy of its texts.
#include "platform/services/LineSource.h"

#include <QListView>
#include <QVariant>
#include <memory>

namespace platform {

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
    ~ListBox() override;

    void setSorted(bool on) { sorted_ = on; }
    bool sorted() const { return sorted_; }

    // Adds a line: at its place in a sorted list, else at `index` (-1: at the
    // end). Returns its index. The selected item stays selected.
    int addItem(const QString &text, int index = -1);
    // Adds the lines in one go, in their order or in a sorted list's (a
    // line equal to one already there comes after it); quicker than one at
    // a time for long lists. The selected item stays selected.
    void addItems(const QStringList &texts);
    // Replaces every line with `texts` in one go, none selected; raises nothing.
    void setItems(const QStringList &texts);
    // The same with lines made when shown (an unsorted list's long history);
    // lines added or removed later go to the source.
    void setLines(std::shared_ptr<LineSource> source);
    void removeItemAt(int index); // the selected item removed: no selection
    void clearItems();            // silent

    int count() const;
    QString itemText(int index) const;
    QStringList itemTexts() const; // every line, in the list's order
    // A value kept with a line (the former ItemData), invalid when none.
    QVariant itemData(int index) const;
    void setItemData(int index, const QVariant &value);
    int currentRow() const; // -1: no selection
    void setCurrentRow(int index); // the line current and selected; -1: none (raises click as any change)
    int listIndex() const { return currentRow(); } // -1: no selection
    void setListIndex(int index);                  // as a user's choice
    void selectQuietly(int index);                 // for composite controls: no click
    QString text() const;                          // the selected line, "" when none

    void setTopIndex(int index); // scroll so that this line is the first one shown
    void showLine(int index);    // scroll as little as needed for this line to show
    QRect lineRect(int index) const; // where a line is drawn in the client area

    // The line nearest a point of the list's client area: below the last line
    // it is the last line; outside the client area, or in an empty list, -1.
    int nearestItem(const QPoint &viewportPos) const;

    // The widest line's width in pixels, as the scroll bar takes it.
    int textExtent() const;

signals:
    void click();
    void dblClick();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    class Lines;
    void rowChanged(int row);
    template <class F> void silently(F &&f);
    void rowsAdded(int first, int last);
    void bulkAdd(const QStringList &texts);
    class LineWidths;
    LineWidths &widths() const;

    Lines *lines_;
    bool sorted_ = false;
    bool quiet_ = false;
    int last_ = -1; // the line the handlers last heard of
    // The widest line's width; -1 until asked again after lines went or changed.
    mutable int extent_ = 0;
    mutable std::unique_ptr<LineWidths> widths_;
    bool bulk_ = false;
};

} // namespace platform
