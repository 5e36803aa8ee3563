#pragma once
// The tab strip: a row of tabs over a bordered client area. The pages are not
// its children: the window lays its own frames over clientRect() and shows
// the one of the selected tab.
//
// Tabs are numbered from 1. `click` is raised when the user clicks a tab (the
// selected one included) and every time the program selects a tab, even the
// one already selected. Adding and removing tabs raise nothing.
#include <QWidget>

class QTabBar;

namespace platform {

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    int addTab(const QString &caption); // returns its number
    void removeTab(int number);
    int count() const;
    QString caption(int number) const;

    int selected() const; // 0 when there is no tab
    void select(int number);

    // The area under the tabs, inside the border, in the parent's coordinates.
    QRect clientRect() const;

    QTabBar *bar() const { return bar_; }

signals:
    void click();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void layOut();

    QTabBar *bar_;
    bool quiet_ = false;
};

} // namespace platform
