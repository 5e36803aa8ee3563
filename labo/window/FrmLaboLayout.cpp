// The main window's places: the design layout scaled to the screen, the tab
// pages over the tab strip, and what every resize sets again.
#include "labo/window/Background.h"
#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/TabStrip.h"

#include <QMenuBar>
#include <QResizeEvent>

namespace labo {

using design::Kind;

int FrmLabo::menuOffset() const { return SMXP ? SMXP->height() : 0; }

void FrmLabo::place(size_t row) {
    const design::Control &c = design_[row];
    const scaling::Placed &p = layout_[row];
    QWidget *w = controls_.value(c.name);
    if (!w || c.kind == Kind::Line)
        return;
    if (p.fontSize > 0) {
        QFont f = w->font();
        f.setPointSizeF(p.fontSize);
        w->setFont(f);
    }
    if (c.kind == Kind::MenuBar) {
        w->setFixedHeight(twips_.px(p.place.height));
        return;
    }
    // The window's own controls are placed from the top of the window, which
    // the menu bar covers.
    const int top = c.parent == design::Window ? menuOffset() : 0;
    w->setGeometry(twips_.px(p.place.left), twips_.px(p.place.top) - top,
                   twips_.px(p.place.width), twips_.px(p.place.height));
    if (auto *l = qobject_cast<platform::Label *>(w); l && l->autoSize())
        l->setAutoSize(true); // back to the size of its text
}

void FrmLabo::applyLayout() {
    // The menu bar first: the other places depend on its height.
    const int menu = design::indexOf(design_, QStringLiteral("SMXP"));
    if (menu >= 0)
        place(size_t(menu));
    for (size_t i = 0; i < design_.size(); ++i)
        if (int(i) != menu)
            place(i);
}

void FrmLabo::applyGrid() {
    platform::Grid *FG = pageControls_.FG; // set again when the pages are made
    if (!FG)
        return;
    for (int r = 0; r < FG->rowCount(); ++r)
        FG->setRowHeight(r, twips_.px(grid_.rowHeight));
    for (int c = 0; c < FG->columnCount() && c < int(grid_.columnWidths.size()); ++c)
        FG->setColumnWidth(c, twips_.px(grid_.columnWidths[size_t(c)]));
    for (int c = 1; c < FG->columnCount(); ++c)
        FG->setColAlignment(c, Qt::AlignCenter);
}

void FrmLabo::setMenuBarHeight(double twips) {
    const int row = design::indexOf(design_, QStringLiteral("SMXP"));
    layout_[size_t(row)].place.height = twips;
    applyLayout();
}

void FrmLabo::scaleToScreen(const scaling::Screen &screen) {
    twips_.perPixel = screen.twipsPerPixel;
    grid_ = scaling::scalingStep(design_, layout_, state, screen, design::WindowWidth,
                                 design::WindowHeight, isMinimized());
    applyLayout();
    applyGrid();
    const int w = twips_.px(state.LargeurAdaptee), h = twips_.px(state.HauteurAdaptee);
    resize(w, h);
    // Centred when restored.
    move((twips_.px(screen.width) - w) / 2, (twips_.px(screen.height) - h) / 2);
    Form_Resize();
}

void FrmLabo::placeTabPages() {
    const int pp = design::indexOf(design_, QStringLiteral("FramePP"));
    layout_[size_t(pp)].place = scaling::framePPPlace(state);
    place(size_t(pp));
    OngletCourant = 1;
    const QRect c = Ts->clientRect(); // pixels of the client area under the menu bar
    const QRectF client(twips_.twips(c.left()), twips_.twips(c.top() + menuOffset()),
                        twips_.twips(c.width()), twips_.twips(c.height()));
    for (size_t i = 0; i < frame.size(); ++i) {
        const int row = design::indexOf(design_, QStringLiteral("frame(%1)").arg(i));
        layout_[size_t(row)].place = scaling::tabPagePlace(client);
        place(size_t(row));
        frame[i]->hide();
    }
}

void FrmLabo::Form_Resize() {
    const bool coloured = state.InterfaceColoree == 1;
    const QColor headings = coloured ? QColor(255, 255, 255) : QColor(0, 0, 0);
    if (coloured)
        Fond_Degrade(*surface_);
    else
        surface_->clearDrawing();
    for (platform::Label *l : {Label6, Label7, LblHist, LblJour})
        platform::setForeColour(l, headings);

    // The pages' controls not made yet are set when they are.
    const PageControls &made = pageControls_;
    const double bookingInner = made.PctRV ? twips_.twips(made.PctRV->contentsRect().width()) : 0;
    for (const scaling::Fix &f : scaling::resizeFixes(state.RapportX, bookingInner)) {
        QWidget *w = controls_.value(f.name);
        if (!w)
            continue;
        QRect g = w->geometry();
        if (f.left)
            g.moveLeft(twips_.px(*f.left));
        if (f.width)
            g.setWidth(twips_.px(*f.width));
        if (f.height)
            g.setHeight(twips_.px(*f.height));
        w->setGeometry(g);
    }
    // The card title's font follows the screen, its height does not: on a
    // tall screen the name would be cut, so the title grows to its font.
    if (platform::Label *title = made.LblLabo) {
        const int titleHeight = title->fontMetrics().height() + 2 * title->frameWidth();
        if (title->height() < titleHeight)
            title->resize(title->width(), titleHeight);
    }

    const QColor beige(238, 233, 213);
    for (QWidget *w : std::initializer_list<QWidget *>{surface_, Picture1, frame[0], frame[1], frame[2],
                                                       made.FramePP, made.ChkE, made.ChkM, made.ChkEtude,
                                                       made.ChkAbs})
        if (w)
            platform::setBackColour(w, beige);
}

void FrmLabo::resizeEvent(QResizeEvent *e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

} // namespace labo
