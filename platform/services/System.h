#pragma once
// Starting programs, opening addresses, the clock and the short-date style:
// the parts of the desktop that the programs rely on, behind seams for tests.
#include <QDate>
#include <QString>
#include <QTime>
#include <QUrl>

namespace platform {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program file by its full path: no shell, no arguments, no wait,
    // working folder its own folder. True when it started.
    virtual bool startProgram(const QString &path) = 0;
    // Starts the desktop's regional settings when one is installed.
    virtual bool startRegionalSettings() = 0;
    // Opens a web or "mailto:" address with the desktop's application.
    virtual bool openUrl(const QUrl &url) = 0;
};

class RealLauncher : public Launcher {
public:
    bool startProgram(const QString &path) override;
    bool startRegionalSettings() override;
    bool openUrl(const QUrl &url) override;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The desktop's own unless a clock says otherwise.
    virtual QTime timeOfDay() const { return QTime::currentTime(); }
};

class RealClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

// The user's short-date style, as the desktop writes a date with it.
class DateStyle {
public:
    virtual ~DateStyle() = default;
    virtual QString shortDate(const QDate &d) const = 0;
    // A time of day in the user's own short form ("14:05").
    virtual QString shortTime(const QTime &t) const;
};

class SystemDateStyle : public DateStyle {
public:
    QString shortDate(const QDate &d) const override;
};

} // namespace platform
