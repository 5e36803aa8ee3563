/*
 * A modal dialog over one doctor's absence file, with two views laid over each other: entry
 * (calendar, start and end boxes, save) and list (recorded days, delete one or all). showList
 * shows one view and hides the other. Each change is written through `file_` first; the list and
 * the agenda are updated only when the file accepted it. Every close request runs CmdAnnule_Click,
 * which may offer to save a filled range first.
 */
#include "labo/absences/FrmDate.h"

#include "common/Dates.h"
#include "common/TextFile.h"
#include "platform/services/Prompts.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLocale>

namespace labo {

using platform::MsgKind;

// Day/month/year typed freely. A box whose mask differs from this one holds a day taken from the
// calendar.
const QString FrmDate::TypingMask = QStringLiteral("##/##/####");

namespace {

// Laid out in twips, as the other dialogs; not scaled.
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

// A day as fixed text: every character escaped, so that nothing can be typed over it.
QString fixedMask(const QString &date) {
    // Each digit d becomes "\d" and each other character stays as it is, so the mask accepts only
    // that exact text.
    QString m;
    for (QChar c : date)
        m += c.isDigit() ? QStringLiteral("\\") + c : QString(c);
    return m;
}

// A box holds a day only when common::parseDate reads its whole text; a complete but impossible
// date does not count.
bool holdsDate(const platform::MaskedBox *b) { return common::parseDate(b->text()).has_value(); }

// Any '_' left in the text counts as an unfilled position.
bool filled(const platform::MaskedBox *b) { return !b->text().isEmpty() && !b->text().contains(u'_'); }

} // namespace

FrmDate::FrmDate(const QString &doctor, const absences::AbsenceFile &file, const QDate &today,
                 platform::Prompts &prompts, std::function<void()> showAgenda, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      doctor_(doctor), file_(file), prompts_(prompts), showAgenda_(std::move(showAgenda)) {
    setObjectName(QStringLiteral("FrmDate"));
    setModal(true);
    // Twips divided by 15, as `tw` does for the controls.
    setFixedSize(7200 / 15, 4200 / 15);
    platform::setBackColour(this, QColor(238, 233, 213));

    const auto button = [](QWidget *parent, const char *name, const QString &text, QRect place) {
        auto *b = new platform::PictureButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setBackColour(Qt::white);
        b->setGeometry(place);
        return b;
    };

    // The entry view covers the whole dialog, as Frame0 does; only one of them is visible at a
    // time.
    entry_ = new QWidget(this);
    entry_->setGeometry(rect());
    MV = new QCalendarWidget(entry_);
    MV->setObjectName(QStringLiteral("MV"));
    MV->setLocale(QLocale(QLocale::French, QLocale::France));
    MV->setFirstDayOfWeek(Qt::Monday);
    MV->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MV->setGeometry(tw(240, 240, 4080, 3000));
    Label1 = new platform::Label(entry_, "Label1", QStringLiteral("Date de début"), tw(4680, 360, 2160, 255));
    MEB3 = new platform::MaskedBox(entry_);
    MEB3->setObjectName(QStringLiteral("MEB3"));
    MEB3->setGeometry(tw(4680, 660, 1500, 330));
    Label2 = new platform::Label(entry_, "Label2", QStringLiteral("Date de fin"), tw(4680, 1260, 2160, 255));
    MEB4 = new platform::MaskedBox(entry_);
    MEB4->setObjectName(QStringLiteral("MEB4"));
    MEB4->setGeometry(tw(4680, 1560, 1500, 330));
    CmdOK = button(entry_, "CmdOK", QStringLiteral("&Enregistrer"), tw(4680, 2520, 2280, 480));
    CmdSupprime = button(entry_, "CmdSupprime", QStringLiteral("&Voir les dates / Supprimer une date"),
                         tw(240, 3480, 4080, 480));
    CmdAnnule = button(entry_, "CmdAnnule", QStringLiteral("&Quitter"), tw(4680, 3480, 2280, 480));

    Frame0 = new platform::Frame(this);
    Frame0->setObjectName(QStringLiteral("Frame0"));
    Frame0->setGeometry(rect());
    platform::setBackColour(Frame0, QColor(238, 233, 213));
    LstDateAbs = new platform::ListBox(Frame0);
    LstDateAbs->setObjectName(QStringLiteral("LstDateAbs"));
    LstDateAbs->setUniformItemSizes(true);
    LstDateAbs->setGeometry(tw(240, 240, 2400, 3720));
    LblAbsMed = new platform::Label(Frame0, "LblAbsMed", {}, tw(2880, 360, 4080, 285));
    LblAbsMed->setAlignment(Qt::AlignCenter);
    platform::setForeColour(LblAbsMed, QColor(0, 0, 128));
    QFont bold = LblAbsMed->font();
    bold.setBold(true);
    LblAbsMed->setFont(bold);
    Label3 = new platform::Label(Frame0, "Label3", QStringLiteral("Double click sur une date pour la supprimer"),
                   tw(2880, 840, 4080, 285));
    Label3->setAlignment(Qt::AlignCenter);
    CmdAjout = button(Frame0, "CmdAjout", QStringLiteral("&Ajouter une date"), tw(3720, 1560, 2400, 480));
    CmdEfface = button(Frame0, "CmdEfface", QStringLiteral("&Tout effacer"), tw(3720, 2280, 2400, 480));
    CmdQuitte = button(Frame0, "CmdQuitte", QStringLiteral("&Quitter"), tw(3720, 3480, 2400, 480));

    connect(MV, &QCalendarWidget::clicked, this, &FrmDate::MV_Click);
    connect(CmdOK, &QAbstractButton::clicked, this, &FrmDate::CmdOK_Click);
    connect(CmdSupprime, &QAbstractButton::clicked, this, &FrmDate::CmdSupprime_Click);
    connect(CmdAnnule, &QAbstractButton::clicked, this, &FrmDate::CmdAnnule_Click);
    connect(CmdAjout, &QAbstractButton::clicked, this, &FrmDate::CmdAjout_Click);
    connect(CmdEfface, &QAbstractButton::clicked, this, &FrmDate::CmdEfface_Click);
    connect(CmdQuitte, &QAbstractButton::clicked, this, &FrmDate::CmdAnnule_Click);
    connect(LstDateAbs, &platform::ListBox::dblClick, this, &FrmDate::LstDateAbs_DblClick);
    new platform::DialogKeys(this, {CmdOK, CmdQuitte}); // the one of the view shown
    // The filters let eventFilter see a box taking the focus.
    MEB3->installEventFilter(this);
    MEB4->installEventFilter(this);

    // Form_Load.
    setWindowTitle(QStringLiteral("      Dates d'absence de ") + doctor_);
    // The typing masks are set before the first view is shown, so both boxes start empty and
    // editable.
    MEB3->setMask(TypingMask);
    MEB4->setMask(TypingMask);
    MV->setSelectedDate(today);
    Charger_Dates_Absences();
    // The dialog opens on the entry view.
    showList(false);
}

bool FrmDate::listShown() const { return !Frame0->isHidden(); }

void FrmDate::showList(bool on) {
    Frame0->setVisible(on);
    entry_->setVisible(!on);
    // Only the list view moves the focus, onto its Quitter button.
    if (on)
        CmdQuitte->setFocus();
}

void FrmDate::setCount() {
    LblAbsMed->setText(QString::number(LstDateAbs->count()) + QStringLiteral(" jour(s) d'absence"));
}

// The mask is reset too: a box filled from the calendar carries a fixed mask that would refuse
// typing.
void FrmDate::emptyBoxes() {
    for (platform::MaskedBox *b : {MEB3, MEB4}) {
        b->setMask(TypingMask);
        b->clear();
    }
}

void FrmDate::fileFailed(const QString &what) {
    // The reason, when known, names the file.
    prompts_.message(what + QStringLiteral("\n\n") + common::changeRefusal(file_.path()).value_or(file_.path()),
                     MsgKind::Plain);
}

// When the file cannot be read, the list keeps its previous items; the count is refreshed either
// way.
void FrmDate::Charger_Dates_Absences() {
    const auto dates = file_.dates();
    if (!dates) {
        fileFailed(QStringLiteral("Le fichier des absences n'a pas pu être lu :"));
    } else {
        LstDateAbs->clearItems();
        for (const QString &d : *dates)
            LstDateAbs->addItem(d);
    }
    setCount();
}

// A click fills the start box first, then the end box. When both already hold valid days, the
// click changes nothing.
void FrmDate::MV_Click(const QDate &day) {
    platform::MaskedBox *box = nullptr;
    const bool hasStart = holdsDate(MEB3), hasEnd = holdsDate(MEB4);
    if (!hasStart)
        box = MEB3;
    else if (!hasEnd)
        box = MEB4;
    if (!box)
        return;
    const QString text = common::formatDate(day);
    box->setMask(fixedMask(text));
    box->setText(text);
    // Moving the focus away means clicking into the box later raises FocusIn, which clears the
    // calendar day.
    CmdOK->setFocus();
}

bool FrmDate::eventFilter(QObject *watched, QEvent *e) {
    // A box taking the focus is typed into: a day taken from the calendar goes.
    if (e->type() == QEvent::FocusIn)
        for (platform::MaskedBox *b : {MEB3, MEB4})
            if (watched == b && b->mask() != TypingMask) {
                b->setMask(TypingMask);
                b->clear();
            }
    // The event is never swallowed; it still reaches the box.
    return QDialog::eventFilter(watched, e);
}

void FrmDate::CmdOK_Click() {
    const absences::AbsenceRange r = absences::readRange(MEB3->text(), MEB4->text());
    switch (r.status) {
    case absences::AbsenceRange::Incomplete:
        prompts_.message(QStringLiteral("Les dates d'absence sont mal renseignées !"), MsgKind::Exclamation);
        return;
    case absences::AbsenceRange::NotADate:
        prompts_.message(QStringLiteral("La date ") + r.badText + QStringLiteral(" n'existe pas."),
                         MsgKind::Plain);
        return;
    case absences::AbsenceRange::EndBeforeStart:
        prompts_.message(QStringLiteral("La date de fin est antérieure à la date de début !"),
                         MsgKind::Critical);
        // Only this case empties both boxes; the other refusals leave the text to be corrected.
        emptyBoxes();
        return;
    case absences::AbsenceRange::Ok:
        break;
    }

    // The day range is checked against the dates listed now. When `stoppedAtListed` is set, the
    // days returned are still appended, and then the message is shown along with the list view.
    const absences::RangeDays days = absences::daysToRecord(r.start, r.end, LstDateAbs->itemTexts());
    // The file is written first; on failure the list and the agenda stay untouched.
    if (!file_.append(days.days)) {
        fileFailed(QStringLiteral("Les absences n'ont pas pu être enregistrées : le fichier des absences "
                                  "est resté tel qu'il était."));
        return;
    }
    showAgenda_();
    // The list is reread from the file rather than extended, so it shows what the file now holds.
    Charger_Dates_Absences();
    emptyBoxes();
    if (days.stoppedAtListed) {
        prompts_.message(QStringLiteral("Date déjà enregistrée !"), MsgKind::Information);
        showList(true);
    }
}

void FrmDate::CmdSupprime_Click() { showList(true); }

void FrmDate::CmdAjout_Click() { showList(false); }

void FrmDate::LstDateAbs_DblClick() {
    const int i = LstDateAbs->listIndex();
    // -1: a double click with no selected row does nothing.
    if (i < 0)
        return;
    const QString date = LstDateAbs->itemText(i);
    if (prompts_.question(QStringLiteral("Supprimer ") + date + QStringLiteral(" ?"))) {
        // The row leaves the list only after the file accepted the removal.
        if (!file_.remove(date)) {
            fileFailed(QStringLiteral("La date n'a pas pu être supprimée : le fichier des absences est "
                                      "resté tel qu'il était."));
        } else {
            LstDateAbs->removeItemAt(i);
            showAgenda_();
        }
    }
    // The count is refreshed even when the question was declined or the file refused.
    setCount();
}

void FrmDate::CmdEfface_Click() {
    if (prompts_.question(QStringLiteral("Tout effacer ?"))) {
        // The list is cleared only when the file accepted; otherwise it still shows the days the
        // file holds.
        if (!file_.removeAll()) {
            fileFailed(QStringLiteral("Le fichier des absences n'a pas pu être supprimé :"));
        } else {
            LstDateAbs->clearItems();
            showAgenda_();
        }
    }
    setCount();
}

void FrmDate::CmdAnnule_Click() {
    // `closing_` is never reset, so a second close request returns at once instead of asking again
    // or closing twice.
    if (closing_)
        return;
    closing_ = true;
    // The question is asked only when both boxes are completely filled. A save refused by
    // CmdOK_Click still lets the dialog close.
    if (filled(MEB3) && filled(MEB4) &&
        prompts_.question(QStringLiteral("Enregistrer les absences ?")))
        CmdOK_Click();
    // The agenda is redrawn on every close, saved or not.
    showAgenda_();
    // The dialog always ends with Accepted, whichever way it was closed.
    QDialog::done(Accepted);
}

// Escape and the title bar's close button reach reject on a QDialog, so they take the same closing
// path as Quitter.
void FrmDate::reject() { CmdAnnule_Click(); }

} // namespace labo
