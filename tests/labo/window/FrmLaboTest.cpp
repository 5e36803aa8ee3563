// The main window built from its design, without a database: opening state,
// scaling to a screen, the tab pages, the background.
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/fake/FakeServices.h"
#include "labo/window/FrmLabo.h"
#include "labo/window/Pictures.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TabStrip.h"
#include "tests/support/TestDirs.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace labo;
using platform::visible;

namespace {

struct Window : ::testing::Test {
    TestDirs dirs;
    platform::FakeServices fake;
    ModuleState state;
    std::unique_ptr<FrmLabo> w;

    void SetUp() override {
        w = std::make_unique<FrmLabo>(state, dirs.paths, fake.services());
    }
    void scaleTo(int width, int height) {
        w->scaleToScreen(scaling::Screen::fromPixels(width, height));
        w->placeTabPages();
    }
    void showIt() {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
};

} // namespace

TEST_F(Window, EveryControlOfTheDesignIsBuiltUnderItsName) {
    for (const design::Control &c : design::mainWindow()) {
        QWidget *ctl = w->control(c.name);
        ASSERT_NE(ctl, nullptr) << c.name.toStdString();
        EXPECT_EQ(ctl->objectName(), c.name);
    }
    EXPECT_EQ(w->Img[2], nullptr);
    EXPECT_EQ(w->menuBar(), w->SMXP);
    EXPECT_EQ(w->LblLaboDepart->text(), "Aucun  laboratoire n'est enregistré");
    EXPECT_EQ(w->CmdPp()->text(), "Produits présentés le jour\ndu rendez vous");
    ASSERT_EQ(w->Ts->count(), 2);
    EXPECT_EQ(w->Ts->caption(1), "Laboratoire");
    EXPECT_EQ(w->Ts->caption(2), "Visite / Produits présentés");
    EXPECT_EQ(w->FG()->rowCount(), 31);
    EXPECT_EQ(w->FG()->columnCount(), 5);
    EXPECT_EQ(w->Img1()->toolTip(), "Lancer la connexion");
    EXPECT_EQ(w->OngletCourant, 1);
    EXPECT_EQ(w->SortieDirecte, 0);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(Window, OpeningState) {
    for (QWidget *c : std::initializer_list<QWidget *>{
             w->LblLaboDepart, w->Image1, w->Label16, w->lblVersion, w->LstM, w->LstL, w->LstJour,
             w->LstH, w->Picture1, w->Img[0], w->Img[4], w->CmdFoc})
        EXPECT_TRUE(visible(c)) << c->objectName().toStdString();
    for (QWidget *c : std::initializer_list<QWidget *>{
             w->Ts, w->frame[0], w->frame[1], w->frame[2], w->PctRV(), w->FramePP(), w->LblJour,
             w->LblHist, w->LstS(), w->Invisible, w->Shp})
        EXPECT_FALSE(visible(c)) << c->objectName().toStdString();
    for (QWidget *c : std::initializer_list<QWidget *>{w->LstL, w->LstJour, w->LstH, w->LblCom(),
                                                       w->TxtCom()})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->LstM->isEnabled());
    EXPECT_TRUE(w->LstM->sorted());
    EXPECT_TRUE(w->LstL->sorted());
    EXPECT_FALSE(w->LstH->sorted());

    // The pages lie in front of the strip, page 3 in front.
    const QObjectList &order = w->surface()->children();
    EXPECT_LT(order.indexOf(w->Ts), order.indexOf(w->frame[0]));
    EXPECT_LT(order.indexOf(w->frame[0]), order.indexOf(w->frame[1]));
    EXPECT_LT(order.indexOf(w->frame[1]), order.indexOf(w->frame[2]));
}

// The laboratory's pages are made when first reached, after the window was
// scaled: each of their controls where, and as, it would have been made
// with the window, and shown with its page.
TEST_F(Window, PagesMadeLateMatchPagesMadeWithTheWindow) {
    FrmLabo early(state, dirs.paths, fake.services());
    ASSERT_NE(early.Text1(), nullptr); // made at once
    const auto scale = [this](FrmLabo &f) {
        f.scaleToScreen(scaling::Screen::fromPixels(1920, 1080));
        f.placeTabPages();
    };
    scale(early);
    scale(*w);
    EXPECT_FALSE(w->pagesBuilt());
    for (FrmLabo *f : {&early, w.get()}) {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    w->frame[0]->show();
    ASSERT_TRUE(w->pagesBuilt());
    EXPECT_TRUE(w->Text1()->isVisible());
    EXPECT_FALSE(w->FramePP()->isVisible()) << "page 2 stays hidden";
    for (const design::Control &c : design::mainWindow()) {
        const QWidget *made = w->control(c.name), *expected = early.control(c.name);
        ASSERT_NE(made, nullptr) << c.name.toStdString();
        EXPECT_EQ(made->geometry(), expected->geometry()) << c.name.toStdString();
        EXPECT_EQ(made->font(), expected->font()) << c.name.toStdString();
        EXPECT_EQ(made->palette(), expected->palette()) << c.name.toStdString();
        if (c.name != QLatin1String("frame(0)")) {
            EXPECT_EQ(made->isHidden(), expected->isHidden()) << c.name.toStdString();
        }
    }
    // Inside a container, one over another in the design's order, the last
    // on top, though some were made with the window and some later.
    QMap<QString, QStringList> designed;
    for (const design::Control &c : design::mainWindow())
        if (c.parent != design::Window)
            designed[c.parent] << c.name;
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        QStringList stacked;
        for (const QObject *o : w->control(it.key())->children())
            if (it.value().contains(o->objectName()))
                stacked << o->objectName();
        EXPECT_EQ(stacked.join(u' ').toStdString(), it.value().join(u' ').toStdString()) << it.key().toStdString();
    }
}

// What waits for the pages runs when they are made, in the order given,
// unless what it belongs to is gone by then.
TEST_F(Window, WhatWaitsForThePagesRunsInOrderUnlessItsOwnerIsGone) {
    QStringList ran;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    w->whenPagesBuilt(&kept, [&] { ran << "first"; });
    w->whenPagesBuilt(gone.get(), [&] { ran << "gone"; });
    w->whenPagesBuilt(&kept, [&] { ran << "second"; });
    gone.reset();
    EXPECT_TRUE(ran.isEmpty());
    w->LstP(); // reached: made
    EXPECT_EQ(ran, QStringList({"first", "second"}));
    w->whenPagesBuilt(&kept, [&] { ran << "at once"; });
    EXPECT_EQ(ran.last(), "at once");
}

TEST_F(Window, ScaledToAScreen) {
    scaleTo(1920, 1080); // RapportX 3, RapportY 2.25
    EXPECT_EQ(state.RapportX, 3.0f);
    EXPECT_EQ(state.RapportY, 2.25f);
    const int menu = w->SMXP->height();
    EXPECT_EQ(menu, 56); // 375 twips x 2.25
    // 750 twips x 2.25 is 112.5 pixels: to the even one.
    EXPECT_EQ(w->LstM->geometry(), QRect(24, 273 - menu, 483, 112));
    EXPECT_EQ(w->LstM->font().pointSizeF(), 11);
    EXPECT_EQ(w->CboMois()->font().pointSizeF(), 8);
    EXPECT_EQ(w->FG()->rowHeight(30), 19);    // 292 twips
    EXPECT_EQ(w->FG()->columnWidth(0), 278); // 4170 twips
    EXPECT_EQ(w->FG()->colAlignment(2), Qt::AlignCenter);
    EXPECT_EQ(w->size(), QSize(1719, 1026));

    // The pages over the strip's client area, hidden; the panel inside page 2.
    const QRect client = w->Ts->clientRect();
    for (platform::Frame *f : w->frame) {
        EXPECT_FALSE(visible(f));
        EXPECT_NEAR(f->x(), client.x() - 1, 1);
        EXPECT_EQ(f->y(), client.y());
        EXPECT_NEAR(f->width(), client.width() + 3, 1);
    }
    EXPECT_EQ(w->FramePP()->parentWidget(), w->frame[1]);
    EXPECT_EQ(w->FramePP()->geometry(), QRect(-36, 75, 651, 726));
    EXPECT_EQ(w->OngletCourant, 1);
}

// A laboratory's name too long for the labels that show it: each keeps to
// one line inside its page, cut short with "…" when it must, the whole name
// then in its tooltip, at the design's screen sizes and on a laptop's.
TEST_F(Window, ALongLaboratoryNameKeepsToItsLabels) {
    const QString name = QStringLiteral("LABORATOIRES PHARMACEUTIQUES REUNIS DU GRAND OUEST ET DES ILES");
    for (const QSize screen : {QSize(1280, 1024), QSize(1920, 1080), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        SetUp();
        scaleTo(screen.width(), screen.height());
        w->resize(screen.width(), screen.height() - 60);
        const std::pair<platform::Label *, QString> labels[] = {
            {w->LblLabo(), name},
            {w->LblLaboratoire(), QStringLiteral("Notes pour ") + name},
            {w->Lblp(), name},
            {w->LblPrLa(), QStringLiteral("Produits de ") + name},
            {w->LblLaPro(), name},
        };
        for (const auto &[label, text] : labels)
            label->setText(text);
        for (int page : {0, 1}) {
            w->frame[size_t(page)]->show();
            showIt();
            for (const auto &[label, text] : labels) {
                if (!label->isVisible())
                    continue;
                SCOPED_TRACE(label->objectName().toStdString());
                const QString shown = label->shownText();
                EXPECT_FALSE(shown.contains(u'\n')) << shown.toStdString();
                // Within the label and the part of it its page shows.
                const QRect onPage = label->geometry() & label->parentWidget()->rect();
                EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), onPage.width());
                if (shown != text) {
                    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                    EXPECT_EQ(label->toolTip(), text);
                }
            }
            w->frame[size_t(page)]->hide();
        }
    }
}

TEST_F(Window, TheBuiltMenuBarTakesTheDesignedOnesPlace) {
    scaleTo(1920, 1080);
    platform::MenuBar bar;
    bar.add({}, "KeyFile", platform::MenuStyle::Plain, "&Fichier");
    w->installMenuBar(bar.widget());
    EXPECT_EQ(w->menuBar(), bar.widget());
    EXPECT_EQ(w->SMXP, bar.widget());
    EXPECT_EQ(w->control("SMXP"), bar.widget());
    EXPECT_EQ(w->SMXP->height(), 56) << "the height the scaling gave";
    w->setMenuBarHeight(600);
    EXPECT_EQ(w->SMXP->height(), 40);
    EXPECT_EQ(w->LstM->y(), 273 - 40) << "the window's controls stay where the design puts them";
}

// The pictures are drawn when the program is built and only loaded here: a
// picture missing from the program, or cut short, would leave its control
// blank.
TEST(Pictures, EveryPictureIsBuiltIntoTheProgram) {
    using design::Picture;
    const struct {
        Picture which;
        QSize size;
        bool transparentCorners;
    } cases[] = {
        {Picture::Title, {600, 120}, false},       {Picture::Welcome, {1011, 315}, false},
        {Picture::Web, {180, 45}, true},           {Picture::Mail, {180, 45}, true},
        {Picture::Help, {64, 64}, true},           {Picture::NewDoctor, {64, 64}, true},
        {Picture::NewLaboratory, {64, 64}, true},  {Picture::Agenda, {64, 64}, true},
        {Picture::Quit, {64, 64}, true},
    };
    for (const auto &c : cases) {
        const QImage image = picture(c.which);
        EXPECT_EQ(image.size(), c.size) << int(c.which);
        if (image.isNull())
            continue;
        EXPECT_EQ(image.pixelColor(0, 0).alpha() == 0, c.transparentCorners) << int(c.which);
        // Something is drawn in the middle.
        EXPECT_GT(image.pixelColor(c.size.width() / 2, c.size.height() / 2).alpha(), 0) << int(c.which);
    }
    EXPECT_TRUE(picture(Picture::None).isNull());
}

TEST_F(Window, ResizeSetsFixedSizesAndTheBackground) {
    state.InterfaceColoree = 1;
    scaleTo(1280, 1024);
    showIt();
    w->Form_Resize();
    EXPECT_FALSE(w->surface()->drawing().isNull());
    // Dark green at the left edge, pale yellow at the right, top to bottom.
    const QImage shown = w->surface()->grab().toImage();
    for (int y : {5, shown.height() / 2, shown.height() - 2}) {
        EXPECT_EQ(shown.pixelColor(0, y), QColor(0, 45, 25)) << y;
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, y), QColor(255, 255, 200)) << y;
    }
    EXPECT_EQ(w->Label6->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w->Img[3]->size(), QSize(40, 40)); // 599.5 twips
    EXPECT_EQ(w->Text1()->height(), 19);          // 285 twips, whatever the screen
    EXPECT_GE(w->LblLabo()->height(), w->LblLabo()->fontMetrics().height())
        << "the card title shows its whole name";

    state.InterfaceColoree = 0;
    w->Form_Resize();
    EXPECT_TRUE(w->surface()->drawing().isNull());
    for (auto *l : {w->Label6, w->Label7, w->LblJour, w->LblHist})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(Window, ProceduresNobodyRegisteredAreLoud) {
    testing::internal::CaptureStderr();
    EXPECT_NONFATAL_FAILURE(w->Affiche_Agenda(), "procedure Affiche_Agenda called, but nobody registered it");
    EXPECT_NONFATAL_FAILURE(w->Labo_Par_Produit(QStringLiteral("DOLIPRANE")),
                            "procedure Labo_Par_Produit called, but nobody registered it");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("procedure Affiche_Agenda called, but nobody registered it\n"), std::string::npos) << err;

    bool ran = false;
    w->procedures.Affiche_Agenda.on([&] { ran = true; });
    w->Affiche_Agenda();
    EXPECT_TRUE(ran);
}
