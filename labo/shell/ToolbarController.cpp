/*
 * Drives the toolbar pictures and two menu commands. Pressing, hovering and releasing a picture
 * redraws a shared shape and two lines around it through Relief_Image. A click dispatches on the
 * picture's index to add a doctor, add a laboratory, open the agenda tab or close the window. The
 * pressed state is kept in the window's ImageEnfoncee flag, so each drawing first undoes the shift
 * that an earlier pressed drawing left. Adding a name goes through a prompt, trimming, a check
 * against the names already listed, registration in the database, then the list update.
 */
#include "labo/shell/ToolbarController.h"

#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "labo/core/laboratories/Laboratories.h"
#include "platform/widgets/ListBox.h"
#include "labo/core/doctors/Doctors.h"
#include "labo/core/NameRules.h"
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"
#include "labo/shell/TabPagesController.h"
#include "platform/widgets/TabStrip.h"

#include <QCoreApplication>

namespace labo {

using platform::MsgKind;

void Relief_Image(FrmLabo &w, QWidget *img, platform::Shape *shp, platform::Line *ligneHaut,
                  platform::Line *ligneGauche, bool releve) {
    const platform::Twips &t = w.twips();
    // The pressed look shifts the picture by 30 twips on each axis, converted to pixels at the
    // window's scale.
    const int offset = t.px(30);
    // A pressed drawing left the picture shifted, so it is moved back first; otherwise repeated
    // pressed calls would push it further down and right.
    if (w.state.ImageEnfoncee) {
        img->move(img->pos() - QPoint(offset, offset));
        w.state.ImageEnfoncee = false;
    }
    const QColor dark(128, 128, 0);
    const QColor light = platform::systemColour(platform::SystemColour::WindowBackground);
    // 50 twips outside the picture on every side.
    const double left = t.twips(img->x()) - 50, top = t.twips(img->y()) - 50;
    // Example in twips: a picture at 600,300 sized 480 by 360 gives a frame at 550,250 sized 580
    // by 460.
    const double width = t.twips(img->width()) + 100, height = t.twips(img->height()) + 100;
    shp->setGeometry(t.px(left), t.px(top), t.px(width), t.px(height));
    const QPoint corner(t.px(left), t.px(top));
    // The top line spans the frame's full width from its top-left corner. The left line stops 10
    // twips short of the bottom.
    ligneHaut->setLine(corner, QPoint(t.px(left + width), corner.y()));
    ligneGauche->setLine(corner, QPoint(corner.x(), t.px(top + height - 10)));
    // Raised means a dark outline with light top and left edges; pressed swaps the two colours.
    QColor border = dark, lines = light;
    if (!releve) {
        img->move(img->pos() + QPoint(offset, offset));
        w.state.ImageEnfoncee = true;
        std::swap(border, lines);
    }
    shp->setBorderColour(border);
    ligneHaut->setColour(lines);
    ligneGauche->setColour(lines);
    shp->show();
    ligneHaut->show();
    ligneGauche->show();
    // Raised in this order so the two lines end up above the shape.
    shp->raise();
    ligneHaut->raise();
    ligneGauche->raise();
}

ToolbarController::ToolbarController(FrmLabo &w, TabPagesController &tabPages)
    : QObject(&w), w_(w), tabPages_(tabPages) {
    // Index 2 gets no handlers; these four indices are the ones Img_Click acts on.
    for (int i : {0, 1, 3, 4}) {
        platform::Image *img = w.Img[size_t(i)];
        connect(img, &platform::Image::click, this, [this, i] { Img_Click(i); });
        connect(img, &platform::Image::mouseDown, this, [this, i] { Img_MouseDown(i); });
        connect(img, &platform::Image::mouseMove, this,
                [this, i](Qt::MouseButtons b, QPoint) { Img_MouseMove(i, b); });
        connect(img, &platform::Image::mouseUp, this, [this, i] { Img_MouseUp(i); });
    }
    // The card's link pictures only show the pressed look.
    w.whenPagesBuilt(this, [this] {
        for (platform::Image *img : {w_.Img1(), w_.Img2()}) {
            connect(img, &platform::Image::mouseDown, this, [this, img] { relief(img, false); });
            connect(img, &platform::Image::mouseUp, this, [this, img] {
                relief(img, true);
                // Runs pending events, such as the repaint of the raised frame, without taking new
                // mouse or key input.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        }
    });
    // The menu's commands reach the same actions as pictures 0 and 1.
    w.menuCommands.on(u"keyNM", [this] { Img_Click(0); });
    w.menuCommands.on(u"keyNL", [this] { Img_Click(1); });
}

void ToolbarController::relief(QWidget *img, bool raised) {
    Relief_Image(w_, img, w_.Shp, w_.Line1, w_.Line4, raised);
}

void ToolbarController::Img_MouseDown(int index) { relief(w_.Img[size_t(index)], false); }

void ToolbarController::Img_MouseMove(int index, Qt::MouseButtons buttons) {
    // Any button state other than the left button alone draws the raised look, including plain
    // hovering with no button. Dragging with only the left button held keeps the pressed look.
    if (buttons != Qt::LeftButton)
        relief(w_.Img[size_t(index)], true);
}

void ToolbarController::Img_MouseUp(int index) {
    relief(w_.Img[size_t(index)], true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ToolbarController::Img_Click(int index) {
    switch (index) {
    case 0: newDoctor(); break;
    case 1: newLaboratory(); break;
    case 3: agenda(); break;
    case 4: quit(); break;
    default: break;
    }
}

namespace {

// Registered meanwhile from another workstation: refused, and listed here too.
void nameTaken(platform::Prompts &prompts, platform::ListBox &list, const QString &name) {
    prompts.message(QStringLiteral("Nom déjà présent dans la liste !"), MsgKind::Critical);
    // The name comes from the registration result. It is added only when the list does not already
    // hold it, so repeated refusals don't duplicate it.
    if (!names::alreadyListed(name, list.itemTexts()))
        list.addItem(name);
}

// Why a doctor or a laboratory (`name`) was not registered.
QString notRegistered(const QString &what, const Registration &r, const QString &name) {
    // When visit rights still link this name to another entry (r.other), the message names both.
    // Any other failure appends its own explanation.
    if (r.outcome == Registration::Outcome::RightsLeft)
        return what + QStringLiteral("\nDes droits de visite de ") + name + QStringLiteral(" avec ") + r.other +
               QStringLiteral(" sont encore enregistrés dans la base de données.");
    return what + QLatin1Char('\n') + r.failure.explained();
}

} // namespace

void ToolbarController::newDoctor() {
    w_.showWelcomePanel();
    platform::Prompts &prompts = *w_.services.prompts;
    const auto answer = prompts.input(QStringLiteral("Inscrire le nom du médecin ."),
                                      QStringLiteral("Ajouter un médecin"));
    // Blanks alone count as no answer; blanks around a name are not part of it.
    const QString name = answer ? names::withoutBlanksAround(*answer) : QString();
    // A cancelled prompt and an answer of blanks both end here with no message.
    if (name.isEmpty())
        return;
    const QStringList doctors = w_.LstM->itemTexts();
    // The name is checked against the names already listed before the database is touched. A
    // non-empty refusal is shown, and nothing is registered.
    if (const QString refusal = doctors::nameRefusal(name, doctors); !refusal.isEmpty()) {
        prompts.message(refusal, MsgKind::Critical);
        return;
    }
    const Registration r =
        doctors::add(w_.base, w_.paths.databaseFile(common::files::Medecin), name, w_.LstL->itemTexts());
    // NameTaken is tested before the general failure, so it gets its own message and its own list
    // update.
    if (r.outcome == Registration::Outcome::NameTaken)
        return nameTaken(prompts, *w_.LstM, r.name);
    if (!r) {
        prompts.message(notRegistered(QStringLiteral("Le médecin n'a pas pu être enregistré ; rien n'a été modifié."),
                                      r, name.toUpper()),
                        MsgKind::Critical);
        return;
    }
    // The trimmed, typed form is what was checked and passed to the registration; the list shows
    // it upper-cased. For example, "  dupont " is passed as "dupont" and listed as "DUPONT".
    w_.LstM->addItem(name.toUpper());
}

void ToolbarController::newLaboratory() {
    w_.showWelcomePanel();
    w_.LstL->setListIndex(-1);
    platform::Prompts &prompts = *w_.services.prompts;
    const auto answer = prompts.input(QStringLiteral("Inscrire le nom du laboratoire ."),
                                      QStringLiteral("Ajouter laboratoire"));
    // Unlike a doctor's name, a laboratory's name is upper-cased before the checks, so the refusal
    // test, the registration and the list all see the same text.
    const QString name = answer ? names::withoutBlanksAround(*answer).toUpper() : QString();
    if (name.isEmpty())
        return;
    if (const QString refusal = laboratories::nameRefusal(name, w_.LstL->itemTexts()); !refusal.isEmpty()) {
        prompts.message(refusal, MsgKind::Critical);
        return;
    }
    const Registration r = laboratories::add(w_.base, name, w_.LstM->itemTexts());
    if (r.outcome == Registration::Outcome::NameTaken)
        return nameTaken(prompts, *w_.LstL, r.name);
    if (!r) {
        prompts.message(notRegistered(QStringLiteral("Le laboratoire n'a pas pu être enregistré ; rien n'a été "
                                                     "modifié."),
                                      r, name),
                        MsgKind::Critical);
        return;
    }
    // addItem returns where the name was placed, and that index is the one selected below.
    const int position = w_.LstL->addItem(name);
    w_.Lblp()->setText({});
    w_.LstL->setListIndex(position); // the selection loads the new laboratory's card
}

void ToolbarController::agenda() {
    // Asked here once: the panel is closed before the tab click below.
    if (platform::visible(w_.FramePP()))
        tabPages_.closePresentedProductsPanel();
    if (w_.LstM->listIndex() < 0) {
        w_.services.prompts->message(QStringLiteral("Le planning de quel médecin faut-il afficher ?"),
                                     MsgKind::QuestionOk);
        return;
    }
    if (w_.Ts->count() == 3)
        w_.Ts->removeTab(3);
    w_.Ts->addTab(QStringLiteral("Agenda"));
    w_.AgendaOuvert = true;
    w_.OngletCourant = 3;
    w_.Ts->select(3);
    w_.frame[2]->show();
    w_.Ts->show();
    // The products panel is hidden again after the tab and the frame are shown.
    w_.FramePP()->hide();
    // The keyRVmois item is enabled only when the menu has been built; otherwise nothing changes.
    if (platform::MenuBar *bar = w_.builtMenu())
        bar->setEnabled(menupos::keyRVmois, true);
}

void ToolbarController::quit() {
    w_.SortieDirecte = 0;
    w_.close(); // the closing asks its question and writes what the card holds
}

} // namespace labo
