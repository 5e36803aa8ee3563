#pragma once
// The program's help: the page "Quorvel.html" of the program folder, shown in
// a help window of the program's own, at its start or at a control's topic.
#include "common/Paths.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace platform {
class Prompts;
}

namespace labo {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    void showPage(const QString &file, const QString &topic);
    QTextBrowser *browser() const { return browser_; }

private:
    QTextBrowser *browser_;
};

class Help {
public:
    static inline const QString FileName = QStringLiteral("Quorvel.html");

    Help(const common::Paths &paths, platform::Prompts &prompts);

    QString file() const;
    // Without the file: "Le fichier d'aide est absent.".
    void showContents(QWidget *owner);
    // A control's pop-up help: the page at the anchor named after the control.
    void showTopic(const QString &topic, QWidget *owner);

    HelpWindow *window() const { return window_; } // null until shown once

private:
    bool present();
    void show(const QString &topic, QWidget *owner);

    common::Paths paths_;
    platform::Prompts &prompts_;
    QPointer<HelpWindow> window_;
};

} // namespace labo
