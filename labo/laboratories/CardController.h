#pragma once
// The laboratory card, first tab page of the main window: its boxes bound to
// the laboratory's row (Data1) and to the laboratory and doctor's row (Data3),
// the commands of the card and the small input aids of its boxes.
//
// The laboratory selection points Data1 and Data3 at their rows; the card
// follows them. What is typed, or set by a command, is written into the row
// shown when its data control leaves it; the photo alone is saved at once.
#include "common/db/DataControl.h"
#include "labo/core/laboratories/CardRules.h"

#include <QObject>
#include <QSet>
#include <memory>

class QAction;
class QLineEdit;

namespace labo {

class FrmLabo;


class CardController : public QObject {
    Q_OBJECT
public:
    explicit CardController(FrmLabo &w);
    ~CardController() override;

    // The card's columns, for the handlers of other panels that set them by
    // program (the change is written with the row, like a typed one).
    struct Fields;
    Fields &fields() { return *fields_; }

    // The card's commands.
    void CmdNb_Click();     // visits allowed per year (also Label5_Click)
    void LblBudget_Click(); // budget
    void ImgVM_Click();     // photo chooser
    void Img1_Click();      // web site
    void Img2_Click();      // e-mail

    // Shows the photo that the laboratory's row names, at the selection and
    // after the chooser. A path that gives no picture for good is erased from
    // the row (saved at once) with its message; one that cannot be read now
    // (its folder not mounted) stays, its message shown once.
    void showPhoto();
    // Colours Label5 and LblNb after the visits allowed they show.
    void colourVisits();

    // The password box and the button that shows the password on demand.
    QAction *showPasswordAction() const { return showPassword_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindFields();
    void connectCommands();
    void maskPassword(bool masked);
    QString laboratory() const;
    bool savePhoto(const QString &path);

    FrmLabo &w_;
    std::unique_ptr<Fields> fields_;
    common::db::BoundField row_; // never changed: tells when Data1 shows another row
    QAction *showPassword_ = nullptr;
    QLineEdit *enteringTelephone_ = nullptr; // got the focus by a press still to come
    QSet<QString> unavailableSaid_;          // photo paths kept, already said
};

// The card of the main window.
CardController &cardOf(FrmLabo &w);

// Colours Label5 and LblNb after the visits allowed they show.
void colourVisits(FrmLabo &w);

struct CardController::Fields {
    explicit Fields(common::db::DataControl &Data1, common::db::DataControl &Data3);
    // Data1, the laboratory's row.
    common::db::BoundField Labo, Nom, Tel, TelP, CommuneVM, Adresse, Laboratoire, Url, Email,
        Mdp, Budget, Enfant, Marie;
    // Data3, the laboratory and doctor's row.
    common::db::BoundField Passage, Abs, Etude_encours;
};

} // namespace labo
