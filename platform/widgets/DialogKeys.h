#pragma once
// The keys of a dialog whose window says nothing else of them: Enter presses
// its default button, the first of those given that is shown and usable,
// unless the control with the focus takes Enter itself (a text of several
// lines, a button with the focus); Esc closes the window as its close box
// does (a QDialog does it already).
#include <QObject>
#include <vector>

class QAbstractButton;
class QWidget;

namespace platform {

class DialogKeys : public QObject {
public:
    // Lives as long as `window`.
    DialogKeys(QWidget *window, std::vector<QAbstractButton *> defaults);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    std::vector<QAbstractButton *> defaults_;
};

} // namespace platform
