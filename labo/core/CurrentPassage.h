#pragma once
// The visiting rights of the selected laboratory and doctor, the `Passage`
// row that the main window's Data3 holds: loading it, reading the missed
// appointment, and the missed-appointment box's captions.
#include "common/db/DataControl.h"

#include <QString>

namespace labo::passage {

// Points `data3` at the `Passage` row of the laboratory and the doctor.
// False when it could not be read (`data3`'s last failure): it then holds no
// row, and its allowance must not be taken for an empty one.
bool load(common::db::DataControl &data3, const QString &laboratory, const QString &doctor);

// Whether `data3` holds the row of this laboratory and doctor.
bool holds(const common::db::DataControl &data3, const QString &laboratory, const QString &doctor);

// Whether the row held says the representative missed his last appointment.
bool missedLastAppointment(const common::db::DataControl &data3);

// The missed-appointment box's caption, without and with the date of the
// appointment missed.
QString missedCaption();
QString missedCaption(const QString &date);

} // namespace labo::passage
