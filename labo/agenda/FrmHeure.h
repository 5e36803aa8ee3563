#pragma once
// The appointment's hour, asked before a booking is confirmed: the doctor's
// appointments already taken that day, and the hour typed through "##h##".
// The hour is optional and the window cannot cancel the booking.
#include "common/db/Database.h"

#include <QDialog>

namespace platform {
class Label;
class MaskedBox;
class PictureButton;
} // namespace platform

namespace labo {

class FrmHeure : public QDialog {
    Q_OBJECT
public:
    // Lists the doctor's appointments of the day.
    FrmHeure(const common::db::Database &base, const QString &doctor, const QString &day,
             const QString &month, const QString &year, QWidget *parent = nullptr);

    // The hour the window was closed with: "14h30", or "" for none.
    QString hour() const { return hour_; }
    // Shows the window modal; the hour chosen.
    static QString ask(const common::db::Database &base, const QString &doctor,
                           const QString &day, const QString &month, const QString &year,
                           QWidget *parent);

    // What the hour box's text gives: complete, as typed; hours typed and
    // minutes not, the hours and "h00"; anything else, no hour.
    static QString typedHour(const QString &text);

    void CmdOK_Click();

    platform::Label *Label2, *Label1, *LblHeure;
    platform::MaskedBox *MEB;
    platform::PictureButton *CmdOK;

protected:
    void reject() override; // the close box and Esc: no hour, whatever was typed

private:
    QString hour_;
};

} // namespace labo
