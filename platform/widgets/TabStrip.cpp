/*
 * Wraps a QTabBar at the top of a widget that paints a tab-widget frame below it, and turns the
 * bar's 0-based indices into numbers from 1. The bar's currentChanged raises click unless quiet_
 * is set; addTab, removeTab and select set quiet_ around their own changes. tabBarClicked adds
 * clicks on the tab that is already selected. layOut sizes the bar to its hint on construction, on
 * resize, on a font change and after each tab change.
 */
#include "platform/widgets/TabStrip.h"

#include <QEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace platform {

namespace {
constexpr int Border = 2; // pixels of the client area's frame
}

TabStrip::TabStrip(QWidget *parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(false);
    // A click on the selected tab changes nothing in the bar: report it here.
    connect(bar_, &QTabBar::tabBarClicked, this, [this](int i) {
        // i is -1 for a click beside the tabs. A click on another tab is left to currentChanged,
        // so each click raises click only once.
        if (i >= 0 && i == bar_->currentIndex())
            emit click();
    });
    connect(bar_, &QTabBar::currentChanged, this, [this](int) {
        if (!quiet_)
            emit click();
    });
    layOut();
}

int TabStrip::addTab(const QString &caption) {
    quiet_ = true;
    bar_->addTab(caption);
    quiet_ = false;
    layOut();
    return bar_->count();
}

// Numbers outside 1..count are ignored, so removing from an empty strip does nothing.
void TabStrip::removeTab(int number) {
    if (number < 1 || number > bar_->count())
        return;
    quiet_ = true;
    bar_->removeTab(number - 1);
    quiet_ = false;
    layOut();
}

int TabStrip::count() const { return bar_->count(); }

QString TabStrip::caption(int number) const { return bar_->tabText(number - 1); }

int TabStrip::selected() const { return bar_->currentIndex() + 1; }

void TabStrip::select(int number) {
    if (number < 1 || number > bar_->count())
        return;
    quiet_ = true;
    bar_->setCurrentIndex(number - 1);
    quiet_ = false;
    // select raises click itself, even when the number was already selected and the bar raised
    // nothing.
    emit click();
}

QRect TabStrip::clientRect() const {
    const int top = bar_->sizeHint().height();
    // The rect is offset by the widget's own position, so it is in the parent's coordinates. qMax
    // keeps a very small strip from giving a negative size.
    return QRect(x() + Border, y() + top + Border, qMax(0, width() - 2 * Border),
                 qMax(0, height() - top - 2 * Border));
}

void TabStrip::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = QRect(0, bar_->sizeHint().height(), width(), height() - bar_->sizeHint().height());
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = bar_->sizeHint();
    opt.tabBarRect = bar_->geometry();
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

void TabStrip::resizeEvent(QResizeEvent *) { layOut(); }

void TabStrip::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        layOut();
}

void TabStrip::layOut() {
    const QSize s = bar_->sizeHint();
    // The bar is never wider than the strip, so tabs beyond its width are cut off rather than
    // scrolled.
    bar_->setGeometry(0, 0, qMin(width(), s.width()), s.height());
}

} // namespace platform
