#include "nivor/FrmNivor.h"

#include "nivor/core/Progress.h"
#include "nivor/core/UpdateRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

// Shows the phase and its count. The count changes once per row: it is
// painted at most every few hundredths of a second, and always before the
// next message, so each phase's last count is seen.
class FrmNivor::Labels : public nivor::Progress {
public:
    explicit Labels(FrmNivor &w) : w_(w) {}

    void message(const QString &text) override {
        flush();
        w_.Lbl->setText(text);
        w_.Lbl->repaint();
    }
    void count(int n) override {
        pending_ = n;
        if (!clock_.isValid() || clock_.elapsed() >= 40) {
            flush();
            QCoreApplication::processEvents();
        }
    }
    void clearCount() override {
        pending_.reset();
        w_.LblCpte->clear();
        w_.LblCpte->repaint();
    }
    void pendingEvents() override {
        flush();
        QCoreApplication::processEvents();
    }

private:
    void flush() {
        if (!pending_)
            return;
        w_.LblCpte->setText(nivor::countText(*pending_));
        w_.LblCpte->repaint();
        pending_.reset();
        clock_.start();
    }

    FrmNivor &w_;
    std::optional<int> pending_;
    QElapsedTimer clock_;
};

FrmNivor::FrmNivor(nivor::UpdateRun &run, QWidget *parent)
    : QWidget(parent), run_(run), labels_(std::make_unique<Labels>(*this)) {
    setObjectName(QStringLiteral("FrmNivor"));
    setWindowTitle(QStringLiteral("       Mise à jour de la base de données"));
    Label1 = new QLabel(QStringLiteral("Quorvel met à jour votre base de données"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Lbl = new QLabel(QStringLiteral("Mise à jour des données"), this);
    LblCpte = new QLabel(this);
    for (QLabel *l : {Label1, Lbl, LblCpte})
        l->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(Label1);
    layout->addWidget(Lbl);
    layout->addWidget(LblCpte);
    setMinimumWidth(420);
}

FrmNivor::~FrmNivor() = default;

void FrmNivor::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // Once the window has painted itself.
    QTimer::singleShot(0, this, &FrmNivor::NIVOR_BDD);
}

void FrmNivor::NIVOR_BDD() {
    run_.run(*labels_);
    busy_ = false;
    close();
}

void FrmNivor::closeEvent(QCloseEvent *event) {
    if (busy_) { // the main program must not start while the databases are being merged
        event->ignore();
        return;
    }
    run_.closing();
    event->accept();
}
