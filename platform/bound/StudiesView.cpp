/*
 * Builds the studies list, the label and the comment box on a given window, and keeps them in step
 * with a StudyTable. A click on a list line asks the table to pick that study and reports a
 * comment the move could not write. It then makes the box writable and titles the label, or leaves
 * both in their no-study state if the pick failed. Write conflicts come back from the table
 * through overwrite, which asks the user or, once the session is ending, keeps the stored text and
 * logs this workstation's text.
 */
#include "platform/bound/StudiesView.h"

#include "platform/bound/BoundWidgets.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/services/Prompts.h"
#include "platform/widgets/VbLook.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtDebug>

namespace platform {

StudiesView::StudiesView(QWidget *window, common::StudyTable &studies, Prompts &prompts, bool centred)
    : QObject(window), studies_(studies), prompts_(prompts) {
    // Applies only to the last three columns; the laboratory column is given no alignment.
    const Qt::Alignment sub = centred ? Qt::AlignHCenter : Qt::AlignLeft;
    LstV = new ListView(window);
    LstV->setObjectName(QStringLiteral("LstV"));
    LstV->setGeometry(twips(0, 0, 6975, 2415));
    LstV->setColumns({{QStringLiteral("Laboratoire"), 2000},
                      {QStringLiteral("Etude"), 2000, sub},
                      {QStringLiteral("Date de début"), 1400, sub},
                      {QStringLiteral("Date de fin"), 1540, sub}});
    LstV->setColumnLook(0, true);
    LstV->setColumnLook(1, true, QColor(255, 0, 0));
    connect(LstV, &ListView::click, this, &StudiesView::LstV_Click);

    LblCom = new Label(window); // transparent: the window shows through
    LblCom->setObjectName(QStringLiteral("LblCom"));
    LblCom->setGeometry(twips(0, 2520, 4095, 255));
    LblCom->setFont(vbFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    TxtEtude = new QPlainTextEdit(window);
    TxtEtude->setObjectName(QStringLiteral("TxtEtude"));
    TxtEtude->setGeometry(twips(0, 2760, 4095, 1335));
    TxtEtude->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sits on the viewport, which is the widget that receives the box's mouse presses.
    TxtEtude->viewport()->installEventFilter(this);
    bind(studies.comment(), TxtEtude);
    // The table may outlive the view.
    studies.Data.setChangedElsewhere([view = QPointer<StudiesView>(this)](const common::db::WriteBackFailure &f) {
        // Once the view is destroyed the pointer is null, so the table gets false and does not
        // write over the other workstation's text.
        return view && view->overwrite(f);
    });
    // Starts with no study picked: the box is read-only and the label reads plain "Commentaires".
    showPicked(std::nullopt);
}

bool StudiesView::overwrite(const common::db::WriteBackFailure &conflict) {
    const QString what = QStringLiteral("Le commentaire de l'étude ") + conflict.text("NomEtude") +
                         QStringLiteral(" a été modifié entre-temps sur un autre poste");
    if (ending_) {
        // Nobody can answer any more, so the stored text wins. This workstation's text, taken as
        // the conflict's first value when there is one, goes to the log.
        qWarning().noquote() << what +
                                    QStringLiteral(" : le texte enregistré est gardé. Texte de ce poste non "
                                                   "enregistré :\n") +
                                    (conflict.values.empty() ? QString() : conflict.values.front().toString());
        return false;
    }
    // A yes from the user writes this workstation's comment over the other one.
    return prompts_.question(what + QStringLiteral(".\n\n") + common::db::overwriteOrReloadChoice());
}

void StudiesView::show(const std::vector<common::StudyLine> &lines) {
    // The list is cleared and the pick dropped before lines_ is replaced, so positions in the list
    // and in lines_ stay the same. Each item carries the study's index for the table.
    LstV->clear();
    showPicked(std::nullopt);
    lines_ = lines;
    for (const common::StudyLine &s : lines_)
        LstV->addLine({s.laboratory, s.studyName, s.startDate, s.endDate}, s.index);
}

void StudiesView::LstV_Click() {
    // An empty list ignores clicks without showing a message.
    if (LstV->lineCount() == 0)
        return;
    QTreeWidgetItem *line = LstV->selectedLine();
    if (!line) {
        prompts_.message(QStringLiteral("Sélectionner une étude !"), MsgKind::Critical);
        return;
    }
    // The line's position in the list indexes lines_, because show adds the lines in the order of
    // lines_.
    const common::StudyLine &study = lines_[size_t(LstV->indexOfTopLevelItem(line))];
    // tellUnwrittenComment then checks whether this pick's move wrote the comment of the study
    // being left.
    const bool picked = studies_.pick(study.index);
    tellUnwrittenComment();
    // A failed pick leaves no study picked, so the box stays read-only.
    showPicked(picked ? std::optional(study) : std::nullopt);
}

void StudiesView::showPicked(const std::optional<common::StudyLine> &study) {
    picked_ = study;
    // Typing goes to the picked study only.
    TxtEtude->setReadOnly(!study);
    LblCom->setText(study ? QStringLiteral("Commentaires sur ") + study->studyName : QStringLiteral("Commentaires"));
}

void StudiesView::tellUnwrittenComment() {
    if (studies_.commentWritten())
        return;
    const QString text = QStringLiteral("Le commentaire n'a pas pu être enregistré.\n") + studies_.lastError() +
                         (studies_.lastFailure() == common::db::FailureKind::Damaged
                              ? QStringLiteral("\n\n") + common::db::repairAdvice()
                              : QString());
    if (ending_)
        qWarning().noquote() << text;
    else
        prompts_.message(text, MsgKind::Critical);
}

void StudiesView::TxtEtude_MouseDown() {
    // With a study picked, the press goes through to the box.
    if (picked_)
        return;
    prompts_.message(QStringLiteral("Sélectionnez une étude pour y inscrire un commentaire !"),
                     MsgKind::Information);
    if (focusOnRefusal)
        focusOnRefusal->setFocus();
}

bool StudiesView::eventFilter(QObject *watched, QEvent *e) {
    // Consuming the press keeps it from reaching the read-only box; the message is shown instead.
    if (watched == TxtEtude->viewport() && e->type() == QEvent::MouseButtonPress && !picked_) {
        TxtEtude_MouseDown();
        return true;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace platform
