#include "alerte/FrmAlerte.h"

#include "common/TextFile.h"
#include "platform/BoundWidgets.h"
#include "platform/Controls.h"
#include "platform/PictureButton.h"
#include "platform/ProgramWindow.h"
#include "platform/VbLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <cstdio>

namespace alerte {

namespace {

using platform::twips;

const QColor Fond(238, 233, 213);
const QString Commentaires = QStringLiteral("Commentaires");

// The alert program's picture: a calendar page with a red mark.
void drawPicture(QPainter &p) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 5.5, 25, 23), 2, 2);
    p.setBrush(QColor(40, 90, 180));
    p.drawRect(QRectF(3.5, 5.5, 25, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawRoundedRect(QRectF(14, 13.5, 4, 9), 1.5, 1.5);
    p.drawEllipse(QRectF(14, 24, 4, 3.5));
}

} // namespace

void ListView::mouseReleaseEvent(QMouseEvent *e) {
    QTreeWidget::mouseReleaseEvent(e);
    emit clicked();
}

void ListView::keyPressEvent(QKeyEvent *e) {
    QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(e);
    if (currentItem() != before)
        emit clicked();
}

FrmAlerte::FrmAlerte(const common::Paths &paths, const platform::Services &services, QWidget *parent)
    : QWidget(parent), paths_(paths), services_(services) {
    setObjectName(QStringLiteral("FrmAlerte"));
    setWindowTitle(QStringLiteral("     Etudes en cours ..."));
    const QPixmap picture = platform::setUpProgramWindow(this, 6990, 4140, drawPicture);
    platform::setBackColour(this, Fond);

    LstV = new ListView(this);
    LstV->setObjectName(QStringLiteral("LstV"));
    LstV->setGeometry(twips(0, 0, 6975, 2415));
    LstV->setRootIsDecorated(false);
    LstV->setSelectionMode(QAbstractItemView::SingleSelection);
    LstV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstV->setHeaderLabels({QStringLiteral("Laboratoire"), QStringLiteral("Etude"), QStringLiteral("Date de début"),
                           QStringLiteral("Date de fin")});
    const int widths[] = {2000, 2000, 1400, 1540};
    for (int c = 0; c < 4; ++c)
        LstV->setColumnWidth(c, platform::Twips().px(widths[c]));
    connect(LstV, &ListView::clicked, this, &FrmAlerte::LstV_Click);

    LblAlerte = new platform::Label(this);
    LblAlerte->setObjectName(QStringLiteral("LblAlerte"));
    LblAlerte->setText(QStringLiteral(" ETUDES ARRIVANT A TERME..."));
    LblAlerte->setGeometry(twips(4320, 2520, 2535, 200));
    platform::setBackColour(LblAlerte, QColor(255, 0, 0));
    platform::setForeColour(LblAlerte, QColor(255, 255, 0));

    LblCom = new platform::Label(this); // transparent: the window shows through
    LblCom->setObjectName(QStringLiteral("LblCom"));
    LblCom->setText(Commentaires);
    LblCom->setGeometry(twips(0, 2520, 4095, 255));
    LblCom->setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    TxtEtude = new QPlainTextEdit(this);
    TxtEtude->setObjectName(QStringLiteral("TxtEtude"));
    TxtEtude->setGeometry(twips(0, 2760, 4095, 1335));
    TxtEtude->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtEtude->viewport()->installEventFilter(this);
    platform::bind(alert_.comment(), TxtEtude);

    Image1 = new platform::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(4320, 3000, 600, 585));
    Image1->setPixmap(picture);
    Image1->setScaledContents(true);

    CmdQuitte = new platform::PictureButton(this);
    CmdQuitte->setObjectName(QStringLiteral("CmdQuitte"));
    CmdQuitte->setText(QStringLiteral("&Quitter"));
    CmdQuitte->setGeometry(twips(5280, 3120, 1455, 315));
    CmdQuitte->setBackColour(platform::vbColor(14019054));
    connect(CmdQuitte, &platform::PictureButton::clicked, this, &FrmAlerte::CmdQuitte_Click);

    showPicked(false);
}

FrmAlerte::~FrmAlerte() { Form_QueryUnload(); }

bool FrmAlerte::Form_Load() {
    const auto settings = readAlerteSettings(paths_);
    if (!settings) {
        if (const auto tooLarge = common::tooLargeMessage(paths_.programFile(common::files::DocAlerte)))
            std::fprintf(stderr, "%s\n", qPrintable(*tooLarge));
        return false;
    }
    medecin_ = settings->medecin;
    if (!alert_.open(settings->databasePath)) {
        // Started at log-on: nobody is there to read a message box.
        std::fprintf(stderr, "%s\n", qPrintable(alert_.lastError()));
        return false;
    }
    setWindowTitle(QStringLiteral("  Etudes arrivant à terme"));
    const bool shown = Charge_LstV();
    if (const QString notice = alert_.openNotice(); !notice.isEmpty()) {
        // Told with the window; without one, the main program tells it at its start.
        if (shown)
            services_.prompts->message(notice, platform::MsgKind::Exclamation);
        else
            std::fprintf(stderr, "%s\n", qPrintable(notice));
    }
    return shown;
}

bool FrmAlerte::Charge_LstV() {
    LstV->clear();
    showPicked(false);
    const auto due = alert_.dueStudies(medecin_, services_.clock->today());
    if (!due) {
        std::fprintf(stderr, "%s\n", qPrintable(alert_.lastError()));
        return false;
    }
    QFont bold = LstV->font();
    bold.setBold(true);
    for (const DueStudy &s : *due) {
        auto *item = new QTreeWidgetItem(LstV, {s.labo, s.nomEtude, s.dateDebut, s.dateFin});
        item->setFont(0, bold);
        item->setFont(1, bold);
        item->setForeground(1, QColor(255, 0, 0));
        item->setData(0, Qt::UserRole, s.index);
    }
    return LstV->topLevelItemCount() > 0;
}

void FrmAlerte::LstV_Click() {
    if (LstV->topLevelItemCount() == 0)
        return;
    const QList<QTreeWidgetItem *> selected = LstV->selectedItems();
    if (selected.isEmpty()) {
        services_.prompts->message(QStringLiteral("Sélectionner une étude !"), platform::MsgKind::Critical);
        return;
    }
    QTreeWidgetItem *item = selected.first();
    const bool picked = alert_.pick(item->data(0, Qt::UserRole).toLongLong());
    if (!alert_.commentWritten())
        services_.prompts->message(QStringLiteral("Le commentaire n'a pas pu être enregistré.\n") +
                                       alert_.lastError(),
                                   platform::MsgKind::Critical);
    showPicked(picked);
    if (picked)
        LblCom->setText(QStringLiteral("Commentaires sur ") + item->text(1));
}

void FrmAlerte::showPicked(bool picked) {
    // Typing goes to the picked study only.
    TxtEtude->setReadOnly(!picked);
    if (!picked)
        LblCom->setText(Commentaires);
}

void FrmAlerte::TxtEtude_MouseDown() {
    if (alert_.hasPick())
        return;
    services_.prompts->message(QStringLiteral("Sélectionnez une étude pour y inscrire un commentaire !"),
                               platform::MsgKind::Information);
    CmdQuitte->setFocus();
}

bool FrmAlerte::eventFilter(QObject *watched, QEvent *e) {
    if (watched == TxtEtude->viewport() && e->type() == QEvent::MouseButtonPress && !alert_.hasPick()) {
        TxtEtude_MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void FrmAlerte::CmdQuitte_Click() { close(); }

void FrmAlerte::closeEvent(QCloseEvent *e) {
    Form_QueryUnload();
    QWidget::closeEvent(e);
}

void FrmAlerte::Form_QueryUnload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    if (!alert_.close() && services_.prompts)
        services_.prompts->message(QStringLiteral("Le commentaire n'a pas pu être enregistré.\n") +
                                       alert_.lastError(),
                                   platform::MsgKind::Critical);
}

namespace {

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *w, std::function<void(QWidget *)> f) : QObject(w), w_(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == w_ && e->type() == QEvent::Paint && f_) {
            auto f = std::move(f_);
            f_ = nullptr;
            QMetaObject::invokeMethod(w_, [w = w_, f] { f(w); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *w_;
    std::function<void(QWidget *)> f_;
};

} // namespace

void whenPainted(QWidget *window, std::function<void(QWidget *)> f) { new FirstPaint(window, std::move(f)); }

int run(const common::Paths &paths, const platform::Services &services,
        const std::function<void(QWidget *)> &onShown) {
    FrmAlerte window(paths, services);
    if (!window.Form_Load())
        return 0;
    if (onShown)
        whenPainted(&window, onShown);
    window.show();
    return QApplication::exec();
}

} // namespace alerte
