/*
 * Runs appointment booking, the appointment lists and the missed-appointment box of the main
 * window. Three window procedures are routed here. The day and history lists are wired at once,
 * and the page's buttons once the pages are built. A booking goes from CmdRV_Click (checks, then
 * the PctRV panel opens) to CmdE_Click (validation, refusal rules, optional hour, confirmation) to
 * writeBooking, whose refresh redraws the dates, the agenda and the lists. Listed records what the
 * day and history lists last showed, so a booking made here adds one line instead of reading them
 * again. readLists_ holds lists from takeReadLists for a single use. ClicAbs is set by a mouse
 * press on ChkAbs and tells real clicks apart from the program's changes.
 */
#include "labo/agenda/AppointmentsController.h"

#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "common/Dates.h"
#include "labo/agenda/FrmHeure.h"
#include "labo/window/FrmLabo.h"
#include "labo/core/laboratories/Laboratories.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "labo/laboratories/PassageDisplay.h"
#include "platform/widgets/PictureButton.h"
#include "labo/core/appointments/Appointments.h"
#include "labo/core/CurrentPassage.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace labo {

using platform::MsgKind;

AppointmentsController::AppointmentsController(FrmLabo &w) : QObject(&w), w_(w) {
    w.procedures.Affiche_Dates_RV.on([this] { Affiche_Dates_RV(); });
    w.procedures.Affiche_RV_Jour_et_Historique.on([this] { Affiche_RV_Jour_et_Historique(); });
    w.procedures.CompteRV_annuel.on([this] { CompteRV_annuel(); });

    connect(w.LstH, &platform::ListBox::click, this, [this] { LstH_Click(); });
    connect(w.LstJour, &platform::ListBox::click, this, [this] { LstJour_Click(); });
    // These widgets belong to the pages, which may not exist yet at construction.
    w.whenPagesBuilt(this, [this] {
        connect(w_.CmdRV(), &QAbstractButton::clicked, this, [this] { CmdRV_Click(); });
        connect(w_.CmdE(), &QAbstractButton::clicked, this, [this] { CmdE_Click(); });
        connect(w_.CmdExitRV(), &QAbstractButton::clicked, this, [this] { CmdExitRV_Click(); });
        connect(w_.CmdRVJour(), &QAbstractButton::clicked, this, [this] { CmdRVJour_Click(); });
        connect(w_.LstRV(), &platform::ListBox::dblClick, this, [this] { LstRV_DblClick(); });
        connect(w_.ChkAbs(), &QCheckBox::toggled, this, [this] { ChkAbs_Click(); });
        // Only the mouse may start the missed-appointment command: the
        // keyboard would toggle the box without its question.
        w_.ChkAbs()->setFocusPolicy(Qt::NoFocus);
        // The filter sets ClicAbs on a press, and ChkAbs_Click acts only when ClicAbs is set.
        w_.ChkAbs()->installEventFilter(this);
    });
}

appointments::Pair AppointmentsController::selectedPair() const { return {w_.LstM->text(), w_.LstL->text()}; }

void AppointmentsController::report(const QString &what, const DbFailure &failure) {
    w_.services.prompts->message(failureMessage(what, failure), MsgKind::Critical);
}

// The day and history lists come last because they consume the added_ booking that writeBooking
// leaves.
void AppointmentsController::refresh() {
    w_.Affiche_Dates_RV();
    w_.Affiche_Agenda();
    w_.Affiche_RV_Jour_et_Historique();
}

// ---- The booking panel ----------------------------------------------------

void AppointmentsController::setDateMask() {
    w_.MEB()->setMask(QStringLiteral("##/##/#####"));
    // The month and year masks are kept on the window, where the agenda's applyDateMask reuses
    // them.
    w_.MoisMasque = appointments::monthMask(w_.CboMois()->listIndex());
    w_.AnMasque = appointments::yearMask(w_.CboAn()->text());
    w_.MEB()->setMask(appointments::dateMask(w_.MoisMasque, w_.AnMasque));
    w_.MEB()->update();
}

void AppointmentsController::CmdRV_Click() {
    auto &prompts = *w_.services.prompts;
    // The refusal below reads the pair's rights: never an allowance unread.
    const appointments::Pair p = selectedPair();
    // Passage data is loaded only when both lists have a selection and Data3 does not already hold
    // this pair. A failed load ends the command here.
    if (w_.LstM->listIndex() >= 0 && w_.LstL->listIndex() >= 0 && !passage::holds(w_.Data3, p.laboratory, p.doctor) &&
        !passage::loadPair(w_, p.laboratory, p.doctor)) {
        w_.CmdFoc->setFocus();
        return;
    }
    // LblNb reading exactly 0 refuses the laboratory before any other check.
    if (w_.LblNb()->text() == QLatin1String("0")) {
        prompts.message(w_.LstL->text() + QStringLiteral(" est interdit de passage avec ") +
                            w_.LstM->text(),
                        MsgKind::Critical, QStringLiteral("Laboratoire refusé"));
        w_.CmdFoc->setFocus();
        return;
    }
    if (w_.LstL->listIndex() < 0) {
        prompts.message(QStringLiteral("Quel est le laboratoire concerné ?"), MsgKind::QuestionOk);
        w_.CmdFoc->setFocus();
        return;
    }
    if (w_.CboMois()->text().isEmpty()) {
        prompts.message(QStringLiteral("Quel mois ?"), MsgKind::QuestionOk);
        w_.CmdFoc->setFocus();
        return;
    }
    // CompteRV_annuel returns false only when the count cannot be read; a count message alone does
    // not stop the booking.
    if (!CompteRV_annuel()) { // the pair's appointments cannot be read: no booking on them
        w_.CmdFoc->setFocus();
        return;
    }
    setDateMask();
    w_.PctRV()->show();
    w_.MEB()->setFocus();
    w_.MEB()->setCursorPosition(0);
    w_.CmdRV()->setFocusHighlight(false);
}

void AppointmentsController::endBooking() {
    w_.CmdE()->setFocusHighlight(false);
    w_.CmdExitRV()->setFocusHighlight(false);
}

bool AppointmentsController::writeBooking(const appointments::Booking &r) {
    // This is checked before recording because listsShow compares the base's change stamp, and the
    // recording may move it.
    const bool current = listsShow(r.pair.doctor, w_.services.clock->today());
    if (!appointments::record(w_.base, r, w_.state.HeureRVChoisie)) {
        // The failure is taken from the base straight after the failed record, so it describes
        // that failure.
        const DbFailure failure = DbFailure::of(w_.base);
        // Booked meanwhile from another workstation: the day's own refusal.
        if (failure.keyRefused())
            w_.services.prompts->message(appointments::sameDayRefusal(r), MsgKind::Critical);
        else
            report(QStringLiteral("Le rendez-vous n'a pas pu être enregistré."), failure);
        return false;
    }
    // Only when the lists matched beforehand are the booking and the new stamp kept. They let the
    // coming refresh add one line instead of reading the lists again.
    if (current) {
        added_ = r;
        listed_->stamp = w_.base.changeStamp();
    }
    refresh();
    return true;
}

void AppointmentsController::CmdE_Click() {
    auto &prompts = *w_.services.prompts;
    // Cleared first so that an hour chosen for an earlier booking is not recorded when no hour is
    // asked this time.
    w_.state.HeureRVChoisie.clear();
    // Read once: what the window shows may change while a question is open.
    const appointments::Booking r{selectedPair(), w_.MEB()->text(), w_.CboMois()->text(), w_.CboAn()->text()};
    // Each refusal closes the panel before its message and ends the booking buttons' highlights.
    const auto refuse = [&](const QString &text, MsgKind kind) {
        w_.PctRV()->hide();
        prompts.message(text, kind);
        endBooking();
    };
    if (r.pair.doctor.isEmpty())
        return refuse(QStringLiteral("Sélectionnez un médecin."), MsgKind::Information);
    if (r.pair.laboratory.isEmpty())
        return refuse(QStringLiteral("Quel est le laboratoire concerné ?"), MsgKind::QuestionOk);
    if (!appointments::validDate(r))
        return refuse(QStringLiteral("La date a été mal inscrite, ou n'est pas valide !\n\n") + r.date,
                      MsgKind::Critical);
    // From here on the panel stays closed whatever the outcome.
    w_.PctRV()->hide();
    // The holidays of the booked year, whatever year the agenda last drew.
    const auto reason = appointments::refusal(w_.base, r, common::yearHolidays(r.year));
    if (!reason.ok()) {
        report(appointments::pairUnread(r.pair) + QStringLiteral(" ; le rendez-vous n'est pas enregistré."),
               *reason.failure);
        return endBooking();
    }
    // An empty refusal means the day is allowed; a text is the reason shown.
    if (reason.value)
        return refuse(*reason.value, MsgKind::Critical);
    // The hour is asked only when EnregistreHeureRV is 1. The chosen hour goes into the state,
    // which record reads in writeBooking.
    if (w_.state.EnregistreHeureRV == 1)
        w_.state.HeureRVChoisie = FrmHeure::ask(w_.base, r.pair.doctor, r.day(),
                                                    common::Numero_Mois(r.monthName), r.year, &w_);
    // Any nonzero SansConfirmation books without the question and without the paper agenda
    // reminder.
    if (w_.state.SansConfirmation != 0) {
        writeBooking(r);
    } else if (prompts.question(QStringLiteral("Laboratoire ") + r.pair.laboratory +
                                QStringLiteral("\nRendez-vous le  ") + r.day() + QLatin1Char(' ') +
                                r.monthName + QLatin1Char(' ') + r.year + QStringLiteral(" avec ") +
                                r.pair.doctor + QStringLiteral("\n\nConfirmez ?"))) {
        if (writeBooking(r))
            prompts.message(QStringLiteral("A noter sur votre agenda papier."), MsgKind::Information);
    }
    // Runs whether the booking was confirmed, declined or failed.
    endBooking();
}

void AppointmentsController::CmdExitRV_Click() {
    setDateMask();
    w_.PctRV()->hide();
    endBooking();
}

void AppointmentsController::CmdRVJour_Click() {
    w_.services.prompts->message(QStringLiteral("Clickez sur la date choisie, dans le calendrier."),
                                 MsgKind::Information);
    w_.CmdFoc->setFocus();
}

// ---- The lists ------------------------------------------------------------

namespace {
// The appointment lists are not sorted: their lines in the order given.
void fill(platform::ListBox *list, const QStringList &lines) { list->setItems(lines); }
} // namespace

void AppointmentsController::Affiche_Dates_RV() {
    const appointments::Pair p = selectedPair();
    const Read<QStringList> dates = appointments::appointmentDates(w_.base, p);
    // Listed when their page is made, if it is not yet.
    static const char datesOnPage = 0;
    // The lines are copied into the lambda, so a deferred listing shows this reading, and the
    // address of datesOnPage is the key passed with it. The list is filled with whatever the read
    // gave, and any failure is reported after.
    w_.whenPagesBuilt(this, &datesOnPage, [this, lines = dates.value] { fill(w_.LstRV(), lines); });
    if (!dates.ok())
        report(appointments::pairUnread(p) + u'.', *dates.failure);
}

void AppointmentsController::Affiche_RV_Jour_et_Historique() {
    const QString doctor = w_.LstM->text();
    const QDate today = w_.services.clock->today();
    // added_ is always emptied here, so a booking is placed at most once. When it is not placed,
    // the lists come from readLists_ or a full reading.
    const std::optional<appointments::Booking> added = std::exchange(added_, std::nullopt);
    if (added && listsShow(doctor, today) && addToLists(*added, today))
        return;
    Read<appointments::TodayAndHistory> l;
    // Lists from takeReadLists are used only if the doctor, day and change stamp still match, and
    // they are dropped either way.
    if (auto read = std::exchange(readLists_, std::nullopt);
        read && read->doctor == doctor && read->today == today && read->stamp == w_.base.changeStamp())
        l.value = std::move(read->lists);
    else
        l = appointments::todayAndHistory(w_.base, doctor, today);
    // Filled before the failure check, so a failed read still replaces the old lines.
    fill(w_.LstJour, l.value.today);
    w_.LstH->setLines(l.value.history);
    // Reset so that a failed read leaves nothing for a later booking to add to.
    listed_.reset();
    if (!l.ok()) {
        report(QStringLiteral("Les rendez-vous du jour et l'historique de ") + doctor +
                   QStringLiteral(" n'ont pas pu être lus."),
               *l.failure);
        return;
    }
    // The history count is part of the record, so any other change to LstH makes listsShow false.
    listed_ = Listed{doctor, today, w_.base.changeStamp(), w_.LstH->count()};
}

void AppointmentsController::takeReadLists(appointments::DoctorLists lists) { readLists_ = std::move(lists); }

bool AppointmentsController::listsShow(const QString &doctor, const QDate &today) const {
    // All four must match. A new day, another doctor, a moved change stamp or an edited history
    // each force a full reading.
    return listed_ && listed_->doctor == doctor && listed_->today == today &&
           listed_->stamp == w_.base.changeStamp() && listed_->historyLines == w_.LstH->count();
}

// The booked line where a reading of the lists would put it.
bool AppointmentsController::addToLists(const appointments::Booking &r, const QDate &today) {
    // None changes no line, Today reads just today's list again, and History inserts the one line
    // where historyPlace puts it among the current lines.
    switch (appointments::listingOf(r, today)) {
    case appointments::Listing::None:
        break;
    case appointments::Listing::Today: {
        const Read<QStringList> lines = appointments::todayList(w_.base, r.pair.doctor, today);
        if (!lines.ok())
            return false; // read whole again, which says what failed
        fill(w_.LstJour, lines.value);
        break;
    }
    case appointments::Listing::History: {
        const QString line = appointments::historyLineOf(r);
        platform::ListBox &h = *w_.LstH;
        h.addItem(line, appointments::historyPlace(h.count(), [&h](int i) { return h.itemText(i); }, line));
        break;
    }
    }
    // The record is brought up to date so that a further booking can still be added the same way.
    listed_->stamp = w_.base.changeStamp();
    listed_->historyLines = w_.LstH->count();
    return true;
}

// Returns false only when the count cannot be read. countMessage may give no message, and then
// none is shown.
bool AppointmentsController::CompteRV_annuel() {
    const appointments::Pair p = selectedPair();
    const QString year = w_.CboAn()->text();
    const Read<int> n = appointments::yearlyCount(w_.base, p, year);
    if (!n.ok()) {
        report(QStringLiteral("Les visites de ") + p.laboratory + QStringLiteral(" pour l'année ") + year +
                   QStringLiteral(" n'ont pas pu être comptées."),
               *n.failure);
        return false;
    }
    if (const auto m = appointments::countMessage(w_.Data3.text("Passage"), n.value, p.laboratory, year))
        w_.services.prompts->message(*m, MsgKind::Information);
    return true;
}

void AppointmentsController::LstH_Click() {
    const QString line = w_.LstH->text();
    if (line.isEmpty())
        return;
    // A history line holds the date in its first ten characters, two more characters, then the
    // laboratory. For 05/02/2024, two characters, then Lab A, the date is 05/02/2024 and the
    // laboratory is Lab A.
    const QString date = line.left(10);
    const appointments::Pair p{w_.LstM->text(), line.mid(12)};
    const Read<QString> presented = appointments::presentedProducts(w_.base, p, date);
    if (!presented.ok())
        return report(appointments::presentedProductsUnread(date, p.laboratory), *presented.failure);
    const QString &products = presented.value;
    // When no products are recorded, no message is shown.
    if (!products.isEmpty())
        w_.services.prompts->message(QStringLiteral("Produits présentés le ") + date +
                                         QStringLiteral(" par ") + p.laboratory + QStringLiteral("\n\n") +
                                         products,
                                     MsgKind::Plain, QStringLiteral("   Produits présentés :"));
}

void AppointmentsController::LstJour_Click() {
    if (w_.LstJour->listIndex() < 0)
        return;
    // The laboratory named in the day's line is looked up in LstL; one that is not listed changes
    // nothing.
    const int i = laboratories::positionOf(w_.LstL->itemTexts(),
                                           laboratories::laboratoryOfTodayLine(w_.LstJour->text()));
    if (i < 0)
        return;
    w_.LstL->setListIndex(i);
    w_.LstL->setFocus();
}

void AppointmentsController::LstRV_DblClick() {
    auto &prompts = *w_.services.prompts;
    const QString line = w_.LstRV()->text();
    if (line.isEmpty())
        return;
    if (!prompts.question(QStringLiteral("Supprimer le rendez vous du ") + line + QStringLiteral(" ?")))
        return;
    // Only a Failed cancellation is reported, and the lists are refreshed after every confirmed
    // deletion.
    if (appointments::cancel(w_.base, selectedPair(), line.left(10)) == appointments::Cancellation::Failed)
        report(QStringLiteral("Le rendez-vous n'a pas pu être supprimé."), DbFailure::of(w_.base));
    refresh();
}

// ---- The missed appointment -------------------------------------------------

bool AppointmentsController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == w_.ChkAbs()) {
        // A press sets ClicAbs. A release clears it on the next event loop turn, after the toggle
        // caused by that same click has been handled.
        if (event->type() == QEvent::MouseButtonPress)
            ChkAbs_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            // A press that toggled nothing (another button, released
            // elsewhere) must not arm a later change by the program.
            QTimer::singleShot(0, this, [this] { w_.ClicAbs = false; });
    }
    // The event is passed on, so the box still toggles normally.
    return QObject::eventFilter(watched, event);
}

void AppointmentsController::ChkAbs_MouseDown() { w_.ClicAbs = true; }

void AppointmentsController::untickMissed() {
    // Cleared before the box is unticked, so the toggle this causes only recolours the box.
    w_.ClicAbs = false;
    w_.ChkAbs()->setChecked(false);
    passage::captionWithoutDate(w_);
}

void AppointmentsController::ChkAbs_Click() {
    const bool ticked = w_.ChkAbs()->isChecked();
    // The box turns red when ticked and black when not, for every change, including the program's.
    platform::setForeColour(w_.ChkAbs(), ticked ? QColor(255, 0, 0) : QColor(Qt::black));
    // Changes made by the program stop here.
    if (!w_.ClicAbs)
        return;
    auto &prompts = *w_.services.prompts;
    w_.CmdFoc->setFocus();
    const appointments::Pair p = selectedPair();
    const Read<appointments::LastAppointment> lastRead =
        appointments::lastAppointment(w_.base, p, w_.services.clock->today());
    // These checks apply only to ticking. Unticking skips them and clears the mark.
    if (ticked && !lastRead.ok()) { // nothing is known of his appointments: nothing to mark
        untickMissed();
        report(appointments::pairUnread(p) + QStringLiteral(" ; le rendez-vous manqué n'est pas enregistré."),
               *lastRead.failure);
        return;
    }
    const appointments::LastAppointment &last = lastRead.value;
    // none means the pair has no appointment at all; an empty date means none on or before today.
    if (ticked && last.none) {
        untickMissed();
        prompts.message(QStringLiteral("Aucun RV n'est enregistré pour ") + p.laboratory + QStringLiteral(" !"),
                        MsgKind::Exclamation);
        return;
    }
    if (ticked && !last.date) {
        untickMissed();
        prompts.message(QStringLiteral("Aucun RV antérieur ou égal à ce jour n'est enregistré pour ") +
                            p.laboratory + QStringLiteral(" !"),
                        MsgKind::Exclamation);
        return;
    }
    if (ticked) {
        const QString date = common::formatDate(*last.date);
        if (!prompts.question(p.laboratory + QStringLiteral(" ne s'est pas présenté à son RV du ") + date +
                                  QStringLiteral(" ?\nSi vous confirmez, ce RV va être effacé des "
                                                 "enregistrements.\n\nConfirmez ?"),
                              {}, true, MsgKind::Information)) {
            untickMissed();
            w_.ChkAbs()->repaint();
            return;
        }
        // An empty result means the mark was stored.
        if (const auto failure = appointments::markMissed(w_.base, w_.Data3, p, *last.date)) {
            untickMissed();
            report(QStringLiteral("Le rendez-vous manqué n'a pas pu être enregistré."), *failure);
            return;
        }
        // The caption shows the missed date, then every list is refreshed.
        passage::captionWithDate(w_, date);
        refresh();
    } else {
        // Unticked by hand: stored at once, as the confirmed case is.
        if (const auto failure = appointments::clearMissed(w_.Data3, p))
            report(QStringLiteral("La présence de ") + p.laboratory +
                       QStringLiteral(" à son dernier rendez-vous n'a pas pu être enregistrée."),
                   *failure);
        passage::captionWithoutDate(w_);
    }
    // Cleared after the click's work so that a later change by the program is not taken for a
    // click.
    w_.ClicAbs = false;
}

} // namespace labo
