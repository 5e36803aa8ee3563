#include "labo/studies/FrmEtudes.h"

#include "common/db/Collation.h"
#include "labo/core/studies/StudyRules.h"
#include "platform/BoundWidgets.h"
#include "platform/Controls.h"
#include "platform/ListView.h"
#include "platform/PictureButton.h"
#include "platform/ProgramWindow.h"
#include "platform/VbLook.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace labo {

namespace {

using platform::MsgKind;
using platform::twips;

const QString Commentaires = QStringLiteral("Commentaires");

// The window's picture: a clipboard with a study's sheet.
QPixmap picture() {
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 60, 30), 1.2));
    g.setBrush(QColor(170, 120, 60));
    g.drawRoundedRect(QRectF(6.5, 4.5, 27, 33), 2.5, 2.5);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(9.5, 9.5, 21, 25));
    g.setBrush(QColor(160, 160, 170));
    g.drawRoundedRect(QRectF(14.5, 2.5, 11, 5), 1.5, 1.5);
    g.setPen(QPen(QColor(120, 120, 140), 1.4));
    for (int y = 15; y <= 27; y += 4)
        g.drawLine(QPointF(12.5, y), QPointF(27.5, y));
    g.setPen(QPen(QColor(220, 0, 0), 2.2));
    g.drawLine(QPointF(18, 30), QPointF(21, 33));
    g.drawLine(QPointF(21, 33), QPointF(28, 24));
    return p;
}

platform::PictureButton *button(QWidget *parent, const char *name, const QString &caption, QRect place) {
    auto *b = new platform::PictureButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setGeometry(place);
    b->setBackColour(QColor(238, 233, 213));
    return b;
}

} // namespace

FrmEtudes::FrmEtudes(ModuleState &state, const common::db::Database &base, const platform::Services &services,
                     const QString &labo, const QString &medecin, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      state_(state), services_(services), labo_(labo), medecin_(medecin) {
    setObjectName(QStringLiteral("FrmEtudes"));
    setWindowTitle(QStringLiteral("     Etudes en cours ..."));
    setModal(true);
    setFixedSize(twips(0, 0, 6990, 4140).size());
    platform::setBackColour(this, QColor(238, 233, 213));

    LstV = new platform::ListView(this);
    LstV->setObjectName(QStringLiteral("LstV"));
    LstV->setGeometry(twips(0, 0, 6975, 2415));
    LstV->setColumns({{QStringLiteral("Laboratoire"), 2000},
                      {QStringLiteral("Etude"), 2000, Qt::AlignHCenter},
                      {QStringLiteral("Date de début"), 1400, Qt::AlignHCenter},
                      {QStringLiteral("Date de fin"), 1540, Qt::AlignHCenter}});
    LstV->setColumnLook(0, true);
    LstV->setColumnLook(1, true, QColor(255, 0, 0));
    connect(LstV, &platform::ListView::click, this, &FrmEtudes::LstV_Click);

    LblCom = new platform::Label(this); // transparent: the window shows through
    LblCom->setObjectName(QStringLiteral("LblCom"));
    LblCom->setGeometry(twips(0, 2520, 4095, 255));
    LblCom->setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    TxtEtude = new QPlainTextEdit(this);
    TxtEtude->setObjectName(QStringLiteral("TxtEtude"));
    TxtEtude->setGeometry(twips(0, 2760, 4095, 1335));
    TxtEtude->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtEtude->viewport()->installEventFilter(this);
    platform::bind(Data.comment(), TxtEtude);

    LblAlerte = new platform::Label(this);
    LblAlerte->setObjectName(QStringLiteral("LblAlerte"));
    LblAlerte->setText(QStringLiteral(" ETUDES ARRIVANT à TERME ..."));
    LblAlerte->setGeometry(twips(3840, 2445, 3015, 195));
    LblAlerte->setAlignment(Qt::AlignCenter);
    LblAlerte->setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    platform::setBackColour(LblAlerte, QColor(255, 0, 0));
    platform::setForeColour(LblAlerte, QColor(255, 255, 0));
    LblAlerte->hide();

    Image1 = new platform::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(4320, 3000, 600, 585));
    Image1->setPixmap(picture());
    Image1->setScaledContents(true);

    CmdNouvelle = button(this, "CmdNouvelle", QStringLiteral("&Nouvelle étude"), twips(5280, 2760, 1455, 315));
    CmdSupprime = button(this, "CmdSupprime", QStringLiteral("&Supprimer étude"), twips(5280, 3195, 1455, 315));
    CmdQuitte = button(this, "CmdQuitte", QStringLiteral("&Quitter"), twips(5280, 3645, 1455, 315));
    connect(CmdNouvelle, &QAbstractButton::clicked, this, &FrmEtudes::CmdNouvelle_Click);
    connect(CmdSupprime, &QAbstractButton::clicked, this, &FrmEtudes::CmdSupprime_Click);
    connect(CmdQuitte, &QAbstractButton::clicked, this, &FrmEtudes::CmdQuitte_Click);

    Data.setDatabase(base);
    Form_Load();
}

FrmEtudes::~FrmEtudes() { Form_QueryUnload(); }

void FrmEtudes::Form_Load() {
    mode_ = state_.ModeEtudes;
    setWindowTitle(studies::caption(mode_, labo_, medecin_));
    LblAlerte->setVisible(mode_ == studies::Alert);
    Charge_LstV();
}

void FrmEtudes::Charge_LstV() {
    LstV->clear();
    showPicked(std::nullopt);
    // A study is added for the pair selected in the main window.
    if (labo_.isEmpty() || medecin_.isEmpty())
        CmdNouvelle->setEnabled(false);
    const auto lines = Data.list(studies::selection(mode_, labo_, medecin_, state_.MedecinAlerte),
                                 services_.clock->today());
    tellUnwrittenComment();
    if (!lines)
        services_.prompts->message(QStringLiteral("Les études n'ont pas pu être lues.\n") + Data.lastError(),
                                   MsgKind::Critical);
    lines_ = lines.value_or(std::vector<common::StudyLine>{});
    for (const common::StudyLine &s : lines_)
        LstV->addLine({s.labo, s.nomEtude, s.dateDebut, s.dateFin}, s.index);
    if (lines_.empty())
        CmdSupprime->setEnabled(false);
}

void FrmEtudes::LstV_Click() {
    if (LstV->lineCount() == 0)
        return;
    QTreeWidgetItem *line = LstV->selectedLine();
    if (!line) {
        services_.prompts->message(QStringLiteral("Sélectionner une étude !"), MsgKind::Critical);
        return;
    }
    const int at = LstV->indexOfTopLevelItem(line);
    const bool picked = Data.pick(lines_[size_t(at)].index);
    tellUnwrittenComment();
    showPicked(picked ? std::optional(lines_[size_t(at)]) : std::nullopt);
}

void FrmEtudes::showPicked(const std::optional<common::StudyLine> &study) {
    picked_ = study;
    // Typing goes to the picked study only.
    TxtEtude->setReadOnly(!study);
    LblCom->setText(study ? QStringLiteral("Commentaires sur ") + study->nomEtude : Commentaires);
}

void FrmEtudes::tellUnwrittenComment() {
    if (!Data.commentWritten())
        services_.prompts->message(QStringLiteral("Le commentaire n'a pas pu être enregistré.\n") + Data.lastError(),
                                   MsgKind::Critical);
}

void FrmEtudes::TxtEtude_MouseDown() {
    if (picked_)
        return;
    services_.prompts->message(QStringLiteral("Sélectionnez une étude pour y inscrire un commentaire !"),
                               MsgKind::Information);
    CmdQuitte->setFocus();
}

bool FrmEtudes::eventFilter(QObject *watched, QEvent *e) {
    if (watched == TxtEtude->viewport() && e->type() == QEvent::MouseButtonPress && !picked_) {
        TxtEtude_MouseDown();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void FrmEtudes::CmdNouvelle_Click() {
    const studies::NewStudyAnswer a = studies::askNewStudy(*services_.prompts, labo_, medecin_);
    if (a.outcome == studies::NewStudyAnswer::Unreadable)
        CmdQuitte->setFocus();
    if (a.outcome != studies::NewStudyAnswer::Ready)
        return;
    const bool added = Data.add(a.study).has_value();
    tellUnwrittenComment();
    if (!added) {
        services_.prompts->message(QStringLiteral("L'étude n'a pas pu être enregistrée.\n") + Data.lastError(),
                                   MsgKind::Critical);
        return;
    }
    Charge_LstV();
    CmdSupprime->setEnabled(true);
    emit studyAdded(a.study.labo, a.study.medecin);
}

void FrmEtudes::CmdSupprime_Click() {
    platform::Prompts &prompts = *services_.prompts;
    if (!picked_) {
        prompts.message(QStringLiteral("Aucune étude n'est sélectionnée !"), MsgKind::Information);
        return;
    }
    const common::StudyLine study = *picked_;
    if (!prompts.question(QStringLiteral("Supprimer ") + study.nomEtude + QStringLiteral(" ?"), {}, true))
        return;
    const bool removed = Data.remove(study.index);
    tellUnwrittenComment();
    if (!removed) {
        prompts.message(QStringLiteral("L'étude n'a pas pu être supprimée.\n") + Data.lastError(),
                        MsgKind::Critical);
        Charge_LstV();
        return;
    }
    Charge_LstV();
    emit studyRemoved(study.labo, study.medecin);
    for (const common::StudyLine &l : lines_)
        if (common::db::sameText(l.labo, study.labo))
            return;
    prompts.message(QStringLiteral("Etude supprimée !"), MsgKind::Information);
}

void FrmEtudes::CmdQuitte_Click() { accept(); }

void FrmEtudes::done(int result) {
    Form_QueryUnload();
    state_.ModeEtudes = studies::Doctor; // the alert is not shown again
    QDialog::done(result);
}

void FrmEtudes::Form_QueryUnload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    if (!Data.close())
        tellUnwrittenComment();
}

} // namespace labo
