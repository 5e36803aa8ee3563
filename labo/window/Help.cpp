/*
 * Shows the program's help page in one help window that is made on first use and reused
 * afterwards. Each request first checks that the file is in the program folder; if it is missing,
 * the user is told through the prompts service and nothing is shown. Otherwise the page is loaded,
 * with the topic as the URL fragment, and the window is brought to the front.
 */
#include "labo/window/Help.h"

#include "platform/services/Prompts.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace labo {

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Aide - Gestion de la visite médicale"));
    browser_->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 520);
}

void HelpWindow::showPage(const QString &file, const QString &topic) {
    QUrl url = QUrl::fromLocalFile(file);
    if (!topic.isEmpty())
        url.setFragment(topic);
    browser_->setSource(url);
    show();
    raise();
    activateWindow();
}

Help::Help(const common::Paths &paths, platform::Prompts &prompts)
    : paths_(paths), prompts_(prompts) {}

QString Help::file() const { return paths_.programFile(FileName); }

bool Help::present() {
    if (QFileInfo(file()).isFile())
        return true;
    prompts_.message(QStringLiteral("Le fichier d'aide est absent."),
                     platform::MsgKind::Information);
    return false;
}

void Help::show(const QString &topic, QWidget *owner) {
    if (!present())
        return;
    // window_ is a QPointer, so it becomes null if the window is deleted and a new one is made
    // here; `owner` is used only when the window is created.
    if (!window_)
        window_ = new HelpWindow(owner);
    window_->showPage(file(), topic);
}

void Help::showContents(QWidget *owner) { show({}, owner); }

void Help::showTopic(const QString &topic, QWidget *owner) { show(topic, owner); }

} // namespace labo
