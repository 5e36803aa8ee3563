/*
 * Builds the maintenance tool's window: an info label and three buttons placed in twips, with
 * handlers that ask the user through the shared prompts service. A repair click creates a
 * Maintenance for the program folder, runs the repair and, unless it fails, the compaction, then
 * destroys it so the database is released. The working_ flag disables the buttons and refuses
 * closing while that runs, since message boxes shown mid-way let events through. The other buttons
 * relaunch the main program or close the window. Construction also clears what killed runs left in
 * the folder.
 */
#include "utile/FrmUtile.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/widgets/VbLook.h"

#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QPushButton>

namespace utile {

namespace {

using platform::twips;

// The tool's picture: a database drum with a green check.
void drawPicture(QPainter &p) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(200, 210, 230));
    p.drawRect(QRectF(5.5, 8, 19, 18));
    // The top ellipse is drawn after the body so its whole outline shows over the rectangle's top
    // edge.
    p.drawEllipse(QRectF(5.5, 23, 19, 6));
    p.drawEllipse(QRectF(5.5, 5, 19, 6));
    p.setPen(QPen(QColor(0, 150, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{15, 20}, {20, 26}, {29, 13}});
}

} // namespace

FrmUtile::FrmUtile(const common::Paths &paths, const platform::Services &services, QWidget *parent)
    : QWidget(parent), paths_(paths), services_(services) {
    setObjectName(QStringLiteral("FrmUtile"));
    setWindowTitle(QStringLiteral(" Utilitaire de maintenance de la Base Labo"));
    platform::setUpProgramWindow(this, 5040, 2775, drawPicture);

    LblInfo = new platform::Label(this); // transparent: the window shows through
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(twips(630, 0, 3795, 435));
    LblInfo->setAlignment(Qt::AlignCenter);
    LblInfo->setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 18, true));

    // Every button shares the same left edge and size; only its top differs, 630 twips apart.
    auto button = [this](const char *name, const QString &caption, int top) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(1365, top, 2430, 435));
        return b;
    };
    CmdRepare = button("CmdRepare", QStringLiteral("&Réparer et compacter"), 630);
    CmdCompacte = button("CmdCompacte", QStringLiteral("&Revenir a Quorvel"), 1260);
    CmdExit = button("CmdExit", QStringLiteral("&Quitter"), 1890);
    connect(CmdRepare, &QPushButton::clicked, this, &FrmUtile::CmdRepare_Click);
    connect(CmdCompacte, &QPushButton::clicked, this, &FrmUtile::CmdCompacte_Click);
    connect(CmdExit, &QPushButton::clicked, this, &FrmUtile::CmdExit_Click);

    // A run killed before its end leaves a copy of the database (a whole
    // "New.mdb" among them) that would otherwise stay until the next repair.
    Maintenance(paths_.programDir).removeWhatKilledRunsLeft();
}

void FrmUtile::info(const QString &text) {
    LblInfo->setText(text);
    // repaint rather than update: the work runs on the GUI thread inside the click handler, so a
    // queued paint would only show after it finished.
    LblInfo->repaint();
}

void FrmUtile::setWorking(bool working) {
    working_ = working;
    for (QPushButton *b : {CmdRepare, CmdCompacte, CmdExit})
        b->setEnabled(!working);
}

void FrmUtile::CmdRepare_Click() {
    // Guards against a second click reaching the handler while a message box shown mid-work runs
    // its event loop.
    if (working_)
        return;
    setWorking(true);
    const QString note = otherFolderNote(paths_);
    if (!note.isEmpty())
        services_.prompts->message(note, platform::MsgKind::Information);
    // Created per click with the current step hook, so a test's hook applies to that run.
    work_ = std::make_unique<Maintenance>(paths_.programDir, hook_);
    // Answering No to the repair returns true, so the compaction still runs; only a failed repair
    // skips it.
    if (RepairDatabaseX())
        CompactDatabaseX();
    work_.reset(); // lets the database go whatever happened
    setWorking(false);
}

bool FrmUtile::RepairDatabaseX() {
    info({});
    if (!services_.prompts->question(QStringLiteral("Réparer la base de Quorvel?"), {}, false,
                                     platform::MsgKind::Plain))
        return true;
    info(QStringLiteral("Réparer"));
    if (const Outcome r = work_->repair(); !r) {
        info({});
        services_.prompts->message(r.message, platform::MsgKind::Critical);
        return false;
    }
    return true;
}

bool FrmUtile::CompactDatabaseX() {
    info(QStringLiteral("Compacter"));
    // Maintenance::compact runs the check itself when the repair was declined.
    const Outcome r = work_->compact();
    if (!r) {
        info({});
        services_.prompts->message(r.message, platform::MsgKind::Critical);
        return false;
    }
    info(QStringLiteral("Terminé"));
    // A successful compaction can still carry a report, such as what a salvage lost, shown as a
    // warning.
    if (!r.message.isEmpty())
        services_.prompts->message(r.message, platform::MsgKind::Exclamation);
    return true;
}

void FrmUtile::CmdCompacte_Click() {
    if (!services_.prompts->question(QStringLiteral("Relancer Quorvel?"), {}, false, platform::MsgKind::Plain))
        return;
    const QString labo = paths_.programFile(common::files::ProgLabo);
    // When the launch fails the window stays open, so the user can still repair or quit.
    if (!services_.launcher->startProgram(labo)) {
        services_.prompts->message(
            QStringLiteral("Le programme '%1' ne peut pas être lancé.").arg(QDir::toNativeSeparators(labo)),
            platform::MsgKind::Critical);
        return;
    }
    // Goes through closeEvent like any other close.
    close();
}

void FrmUtile::CmdExit_Click() { close(); }

void FrmUtile::closeEvent(QCloseEvent *e) {
    if (working_) { // a message box shown mid-way lets events through
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace utile
