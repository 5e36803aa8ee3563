#pragma once
// The studies list and the comment box that the studies windows of the main
// program and of the alert program share: the report-view list `LstV`, the
// label `LblCom` and the box `TxtEtude` bound to the comment of the study
// picked in the list. `LblCom` reads "Commentaires" while no study is
// picked; the box then takes nothing, and a press in it says so.
#include "common/StudyTable.h"

#include <QObject>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace platform {

class Label;
class ListView;
class Prompts;

class StudiesView : public QObject {
    Q_OBJECT
public:
    // Builds the three controls on `window`, at their places of both windows;
    // `centred`: the last three columns centred.
    StudiesView(QWidget *window, common::StudyTable &studies, Prompts &prompts, bool centred);

    // Lists the lines; no study is picked.
    void show(const std::vector<common::StudyLine> &lines);
    const std::vector<common::StudyLine> &lines() const { return lines_; }
    // The study picked; none until a line is.
    const std::optional<common::StudyLine> &picked() const { return picked_; }
    // Tells the user when the last move of the studies could not write a comment.
    void tellUnwrittenComment();
    // The session ends: nobody answers any more. A comment another
    // workstation changed meanwhile keeps the stored text, and what is not
    // written goes to standard error.
    void endSession() { ending_ = true; }

    void LstV_Click();
    void TxtEtude_MouseDown();

    ListView *LstV;
    Label *LblCom;
    QPlainTextEdit *TxtEtude;
    // Where the focus goes when the box refuses a press ("&Quitter").
    QWidget *focusOnRefusal = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void showPicked(const std::optional<common::StudyLine> &study);
    // The comment being written was changed on another workstation: true
    // writes this one over it.
    bool overwrite(const common::db::WriteBackFailure &conflict);

    common::StudyTable &studies_;
    Prompts &prompts_;
    std::vector<common::StudyLine> lines_;
    std::optional<common::StudyLine> picked_;
    bool ending_ = false;
};

} // namespace platform
