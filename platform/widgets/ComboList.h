#pragma once
// The combo list of the windows: a text field over a list, either with the
// list always open under the field (Simple) or dropping down from a field
// that cannot be typed in (DropDownList).
//
// Filling selects nothing and raises nothing (a QComboBox selects its first
// item when filled). `click` is raised when the chosen item changes, by the
// user or by the program (setListIndex, -1 included), and when the user
// picks the item already chosen (a click on it in the list, the item a
// typed text shows included); the program choosing the item already chosen
// raises nothing. `change` is raised when the text of the
// field changes by typing or by setText, not by a choice in the list; it
// tells which of the two changed it. Typing or setting an item's text
// chooses that item, any other text none, without a click.
//
// Simple style: the field keeps the focus (the list takes none); the arrow
// and page keys in the field choose in the list. A user's choice puts the
// item's text in the field, all of it selected, so that Delete or Backspace
// empties it at once, as the former control did.
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace platform {

class ListBox;

class ComboList : public QWidget {
    Q_OBJECT
public:
    enum class Style { DropDownList, Simple };
    explicit ComboList(Style style, QWidget *parent = nullptr);

    Style style() const { return style_; }
    void setSorted(bool on);

    int addItem(const QString &text); // returns its index
    void addItems(const QStringList &texts);
    void removeItemAt(int index);
    void clearItems();
    int count() const;
    QString itemText(int index) const;

    int listIndex() const; // -1: no item chosen
    void setListIndex(int index);

    // Simple: the field's text. DropDownList: the chosen item, "" when none.
    QString text() const;
    void setText(const QString &text); // Simple only

    void setColours(const QColor &fore, const QColor &back);

    QLineEdit *editor() const { return edit_; }  // Simple only
    ListBox *list() const { return list_; }      // Simple only
    QComboBox *combo() const { return combo_; }  // DropDownList only

signals:
    void click();
    void change(bool byUser);
    void dblClick();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void comboChanged(int index);
    void listChosen();
    void followText(const QString &text);
    void layOut();

    Style style_;
    bool sorted_ = false;
    bool quiet_ = false;
    bool byProgram_ = false; // a choice made through setListIndex
    bool changed_ = false;   // the user's pick changed the item: clicked already
    int last_ = -1;
    QComboBox *combo_ = nullptr;
    QLineEdit *edit_ = nullptr;
    ListBox *list_ = nullptr;
};

} // namespace platform
