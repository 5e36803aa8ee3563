// Every control of the platform painted in each state a window puts it in:
// enabled and disabled (the about box disables the whole main window), with
// and without its picture.
#include "common/StudyTable.h"
#include "platform/bound/StudiesView.h"
#include "platform/fake/FakePrompts.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TabStrip.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A transparent 24 by 24 image with an opaque red disc, so greying in the disabled state changes
// visible pixels.
QImage somePicture() {
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(2, 2, 20, 20);
    return img;
}

// One control to paint: its name labels failures, and make builds it as a child of the host and
// returns the widget that is grabbed.
struct Case {
    const char *name;
    // When true, the disabled grab must differ from the enabled one.
    bool picture; // the picture of its own differs once disabled
    std::function<QWidget *(QWidget *host)> make;
};

} // namespace

// Every control is painted enabled, then disabled through its host. Picture cases must change when
// disabled, and every grab must be non-null and keep its size.
TEST(Paint, EveryControlEnabledAndDisabledWithAndWithoutItsPicture) {
    // These outlive the loop because the StudiesView case captures them by reference.
    FakePrompts prompts;
    common::StudyTable studies;
    const std::vector<Case> cases = {
        {"Label", false, [](QWidget *h) { return new Label(h, "l", QStringLiteral("Libellé &A"), {0, 0, 80, 20}); }},
        {"Image", false, [](QWidget *h) { return new Image(h); }},
        {"Image with its picture", true, [](QWidget *h) {
             auto *i = new Image(h);
             i->setPicture(somePicture());
             return i;
         }},
        {"Image stretched", true, [](QWidget *h) {
             auto *i = new Image(h);
             i->setScaledContents(true);
             i->setPicture(somePicture());
             return i;
         }},
        {"Shape", false, [](QWidget *h) {
             auto *s = new Shape(h);
             s->setFillColour(QColor(Qt::yellow));
             return s;
         }},
        {"Line", false, [](QWidget *h) {
             auto *l = new Line(h);
             l->setLine({0, 0}, {60, 20});
             return l;
         }},
        {"CheckBox", false, [](QWidget *h) {
             auto *c = new CheckBox(h);
             c->setText(QStringLiteral("Ne s'est pas présenté"));
             c->setChecked(true);
             return c;
         }},
        {"Frame", false, [](QWidget *h) { return new Frame(h); }},
        {"PictureBox", false, [](QWidget *h) { return new PictureBox(h); }},
        {"PictureBox with its drawing", false, [](QWidget *h) {
             auto *b = new PictureBox(h);
             b->setDrawing(somePicture(), true);
             return b;
         }},
        {"PictureButton", false, [](QWidget *h) {
             auto *b = new PictureButton(h);
             b->setText(QStringLiteral("&Enregistrer"));
             return b;
         }},
        {"PictureButton with its picture", true, [](QWidget *h) {
             auto *b = new PictureButton(h);
             b->setText(QStringLiteral("?"));
             b->setPicture(QPixmap::fromImage(somePicture()));
             return b;
         }},
        {"PictureButton borderless, highlighted", true, [](QWidget *h) {
             auto *b = new PictureButton(h);
             b->setBorderless(true);
             b->setPicture(QPixmap::fromImage(somePicture()));
             b->setFocusHighlight(true);
             return b;
         }},
        {"ListBox", false, [](QWidget *h) {
             auto *l = new ListBox(h);
             l->addItems({QStringLiteral("A"), QStringLiteral("B")});
             l->setListIndex(1);
             return l;
         }},
        {"ComboList simple", false, [](QWidget *h) {
             auto *c = new ComboList(ComboList::Style::Simple, h);
             c->addItems({QStringLiteral("ASPIRINE"), QStringLiteral("DOLIPRANE")});
             c->setListIndex(0);
             return c;
         }},
        {"ComboList drop-down", false, [](QWidget *h) {
             auto *c = new ComboList(ComboList::Style::DropDownList, h);
             c->addItems({QStringLiteral("Janvier"), QStringLiteral("Février")});
             c->setListIndex(1);
             return c;
         }},
        {"TabStrip", false, [](QWidget *h) {
             auto *t = new TabStrip(h);
             t->addTab(QStringLiteral("Laboratoire"));
             t->addTab(QStringLiteral("Visite"));
             t->select(2);
             return t;
         }},
        {"MaskedBox", false, [](QWidget *h) {
             auto *m = new MaskedBox(h);
             m->setMask(QStringLiteral("##h##"));
             m->setText(QStringLiteral("14h30"));
             return m;
         }},
        {"Grid", false, [](QWidget *h) {
             auto *g = new Grid(3, 2, h);
             g->setItem(0, 0, new QTableWidgetItem(QStringLiteral("lundi")));
             g->setItem(1, 1, new QTableWidgetItem(QStringLiteral("un texte bien trop long pour sa case")));
             g->setCurrentCell(1, 1);
             return g;
         }},
        {"ListView", false, [](QWidget *h) {
             auto *l = new ListView(h);
             l->setColumns({{QStringLiteral("Nom"), 1200}, {QStringLiteral("Fin"), 900, Qt::AlignHCenter}});
             l->setColumnLook(0, true, Qt::red);
             l->addLine({QStringLiteral("Étude"), QStringLiteral("01/02/2024")}, 1);
             return l;
         }},
        {"MenuBar with its pictures", false, [](QWidget *h) {
             auto *bar = new MenuBar(h);
             bar->add({}, QStringLiteral("KeyFile"), MenuStyle::Plain, QStringLiteral("&Fichier"));
             bar->add(QStringLiteral("KeyFile"), QStringLiteral("keyA"), MenuStyle::Picture, QStringLiteral("Image"),
                      QIcon(QPixmap::fromImage(somePicture())));
             // The bar's widget is placed in the host and returned, so the menu bar widget is what
             // gets shown and grabbed.
             bar->widget()->setParent(h);
             return bar->widget();
         }},
        {"StudiesView", false, [&](QWidget *h) {
             // The view is built on an inner host widget, and that host is what is returned and
             // grabbed.
             auto *host = new QWidget(h);
             new StudiesView(host, studies, prompts, true);
             return host;
         }},
    };

    // Each case gets a fresh host, so one case's state cannot carry over to the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(260, 200);
        QWidget *control = c.make(&host);
        // A control narrower than 40 pixels is given a 200 by 120 area at 10,10, so the grab has
        // room to show its content.
        if (control->size().width() < 40)
            control->setGeometry(10, 10, 200, 120);
        host.show();
        // The grab waits until the window is exposed, so the grab is taken of a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        const QImage enabled = control->grab().toImage();
        // As the about box leaves it: the whole window disabled.
        host.setEnabled(false);
        const QImage disabled = control->grab().toImage();
        EXPECT_FALSE(enabled.isNull());
        // The disabled grab must keep the enabled grab's size.
        EXPECT_EQ(disabled.size(), enabled.size());
        // Only picture cases must look different. For the others, the test checks only that both
        // grabs exist at the same size.
        if (c.picture) {
            EXPECT_NE(disabled, enabled) << "the picture greyed";
        }
    }
}
