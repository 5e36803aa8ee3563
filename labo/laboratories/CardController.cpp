/*
 * Ties the laboratory card's widgets to columns of Data1 and Data3, and handles the card's
 * commands and the input aids of its boxes. Binding, the password action and the command
 * connections all wait until the main window has built its tab pages. Commands either prompt for a
 * value and write it into a bound field, which is stored when its data control leaves the row, or
 * save the photo path at once through an edit and update of Data1. One event filter serves five
 * boxes, using the watched object to pick the behaviour. The filter and showPhoto keep their state
 * in enteringTelephone_ and unavailableSaid_.
 */
#include "labo/laboratories/CardController.h"

#include "platform/bound/BoundWidgets.h"
#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "labo/core/laboratories/Laboratories.h"
#include "labo/core/DbFailure.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace labo {

using platform::MsgKind;

namespace {

// The eye of the password button, crossed out while the password shows.
QIcon eye(bool crossed) {
    // Draws on a transparent 16×16 pixmap: an almond outline made of two quadratic curves meeting
    // at (1.5, 8) and (14.5, 8), a filled pupil of radius 2.3 at the centre and, when crossed, a
    // dark red diagonal from the lower left to the upper right.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(64, 64, 64), 1.4));
    QPainterPath contour;
    contour.moveTo(1.5, 8);
    contour.quadTo(8, 1.5, 14.5, 8);
    contour.quadTo(8, 14.5, 1.5, 8);
    g.drawPath(contour);
    g.setBrush(QColor(64, 64, 64));
    g.drawEllipse(QPointF(8, 8), 2.3, 2.3);
    if (crossed) {
        g.setPen(QPen(QColor(128, 0, 0), 1.8));
        g.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return QIcon(p);
}

// True only for a key press of Return or of the keypad's Enter. Key releases and every other event
// give false.
bool isEnter(QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Lets the box handle the event first, as its own handler would before ours.
void handleFirst(QObject *box, QEvent *e) { box->event(e); }

} // namespace

// Each field is bound to a named column: the first thirteen on Data1, the last three (Passage,
// Abs, Etude_encours) on Data3.
CardController::Fields::Fields(common::db::DataControl &Data1, common::db::DataControl &Data3)
    : Labo(Data1, "Labo"), Nom(Data1, "Nom"), Tel(Data1, "Tel"), TelP(Data1, "TelP"),
      CommuneVM(Data1, "CommuneVM"), Adresse(Data1, "Adresse"), Laboratoire(Data1, "Laboratoire"),
      Url(Data1, "Url"), Email(Data1, "Email"), Mdp(Data1, "Mdp"), Budget(Data1, "Budget"),
      Enfant(Data1, "Enfant"), Marie(Data1, "Marie"), Passage(Data3, "Passage"), Abs(Data3, "Abs"),
      Etude_encours(Data3, "Etude_encours") {}

// row_ watches the Labo column of Data1 only to learn that Data1 has moved to another row. Its
// listener is set in bindFields.
CardController::CardController(FrmLabo &w)
    : QObject(&w), w_(w), fields_(std::make_unique<Fields>(w.Data1, w.Data3)),
      row_(w.Data1, "Labo") {
    // The widget accessors used below reach controls of the tab pages, so binding and connecting
    // run from this callback once the pages exist. bindFields comes first because it creates
    // showPassword_.
    w.whenPagesBuilt(this, [this] {
        bindFields();
        connectCommands();
    });
    // What the card could not write is said, whatever left its row.
    reportWriteBacks(w.Data1, w.services.prompts);
    reportWriteBacks(w.Data3, w.services.prompts);
}

CardController::~CardController() = default;

// Looks only among the window's direct children. The assertion expects exactly one card controller
// to have been created for this window.
CardController &cardOf(FrmLabo &w) {
    auto *c = w.findChild<CardController *>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(c);
    return *c;
}

void CardController::bindFields() {
    Fields &c = *fields_;
    platform::bind(c.Labo, w_.LblLabo());
    platform::bind(c.Nom, w_.Text1());
    platform::bind(c.Tel, w_.MEB1());
    platform::bind(c.TelP, w_.MEB2());
    platform::bind(c.CommuneVM, w_.TxtCommune());
    platform::bind(c.Adresse, w_.Text4());
    platform::bind(c.Laboratoire, w_.Text5());
    platform::bind(c.Url, w_.TxtUrl());
    platform::bind(c.Email, w_.TxtEm());
    platform::bind(c.Mdp, w_.Text7());
    platform::bind(c.Budget, w_.LblBudget());
    platform::bind(c.Enfant, w_.ChkE());
    platform::bind(c.Marie, w_.ChkM());
    platform::bind(c.Passage, w_.LblNb());
    platform::bind(c.Abs, w_.ChkAbs());
    platform::bind(c.Etude_encours, w_.ChkEtude());

    // The password shows only on demand, and hides again with the next laboratory.
    showPassword_ = w_.Text7()->addAction(eye(false), QLineEdit::TrailingPosition);
    showPassword_->setObjectName(QStringLiteral("montreMotDePasse"));
    showPassword_->setCheckable(true);
    connect(showPassword_, &QAction::toggled, this, [this](bool shown) { maskPassword(!shown); });
    // The box starts masked whatever the action's state, because no toggle has happened yet.
    maskPassword(true);
    // Whenever Data1 shows another row, the action is unchecked. If it was checked, the toggled
    // signal then masks the password again. If it was already unchecked, nothing is emitted and
    // the box is already masked.
    row_.setListener([this] { showPassword_->setChecked(false); });
}

// Masked gives Password echo, the plain eye icon and a tooltip offering to show. Unmasked gives
// Normal echo, the crossed eye and a tooltip offering to hide.
void CardController::maskPassword(bool masked) {
    w_.Text7()->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    showPassword_->setIcon(eye(!masked));
    showPassword_->setToolTip(masked ? QStringLiteral("Afficher le mot de passe")
                                  : QStringLiteral("Masquer le mot de passe"));
}

// A click on Label5 runs the same handler as the CmdNb button. The filter installed on the five
// boxes is eventFilter below, which tells them apart by the watched object.
void CardController::connectCommands() {
    connect(w_.CmdNb(), &QAbstractButton::clicked, this, [this] { CmdNb_Click(); });
    connect(w_.Label5(), &platform::Label::click, this, [this] { CmdNb_Click(); });
    connect(w_.LblBudget(), &platform::Label::click, this, [this] { LblBudget_Click(); });
    connect(w_.ImgVM(), &platform::Image::click, this, [this] { ImgVM_Click(); });
    connect(w_.Img1(), &platform::Image::click, this, [this] { Img1_Click(); });
    connect(w_.Img2(), &platform::Image::click, this, [this] { Img2_Click(); });
    for (QObject *box : {static_cast<QObject *>(w_.Text1()), static_cast<QObject *>(w_.TxtUrl()),
                         static_cast<QObject *>(w_.TxtEm()), static_cast<QObject *>(w_.MEB1()),
                         static_cast<QObject *>(w_.MEB2())})
        box->installEventFilter(this);
}

// The name is the text of the bound Labo field, used in the prompts' titles and messages.
QString CardController::laboratory() const { return fields_->Labo.text(); }

void CardController::colourVisits() { labo::colourVisits(w_); }

// Derives one colour from the number that LblNb shows and gives it to both the caption and the
// number, so the two always match.
void colourVisits(FrmLabo &w) {
    const QColor c = laboratories::visitsColour(w.LblNb()->text());
    platform::setForeColour(w.Label5(), c);
    platform::setForeColour(w.LblNb(), c);
}

void CardController::CmdNb_Click() {
    // Typed without a row behind the card (no doctor selected since one was
    // deleted), the number would show and never be stored.
    if (!fields_->Passage.hasRow()) {
        w_.services.prompts->message(QStringLiteral("Sélectionnez d'abord un médecin : le nombre de visites "
                                                    "autorisées est celui du laboratoire avec ce médecin."),
                                     MsgKind::Information);
        return;
    }
    // The prompt is titled with the laboratory and prefilled with the current number. Cancelling
    // gives nullopt and changes nothing.
    const std::optional<QString> answer = w_.services.prompts->input(
        QStringLiteral("Nombre de passages annuels autorisés ?"), laboratory(), w_.LblNb()->text());
    if (!answer)
        return;
    // The text goes into the Passage field of Data3 and is stored when Data3 leaves the row. The
    // colour is redone because it follows the text.
    fields_->Passage.setText(*answer);
    colourVisits();
}

// The prompt has no title and is prefilled with the shown budget. Any answer, even an empty one,
// replaces the budget; only a cancel leaves it.
void CardController::LblBudget_Click() {
    const std::optional<QString> answer = w_.services.prompts->input(
        QStringLiteral("Budget disponible"), {}, w_.LblBudget()->text());
    if (answer)
        fields_->Budget.setText(*answer);
}

// The three steps are chained with &&, so the first failure stops the rest. On any failure the
// pending edit is cancelled so Data1 is not left in edit mode. The result is true only when edit,
// setValue and update all succeed.
bool CardController::savePhoto(const QString &path) {
    common::db::DataControl &d = w_.Data1;
    if (d.edit() && d.setValue("Photo", path) && d.update())
        return true;
    d.cancelUpdate();
    return false;
}

// Without a current row there is no row to hold a path, so the command does nothing.
void CardController::ImgVM_Click() {
    if (!w_.Data1.hasCurrent())
        return;
    platform::Prompts &p = *w_.services.prompts;
    const std::optional<QString> chosen =
        p.openFile(QStringLiteral("Choisir le fichier image"), laboratories::photoFilter(),
                   w_.paths.databaseFile(common::files::Photos));
    // A cancelled chooser is announced, then value_or stores an empty path. Cancelling therefore
    // erases the photo path saved in the row.
    if (!chosen)
        p.message(QStringLiteral("Pas de photo pour ") + laboratory(), MsgKind::Plain);
    // After a save, even an empty one, the picture is redrawn from the row. A failure is reported
    // with what Data1 says about it.
    if (savePhoto(chosen.value_or(QString())))
        showPhoto();
    else
        p.message(failureMessage(QStringLiteral("La photo de ") + laboratory() +
                                     QStringLiteral(" n'a pas pu être enregistrée."),
                                 DbFailure::of(w_.Data1)),
                  MsgKind::Critical);
}

// The pixmap is set before the outcome is examined, so a path that gives no image clears the
// previous laboratory's picture.
void CardController::showPhoto() {
    QImage image;
    const QString path = w_.Data1.text("Photo");
    const laboratories::Photo outcome = laboratories::readPhoto(path, &image);
    w_.ImgVM()->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // NoPath and Shown say nothing. Wrong erases the path so its message comes only once.
    // Unavailable keeps the path and speaks once per path for the lifetime of this controller.
    switch (outcome) {
    case laboratories::Photo::NoPath:
    case laboratories::Photo::Shown:
        return;
    case laboratories::Photo::Wrong:
        savePhoto(QString()); // said once: the next time there is no path
        break;
    case laboratories::Photo::Unavailable:
        // Kept for when it can be read again; said once while the program runs.
        if (unavailableSaid_.contains(path))
            return;
        unavailableSaid_.insert(path);
        break;
    }
    // The same message serves a wrong path and a first unavailable one.
    w_.services.prompts->message(
        QStringLiteral("Le chemin du fichier 'Photo' est incorrect, pensez à le modifier."),
        MsgKind::Information);
}

// The URL is built from the box text by laboratories::webAddress. When that gives nullopt, nothing
// is asked or opened.
void CardController::Img1_Click() {
    platform::Prompts &p = *w_.services.prompts;
    const QString text = w_.TxtUrl()->text();
    const std::optional<QUrl> url = laboratories::webAddress(text);
    if (!url) {
        p.message(QStringLiteral("L'adresse indiquée n'est pas une URL !"), MsgKind::Critical);
        return;
    }
    // openUrl runs only after a yes, thanks to &&, and the message appears only when the launcher
    // reports failure.
    if (p.question(QStringLiteral("Etes vous prêt à vous connecter à ") + text + QStringLiteral(" ?"),
                   {}, false, MsgKind::Plain) &&
        !w_.services.launcher->openUrl(*url))
        p.message(QStringLiteral("L'adresse %1 n'a pas pu être ouverte : aucun navigateur n'a répondu.").arg(text),
                  MsgKind::Exclamation);
}

// An empty or blank box is checked before validity, so each case gets its own message.
void CardController::Img2_Click() {
    platform::Prompts &p = *w_.services.prompts;
    const QString text = w_.TxtEm()->text();
    if (text.trimmed().isEmpty()) {
        p.message(QStringLiteral("Aucune adresse n'est inscrite !"), MsgKind::Critical);
        return;
    }
    const std::optional<QUrl> url = laboratories::mailAddress(text);
    if (!url) {
        p.message(QStringLiteral("L'adresse électronique indiquée n'est pas valide !"),
                  MsgKind::Critical);
        return;
    }
    // The address as it is opened: the blanks of the input aid are not part of it.
    const QString address = text.trimmed();
    if (p.question(QStringLiteral("Etes vous prêt à adresser un courrier à ") + address + QStringLiteral(" ?"), {},
                   false, MsgKind::Plain) &&
        !w_.services.launcher->openUrl(*url))
        p.message(QStringLiteral("Le courrier à %1 n'a pas pu être préparé : aucun programme de messagerie n'a "
                                 "répondu.")
                      .arg(address),
                  MsgKind::Exclamation);
}

// Returning true stops the event from reaching the box. Where the box has already had the event
// through handleFirst, true keeps it from being handled twice.
bool CardController::eventFilter(QObject *watched, QEvent *e) {
    const QEvent::Type type = e->type();
    // In the name box, Enter is swallowed and every other event goes through untouched.
    if (watched == w_.Text1())
        return isEnter(e); // a name on one line, and no beep

    if (watched == w_.TxtUrl() || watched == w_.TxtEm()) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The web box is prefilled with UrlPrefix and the mail box with MailBlanks.
        const QString prefill = watched == w_.TxtUrl() ? laboratories::UrlPrefix : laboratories::MailBlanks;
        // On a press in an empty box, the box first takes the press (focus, caret), then gets the
        // prefill with the caret at its end. The press is then consumed.
        if (type == QEvent::MouseButtonPress && box->text().isEmpty()) {
            handleFirst(box, e);
            box->setText(prefill);
            box->setCursorPosition(int(prefill.size()));
            return true;
        }
        // An aid left untouched is not stored.
        if (type == QEvent::FocusOut && !box->text().isEmpty() &&
            (watched == w_.TxtUrl() ? box->text() == prefill : box->text().trimmed().isEmpty()))
            box->clear();
        return false;
    }

    if (watched == w_.MEB1() || watched == w_.MEB2()) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The caret cannot rest on a fixed blank of the mask: coming from the
        // left, it lands on the next place to type, where typing goes on.
        const auto placeCaret = [box] {
            box->deselect();
            box->setCursorPosition(0);
            box->setCursorPosition(
                laboratories::telephoneCaret(static_cast<platform::MaskedBox *>(box)->text()));
        };
        // The box handles its focus-in first, so the caret placement that follows is not undone by
        // the box's own focus handling.
        if (type == QEvent::FocusIn) {
            handleFirst(box, e);
            placeCaret();
            // A click gives the focus before its press moves the caret: the press follows.
            enteringTelephone_ =
                static_cast<QFocusEvent *>(e)->reason() == Qt::MouseFocusReason ? box : nullptr;
            return true;
        }
        // Only the first press after a mouse-given focus is handled here. The box moves the caret
        // where the click fell, then the caret is placed again. Later presses position the caret
        // freely.
        if (type == QEvent::MouseButtonPress && enteringTelephone_ == box) {
            enteringTelephone_ = nullptr;
            handleFirst(box, e);
            placeCaret();
            return true;
        }
        // Losing the focus forgets a press still expected, so a later press is not mistaken for
        // the one that gave the focus.
        if (type == QEvent::FocusOut)
            enteringTelephone_ = nullptr;
        return false;
    }
    // Objects other than the five boxes go to the base class.
    return QObject::eventFilter(watched, e);
}

} // namespace labo
