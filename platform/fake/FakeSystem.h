/*
 * Fakes for starting programs, reading the clock and formatting dates. Each one records its calls,
 * or returns values the test sets through public fields.
 */
#pragma once
#include "platform/services/System.h"

#include <QStringList>
#include <QList>

namespace platform {

// Records what would have been started or opened; answers as told.
class FakeLauncher : public Launcher {
public:
    // Every call is recorded, including those the test makes fail.
    bool startProgram(const QString &path) override { started << path; return startsOk; }
    bool startRegionalSettings() override { ++regionalSettings; return regionalOk; }
    bool openUrl(const QUrl &url) override { opened << url; return opensOk; }

    QStringList started;
    QList<QUrl> opened;
    int regionalSettings = 0;
    bool startsOk = true;
    bool regionalOk = true;
    bool opensOk = true; // false: no browser or mail program answers
};

class FakeClock : public Clock {
public:
    // The day and time are fixed by default, so tests do not depend on the real clock.
    explicit FakeClock(QDate d = QDate(2026, 12, 16)) : day(d) {}
    QDate today() const override { return day; }
    QTime timeOfDay() const override { return time; }
    QDate day;
    QTime time{10, 30};
};

class FakeDateStyle : public DateStyle {
public:
    explicit FakeDateStyle(QString fmt = QStringLiteral("dd/MM/yyyy")) : format(std::move(fmt)) {}
    QString shortDate(const QDate &d) const override;
    // Always 24-hour with two digits: 9:05 gives "09:05".
    QString shortTime(const QTime &t) const override { return t.toString(QStringLiteral("HH:mm")); }
    QString format;
};

} // namespace platform
