#pragma once
// The combo list of the windows: a text field over a list, either with the
// list always open under the field (Simple) or dropping down from a field
// that cannot be typed in (DropDownList).
//
// Filling selects nothing and raises nothing (a QComboBox selects its first
// item when filled). `click` is raised when the chosen item changes, by the
// user or by the program (setListIndex); choosing the item already chosen
// raises nothing. `change` is raised when the text of the field changes by
// typing or by setText, not by a choice in the list.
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
    void change();
    void dblClick();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void comboChanged(int index);
    void layOut();

    Style style_;
    bool sorted_ = false;
    bool quiet_ = false;
    int last_ = -1;
    QComboBox *combo_ = nullptr;
    QLineEdit *edit_ = nullptr;
    ListBox *list_ = nullptr;
};

} // namespace platform
