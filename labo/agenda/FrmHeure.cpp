/*
 * Builds the modal hour dialog at a fixed size and fills its framed label with
 * appointments::dayText for the doctor and day. It then puts the caret at the start of the "##h##"
 * box. The button turns the box's text into an hour through typedHour and accepts. The close box
 * and Esc go through reject, which empties the hour whatever was typed. ask builds the dialog on
 * the stack, runs it, and returns hour() before the dialog is destroyed, so the caller only ever
 * sees that string.
 */
#include "labo/agenda/FrmHeure.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/PictureButton.h"
#include "labo/core/appointments/Appointments.h"

namespace labo {

namespace {
// Laid out in twips, as the other dialogs; not scaled.
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
} // namespace

FrmHeure::FrmHeure(const common::db::Database &base, const QString &doctor, const QString &day,
                   const QString &month, const QString &year, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmHeure"));
    setWindowTitle(QStringLiteral("   Heure du rendez-vous "));
    setModal(true);
    // 4200 by 4320 twips at 15 twips a pixel, as tw divides, gives 280 by 288 pixels.
    setFixedSize(4200 / 15, 4320 / 15);
    platform::setBackColour(this, QColor(238, 233, 213));

    Label2 = new platform::Label(this, "Label2", QStringLiteral("Heure du RV"), tw(240, 240, 1500, 285));
    MEB = new platform::MaskedBox(this);
    MEB->setObjectName(QStringLiteral("MEB"));
    MEB->setGeometry(tw(1800, 200, 900, 315));
    Label1 = new platform::Label(this, "Label1", QStringLiteral("L'indication de l'heure est facultative"),
                   tw(240, 640, 3720, 285));
    LblHeure = new platform::Label(this, "LblHeure", {}, tw(240, 1040, 3720, 2160));
    LblHeure->setWordWrap(true);
    LblHeure->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblHeure->setFrameStyle(QFrame::Box | QFrame::Plain);
    CmdOK = new platform::PictureButton(this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setText(QStringLiteral("&Enregistrer ou\nQuitter"));
    CmdOK->setBackColour(Qt::white);
    CmdOK->setGeometry(tw(1200, 3400, 1800, 615));
    connect(CmdOK, &QAbstractButton::clicked, this, &FrmHeure::CmdOK_Click);
    new platform::DialogKeys(this, {CmdOK});

    // Form_Load.
    platform::setBackColour(LblHeure, QColor(240, 255, 255));
    LblHeure->setText(appointments::dayText(base, doctor, day, month, year));
    // typedHour takes an underscore as an unfilled place in this mask, so an untouched box yields
    // no hour.
    MEB->setMask(QStringLiteral("##h##"));
    MEB->setFocus();
    MEB->setCursorPosition(0);
}

QString FrmHeure::typedHour(const QString &text) {
    // Worked: "14h30" has no underscore and is returned whole; "14h__" has its first at index 3
    // and gives "14h00"; "1_h__", "__h__" and "14h3_" have it at 1, 0 and 4 and give an empty
    // string.
    const qsizetype blank = text.indexOf(u'_');
    if (blank < 0)
        return text;
    if (blank == 3) // hours typed, minutes not
        return text.left(3) + QStringLiteral("00");
    return {};
}

void FrmHeure::CmdOK_Click() {
    hour_ = typedHour(MEB->text());
    // Accepted is returned even when hour_ is empty; ask ignores the result code and reads only
    // hour_.
    done(Accepted);
}

void FrmHeure::reject() {
    hour_.clear();
    QDialog::reject();
}

QString FrmHeure::ask(const common::db::Database &base, const QString &doctor,
                          const QString &day, const QString &month, const QString &year,
                          QWidget *parent) {
    FrmHeure f(base, doctor, day, month, year, parent);
    // exec blocks until CmdOK_Click or reject closes the dialog; the hour is read while f still
    // exists.
    f.exec();
    return f.hour();
}

} // namespace labo
