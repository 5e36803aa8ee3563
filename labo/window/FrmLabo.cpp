/*
 * Builds the main window from the rows of design::mainWindow(): make creates a widget for each
 * row, colour applies its colours, and buildRow names it, parents it under surface_ or an earlier
 * container, and records it by name in controls_. Rows under the three page frames are held back
 * until a frame first shows, or until pages() or control() asks for them. whenPagesBuilt queues
 * work until then. Named members are bound once the other rows exist, and binding throws if a
 * control is absent or of the wrong kind. The window also opens a database into three data
 * controls and asks Form_QueryUnload before it closes.
 */
#include "labo/window/FrmLabo.h"

#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Grid.h"
#include "labo/window/MainMenu.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "labo/window/Pictures.h"
#include "platform/widgets/TabStrip.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>
#include <utility>

namespace labo {

using design::Align;
using design::Kind;

namespace {

const QColor Beige(238, 233, 213);

// Align::Left, and any value outside the switch, falls through to left and top.
Qt::Alignment alignment(Align a) {
    switch (a) {
    case Align::Left: break;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Right: return Qt::AlignRight | Qt::AlignTop;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

QFont designFont(const design::Font &f) { return platform::vbFont(f.family, f.size, f.bold, f.italic, f.underline); }

QWidget *make(const design::Control &c, QWidget *parent) {
    using namespace platform;
    switch (c.kind) {
    case Kind::MenuBar: return new QMenuBar(parent);
    case Kind::Label: {
        auto *l = new Label(parent);
        // Its own font before its text: an autosized label is measured once.
        l->setFont(designFont(c.font));
        l->setAlignment(alignment(c.align));
        // Autosized and one-line labels never wrap, so their text keeps a single line.
        l->setWordWrap(!(c.flags & (design::AutoSize | design::OneLine)));
        if (c.flags & design::Border)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setText(c.caption);
        l->setAutoSize(c.flags & design::AutoSize);
        return l;
    }
    case Kind::TextBox: {
        auto *t = new QLineEdit(c.caption, parent);
        // A line edit takes only horizontal alignment, so the vertical AlignTop bit from
        // alignment() is masked away.
        t->setAlignment(alignment(c.align) & Qt::AlignHorizontal_Mask);
        return t;
    }
    case Kind::MultiLineText: {
        auto *t = new QPlainTextEdit(c.caption, parent);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return t;
    }
    case Kind::List: {
        auto *l = new ListBox(parent);
        l->setSorted(c.flags & design::Sorted);
        return l;
    }
    case Kind::SimpleCombo:
    case Kind::DropDownCombo: {
        auto *b = new ComboList(c.kind == Kind::SimpleCombo ? ComboList::Style::Simple
                                                            : ComboList::Style::DropDownList,
                                parent);
        b->setSorted(c.flags & design::Sorted);
        return b;
    }
    case Kind::CheckBox: {
        auto *b = new CheckBox(parent);
        b->setText(c.caption);
        return b;
    }
    case Kind::Image: {
        auto *i = new Image(parent);
        i->setScaledContents(c.flags & design::Stretch);
        if (c.flags & design::Border)
            i->setFrameStyle(QFrame::Box | QFrame::Plain);
        if (c.picture != design::Picture::None)
            i->setPicture(picture(c.picture));
        return i;
    }
    case Kind::Shape: {
        auto *s = new Shape(parent);
        if (c.fore)
            s->setBorderColour(vbColor(*c.fore));
        if (c.back)
            s->setFillColour(vbColor(*c.back));
        return s;
    }
    case Kind::Line: return new Line(parent);
    case Kind::PictureBox: {
        auto *p = new PictureBox(parent);
        if (c.flags & design::Border)
            p->setFrameStyle(QFrame::Box | QFrame::Plain);
        return p;
    }
    case Kind::Frame: return new Frame(parent);
    case Kind::Button: {
        auto *b = new PictureButton(parent);
        b->setText(c.caption);
        b->setBorderless(c.flags & design::NoFrame);
        if (c.picture != design::Picture::None)
            b->setPicture(QPixmap::fromImage(picture(c.picture)));
        // A button without a design back colour is given Beige.
        b->setBackColour(c.back ? vbColor(*c.back) : Beige);
        return b;
    }
    case Kind::PlainButton: return new QPushButton(c.caption, parent);
    case Kind::MaskedBox: {
        auto *m = new MaskedBox(parent);
        m->setMask(c.mask);
        return m;
    }
    case Kind::Grid: return new Grid(31, 5, parent);
    case Kind::TabStrip: {
        auto *t = new TabStrip(parent);
        // Its own font before its tabs: they are measured as they are added.
        t->setFont(designFont(c.font));
        // One tab is added for each line of the caption: "A\nB" gives two tabs.
        for (const QString &tab : c.caption.split(u'\n'))
            t->addTab(tab);
        return t;
    }
    }
    // buildRow uses the result without a check, so every kind it builds must be handled above.
    return nullptr;
}

// A combo gets both colours at once: black text and the window background unless the design gives
// others. Back colours are chosen in a fixed order: WindowBack, then WorkspaceBack, then the
// design's colour, then Beige for check boxes, frames and picture boxes. Any other control keeps
// its inherited palette.
void colour(const design::Control &c, QWidget *w) {
    using namespace platform;
    if (auto *b = qobject_cast<ComboList *>(w)) {
        b->setColours(c.fore ? vbColor(*c.fore) : QColor(Qt::black),
                      c.back ? vbColor(*c.back) : systemColour(SystemColour::WindowBackground));
        return;
    }
    if (c.kind == Kind::Shape || c.kind == Kind::Button)
        return; // drawn with their own colours
    if (c.fore)
        setForeColour(w, vbColor(*c.fore));
    if (c.flags & design::WindowBack)
        setBackColour(w, systemColour(SystemColour::WindowBackground));
    else if (c.flags & design::WorkspaceBack)
        setBackColour(w, systemColour(SystemColour::ApplicationWorkspace));
    else if (c.back)
        setBackColour(w, vbColor(*c.back));
    else if (c.kind == Kind::CheckBox || c.kind == Kind::Frame || c.kind == Kind::PictureBox)
        setBackColour(w, Beige);
}

} // namespace

// The window flags keep title, system menu, minimise and close, and leave out a maximise button.
FrmLabo::FrmLabo(ModuleState &st, const common::Paths &p, platform::Services sv, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      state(st), paths(p), services(sv), design_(design::mainWindow()),
      layout_(scaling::designLayout(design_)), help_(paths, *services.prompts) {
    setObjectName(design::Window);
    surface_ = new platform::PictureBox(this);
    surface_->setObjectName(QStringLiteral("surface"));
    platform::setBackColour(surface_, Beige);
    setCentralWidget(surface_);
    // Made when first reached: what the three pages hold, down to the last
    // level, but the agenda's month and year: chosen at start, they set what
    // the bookings check.
    pageRow_.assign(design_.size(), false);
    // Marks page rows. A row counts when its parent is frame(0) or frame(1), or frame(2) other
    // than CboAn and CboMois, or when its parent is already marked. Because the parent's mark is
    // read here, a parent must come before its children in the design, or the children are not
    // marked.
    for (size_t i = 0; i < design_.size(); ++i) {
        const QString &name = design_[i].name, &parent = design_[i].parent;
        const int at = design::indexOf(design_, parent);
        const bool agendaPage = parent == QLatin1String("frame(2)") && name != QLatin1String("CboAn") &&
                                name != QLatin1String("CboMois");
        pageRow_[i] = agendaPage || parent == QLatin1String("frame(0)") || parent == QLatin1String("frame(1)") ||
                      (at >= 0 && pageRow_[size_t(at)]);
    }
    // bindMembers needs the built controls and throws if one is missing, so it must follow build.
    build();
    bindMembers();
    // Before any scaling, the design's own sizes.
    grid_ = {185, {1390, 550, 600, 700, 1300}};
    applyLayout();
    applyGrid();
    // The window is sized from the design's twip width and height, converted through twips_.
    resize(twips_.px(design::WindowWidth), twips_.px(design::WindowHeight));
}

FrmLabo::~FrmLabo() = default;

void FrmLabo::build() {
    // The menu bar last: the first one made reads a picture through the
    // image plugins, which a program's start lists meanwhile on another
    // thread. Nothing is placed before the whole design is built.
    std::vector<size_t> order;
    order.reserve(design_.size());
    // Gathers every row that is neither a page row nor a menu bar, in design order, which puts
    // containers before their contents.
    for (size_t i = 0; i < design_.size(); ++i)
        if (design_[i].kind != Kind::MenuBar && !isPageRow(i))
            order.push_back(i);
    for (size_t i = 0; i < design_.size(); ++i)
        if (design_[i].kind == Kind::MenuBar)
            order.push_back(i);
    for (const size_t row : order)
        buildRow(row);
}

void FrmLabo::buildRow(size_t row) {
    const design::Control &c = design_[row];
    // A parent must already be in controls_. Otherwise buildRow throws, so design order decides
    // what can be built.
    QWidget *parent = c.parent == design::Window ? surface_ : controls_.value(c.parent);
    if (!parent)
        throw std::logic_error("control before its container: " + c.name.toStdString());
    QWidget *w = make(c, parent);
    w->setObjectName(c.name);
    if (design::hasFont(c.kind))
        w->setFont(designFont(c.font));
    colour(c, w);
    if (!c.toolTip.isEmpty())
        w->setToolTip(c.toolTip);
    if (c.flags & design::Hand)
        w->setCursor(Qt::PointingHandCursor);
    if (c.flags & design::Disabled)
        w->setEnabled(false);
    if (c.flags & design::Hidden)
        w->setHidden(true);
    else if (parent->isVisible())
        w->show(); // made under a container already shown
    if (c.kind == Kind::MenuBar)
        setMenuBar(static_cast<QMenuBar *>(w));
    // If two rows share a name, the later widget replaces the earlier one in the map.
    controls_.insert(c.name, w);
}

namespace {
template <class T> void bindTo(const QMap<QString, QWidget *> &all, T *&member, const QString &name) {
    // Throws for a missing name and for a widget of another type alike, since qobject_cast yields
    // null for both.
    member = qobject_cast<T *>(all.value(name));
    if (!member)
        throw std::logic_error("no control " + name.toStdString() + " of the expected kind");
}

// Makes the pages' controls when one of the pages is about to show.
class PageShowing : public QObject {
public:
    PageShowing(QObject *parent, std::function<void()> build) : QObject(parent), build_(std::move(build)) {}
    bool eventFilter(QObject *, QEvent *e) override {
        // std::exchange empties build_ before the call, so the build runs once, and a Show during
        // the build does not repeat it. The filter returns false, so the Show event still reaches
        // the frame.
        if (e->type() == QEvent::Show && build_)
            std::exchange(build_, nullptr)();
        return false;
    }

private:
    std::function<void()> build_;
};

} // namespace

void FrmLabo::bindMembers() {
#define BIND(m) bindTo(controls_, m, QStringLiteral(#m))
    BIND(SMXP); BIND(Picture1); BIND(Shp); BIND(Line1); BIND(Line4); BIND(ImgTitre);
    BIND(Shape2); BIND(Label6); BIND(Label7); BIND(LblJour); BIND(LblHist); BIND(LstM);
    BIND(LstL); BIND(LstJour); BIND(LstH); BIND(LblMed); BIND(LblDate); BIND(CmdFoc);
    BIND(Invisible);
    BIND(LblLaboDepart); BIND(Label16); BIND(lblVersion); BIND(Image1); BIND(Shape1);
    BIND(Ts);
#undef BIND
    // The agenda's month and year, made with the window.
#define LABO_PAGE_CONTROL_FIND(Type, Name) pageControls_.Name = qobject_cast<Type *>(controls_.value(QStringLiteral(#Name)));
    // Unlike BIND, this never throws. Page controls not yet built stay null, and only the agenda's
    // month and year exist at this point.
    LABO_PAGE_CONTROLS(LABO_PAGE_CONTROL_FIND)
#undef LABO_PAGE_CONTROL_FIND
    for (int i : {0, 1, 3, 4})
        bindTo(controls_, Img[size_t(i)], QStringLiteral("Img(%1)").arg(i));
    for (int i = 0; i < 3; ++i)
        bindTo(controls_, frame[size_t(i)], QStringLiteral("frame(%1)").arg(i));
    auto *showing = new PageShowing(this, [this] { buildPages(); });
    // One filter is shared by all three frames, so whichever frame shows first builds every page.
    for (platform::Frame *f : frame)
        f->installEventFilter(showing);
}

const FrmLabo::PageControls &FrmLabo::pages() const {
    // Builds on first use, so callers reach page controls through the const accessor without
    // waiting for a frame to show.
    if (!pagesBuilt_)
        const_cast<FrmLabo *>(this)->buildPages();
    return pageControls_;
}

void FrmLabo::buildPages() {
    if (pagesBuilt_)
        return;
    for (size_t i = 0; i < design_.size(); ++i)
        if (isPageRow(i))
            buildRow(i);
    // Made after the controls made with the window, a control would lie over
    // those that follow it in the design: back under the next one.
    for (size_t i = 0; i < design_.size(); ++i) {
        if (!isPageRow(i))
            continue;
        for (size_t j = i + 1; j < design_.size(); ++j)
            if (!isPageRow(j) && design_[j].parent == design_[i].parent) {
                controls_.value(design_[i].name)->stackUnder(controls_.value(design_[j].name));
                break;
            }
    }
    // Every page's control, the agenda's as well: each of the expected kind.
#define LABO_PAGE_CONTROL_BIND(Type, Name) bindTo(controls_, pageControls_.Name, QStringLiteral(#Name));
    LABO_PAGE_CONTROLS(LABO_PAGE_CONTROL_BIND)
#undef LABO_PAGE_CONTROL_BIND
    pagesBuilt_ = true;
    // Where the window's scaling and resizes have put everything else.
    for (size_t i = 0; i < design_.size(); ++i)
        if (isPageRow(i))
            place(i);
    applyGrid();
    Form_Resize();
    // The queue is swapped out empty before it runs. A call whose context tests false is dropped.
    for (const PagesBuiltCall &call : std::exchange(whenPagesBuilt_, {}))
        if (call.context)
            call.f();
}

void FrmLabo::whenPagesBuilt(const QObject *context, std::function<void()> f) const {
    whenPagesBuilt(context, nullptr, std::move(f));
}

void FrmLabo::whenPagesBuilt(const QObject *context, const void *key, std::function<void()> f) const {
    if (pagesBuilt_) {
        f();
        return;
    }
    // With a key, a queued call sharing both key and context has its function replaced, so
    // repeated requests run once with the latest one. A null key always appends a new call.
    if (key)
        for (PagesBuiltCall &call : whenPagesBuilt_)
            if (call.key == key && call.context == context) {
                call.f = std::move(f);
                return;
            }
    whenPagesBuilt_.push_back({context, key, std::move(f)});
}

QWidget *FrmLabo::control(const QString &name) const {
    if (!pagesBuilt_) {
        // Only a page row's name triggers the build. Other names, and names not in the design, are
        // looked up directly, and an unknown name gives null.
        const int row = design::indexOf(design_, name);
        if (row >= 0 && isPageRow(size_t(row)))
            pages();
    }
    return controls_.value(name);
}

void FrmLabo::installMenuBar(QMenuBar *bar) {
    const design::Control &c = design_[size_t(design::indexOf(design_, QStringLiteral("SMXP")))];
    // The new bar keeps the height and font of the current SMXP if there is one, and otherwise
    // takes them from the design row.
    const int height = SMXP ? SMXP->height() : twips_.px(c.place.height);
    bar->setObjectName(c.name);
    bar->setFont(SMXP ? SMXP->font() : platform::vbFont(c.font.family, c.font.size));
    colour(c, bar);
    setMenuBar(bar); // deletes the former one
    // SMXP is repointed at once, because setMenuBar has just deleted the bar it held.
    SMXP = bar;
    controls_.insert(c.name, bar);
    SMXP->setFixedHeight(height);
}

scaling::Screen screenOf(const QWidget *w) {
    // Falls back to the primary screen, and returns a default Screen when there is none. When DPI
    // is unknown, 15 twips per pixel is assumed. At 144 dpi the figure is 1440 / 144 = 10.
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return {};
    const double dpi = s->logicalDotsPerInchX();
    return scaling::Screen::fromPixels(s->size().width(), s->size().height(),
                                       dpi > 0 ? 1440.0 / dpi : 15.0);
}

void FrmLabo::FaitMenu() {
    // menu_ owns the platform menu, and its widget replaces the design's SMXP bar through
    // installMenuBar.
    menu_ = std::make_unique<platform::MenuBar>(this);
    labo::FaitMenu(*menu_, paths.programDir);
    installMenuBar(menu_->widget());
    setMenuBarHeight(270);
    menuCommands.attach(*menu_);
}

void FrmLabo::showWelcomePanel() {
    Ts->hide();
    for (platform::Frame *f : frame)
        f->hide();
}

void FrmLabo::showTabPage(int number) {
    Ts->select(number);
    // The frame shown is the one OngletCourant names, counted from one, so 1 shows frame(0).
    // number only picks the tab.
    frame[size_t(OngletCourant - 1)]->show();
    Ts->show();
}

bool FrmLabo::reopenData(const QString &file) {
    const bool ok = openData(file);
    // Whether or not the open succeeded, the list selection is cleared and the welcome panel
    // shown.
    LstL->setListIndex(-1);
    showWelcomePanel();
    return ok;
}

bool FrmLabo::openData(const QString &filePath) {
    closeData();
    auto opened = common::db::Database::open(filePath);
    // Database::open's result is tested as a boolean before its db is taken over.
    return opened && openData(opened.db);
}

bool FrmLabo::openData(common::db::Database opened) {
    closeData();
    base = std::move(opened);
    using common::db::RecordSource;
    using common::db::Table;
    const std::pair<common::db::DataControl *, Table> controls[] = {
        {&Data1, Table::Labo}, {&Data3, Table::Passage}, {&Data4, Table::Produit}};
    for (auto [control, table] : controls) {
        control->setDatabase(base);
        // The three tables open in order. The first failure closes the data controls and the
        // database and returns false.
        if (!control->open(RecordSource(table))) {
            closeData();
            return false;
        }
    }
    return true;
}

void FrmLabo::closeEvent(QCloseEvent *e) {
    // Qt marks as spontaneous the close the window manager asks for.
    if (Form_QueryUnload && !Form_QueryUnload(e->spontaneous() ? CloseReason::CloseBox : CloseReason::Code)) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void FrmLabo::closeData() {
    // The data controls are closed before the database they were given.
    for (common::db::DataControl *c : {&Data1, &Data3, &Data4})
        c->close();
    base.close();
}

} // namespace labo
