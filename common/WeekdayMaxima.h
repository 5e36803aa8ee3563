#pragma once
// Each doctor's maximum of representatives received per weekday, kept in the
// per-user settings store: application "zk", section "Quorvel" + doctor,
// keys "lundi" ... "dimanche" (NomsJours), values as the user typed them.
#include "common/SettingsStore.h"

#include <QString>
#include <array>
#include <cstdint>

namespace common {

inline const QString MaximaApplication = QStringLiteral("zk");
QString maximaSection(const QString &doctor); // "Quorvel" + medecin

// A stored value as a maximum: its leading number (0 when there is none),
// rounded half to even, then held in the 16-bit range (clamped, so that a
// hand-typed 99999 reads 32767 instead of failing).
int16_t readMaximum(const QString &stored);
// Whether a typed value reads back as itself: false when its leading number
// lies outside the 16-bit range (such a value is refused at input).
bool maximumInRange(const QString &typed);

// Monday first; 0 for a weekday without a value.
using WeekdayMaxima = std::array<int16_t, 7>;
WeekdayMaxima readWeekdayMaxima(const SettingsStore &store, const QString &doctor);

// weekday: 0 Monday ... 6 Sunday. Stores the text as typed; false when it
// could not be written.
bool saveWeekdayMaximum(SettingsStore &store, const QString &doctor, int weekday,
                        const QString &typed);

} // namespace common
