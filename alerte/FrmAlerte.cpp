/*
 * Builds the alert window from fixed twip positions, then Form_Load reads the settings, opens the
 * database and lists the doctor's due studies. run shows the window only when that list has a
 * line, and runs the event loop until the window closes. The list and the comment box belong to
 * the StudiesView built on the StudyAlert's studies table. Closing by the button, by the window's
 * close or by the destructor goes through Form_QueryUnload, which closes the data once and tells
 * the user through the view when a pending comment could not be written.
 */
#include "alerte/FrmAlerte.h"

#include "common/TextFile.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/widgets/VbLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <cstdio>

namespace alerte {

namespace {

using platform::twips;

const QColor Background(238, 233, 213);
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

FrmAlerte::FrmAlerte(const common::Paths &paths, const platform::Services &services, QWidget *parent)
    : QWidget(parent), paths_(paths), services_(services) {
    setObjectName(QStringLiteral("FrmAlerte"));
    setWindowTitle(QStringLiteral("     Etudes en cours ..."));
    // The picture drawn for the program window is shown again as Image1.
    const QPixmap picture = platform::setUpProgramWindow(this, 6990, 4140, drawPicture);
    platform::setBackColour(this, Background);

    LblAlerte = new platform::Label(this);
    LblAlerte->setObjectName(QStringLiteral("LblAlerte"));
    LblAlerte->setText(QStringLiteral(" ETUDES ARRIVANT A TERME..."));
    LblAlerte->setGeometry(twips(4320, 2520, 2535, 200));
    // The design's font is replaced by a wider one: the caption takes the room
    // it needs, up to the window's edge, rather than lose its end.
    LblAlerte->resize(qMin(qMax(LblAlerte->width(), LblAlerte->sizeHint().width()), width() - LblAlerte->x()),
                      LblAlerte->height());
    platform::setBackColour(LblAlerte, QColor(255, 0, 0));
    platform::setForeColour(LblAlerte, QColor(255, 255, 0));

    // LstV, LblCom and TxtEtude are the view's widgets; the form only keeps pointers to them.
    view_ = new platform::StudiesView(this, alert_.studies, *services_.prompts, false);
    LstV = view_->LstV;
    LblCom = view_->LblCom;
    TxtEtude = view_->TxtEtude;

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
    view_->focusOnRefusal = CmdQuitte;
}

// When closeEvent has already run Form_QueryUnload, this call does nothing.
FrmAlerte::~FrmAlerte() { Form_QueryUnload(); }

bool FrmAlerte::Form_Load() {
    const auto settings = readAlerteSettings(paths_);
    if (!settings) {
        // Only a settings file too large to read is reported; any other missing setting ends the
        // program silently.
        if (const auto tooLarge = common::tooLargeMessage(paths_.programFile(common::files::DocAlerte)))
            std::fprintf(stderr, "%s\n", qPrintable(*tooLarge));
        return false;
    }
    doctor_ = settings->doctor;
    if (!alert_.open(settings->databasePath)) {
        // Started at log-on: nobody is there to read a message box.
        std::fprintf(stderr, "%s\n", qPrintable(alert_.lastError()));
        return false;
    }
    setWindowTitle(QStringLiteral("  Etudes arrivant à terme"));
    // The list is filled before the notice is told, so the notice goes to a message box only when
    // the window will show.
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
    // Today comes from the services' clock, not from the system.
    const auto due = alert_.dueStudies(doctor_, services_.clock->today());
    // Nullopt means the query failed. An empty list is not an error, and it gives false through
    // the line count below.
    if (!due) {
        std::fprintf(stderr, "%s\n", qPrintable(alert_.lastError()));
        return false;
    }
    view_->show(*due);
    return LstV->lineCount() > 0;
}

void FrmAlerte::LstV_Click() { view_->LstV_Click(); }

void FrmAlerte::TxtEtude_MouseDown() { view_->TxtEtude_MouseDown(); }

void FrmAlerte::CmdQuitte_Click() { close(); }

void FrmAlerte::closeEvent(QCloseEvent *e) {
    // The event is never ignored: the window closes even when the comment could not be written.
    Form_QueryUnload();
    QWidget::closeEvent(e);
}

void FrmAlerte::Form_QueryUnload() {
    // The destructor and closeEvent both come here; the flag lets alert_.close() and its message
    // run once.
    if (unloaded_)
        return;
    unloaded_ = true;
    if (!alert_.close())
        view_->tellUnwrittenComment();
}

namespace {

class FirstPaint : public QObject {
public:
    // Parented to the widget, so the filter is deleted with it and whenPainted needs no owner.
    FirstPaint(QWidget *w, std::function<void(QWidget *)> f) : QObject(w), w_(w), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        // f_ is moved out and cleared on the first paint, so later paints pass through untouched.
        if (o == w_ && e->type() == QEvent::Paint && f_) {
            auto f = std::move(f_);
            f_ = nullptr;
            // Queued, so f runs from the event loop after the paint event has been handled.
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
    // Nothing to show returns 0 without entering the event loop.
    if (!window.Form_Load())
        return 0;
    // Registered before show, so the first paint is caught.
    if (onShown)
        whenPainted(&window, onShown);
    window.show();
    return QApplication::exec();
}

} // namespace alerte
