#pragma once
// The list box of the windows: a list of texts with one selected line.
//
// What the handlers rely on, and where it differs from QListWidget:
// - a sorted list keeps ascending French order, letter case ignored, whatever
//   the order the items come in;
// - `click` is raised when the selected line changes, by the user or by the
//   program (setListIndex); setting the line already selected raises nothing,
//   and clearing the list or removing an item raises nothing;
// - a mouse press raises `mouseDown` before the selection changes; a right
//   press never changes it;
// - the tooltip is the list's own, set by the program (toolTip()).
#include <QListWidget>

namespace platform {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void setSorted(bool on) { sorted_ = on; }
    bool sorted() const { return sorted_; }

    // Adds a line: at its place in a sorted list, else at `index` (-1: at the
    // end). Returns its index. The selected item stays selected.
    int addItem(const QString &text, int index = -1);
    void removeItemAt(int index); // the selected item removed: no selection
    void clearItems();            // QListWidget::clear() is silent too

    QString itemText(int index) const;
    int listIndex() const { return currentRow(); } // -1: no selection
    void setListIndex(int index);                  // as a user's choice
    void selectQuietly(int index);                 // for composite controls: no click
    QString text() const;                          // the selected line, "" when none

    void setTopIndex(int index); // scroll so that this line is the first one shown

    // The line nearest a point of the list's client area: below the last line
    // it is the last line; outside the client area, or in an empty list, -1.
    int nearestItem(const QPoint &viewportPos) const;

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

private:
    void rowChanged(int row);
    template <class F> void silently(F &&f);

    bool sorted_ = false;
    bool quiet_ = false;
    int last_ = -1; // the line the handlers last heard of
};

} // namespace platform
