/*
 * A modal dialog that edits one target's colours at a time. A target is picked with Opt, a
 * background is mixed with three 0–255 bars, and a text colour is picked with OptC. "&Appliquer"
 * puts the result on the main window through choice_. The steps run in a fixed order: nothing can
 * be mixed until a target is chosen; choosing one loads its present background into the bars and
 * swatches; applying disables mixing, unchecks the targets and enables "&OK". "&OK" keeps the
 * choice, reapplies what is stored and writes Vs.ini. "&Annuler" puts back the stored colours and
 * repaints.
 */
#include "labo/colours/frmCouleurs.h"

#include "labo/colours/StoredColours.h"
#include "labo/window/FrmLabo.h"
#include "common/Paths.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/widgets/VbLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace labo {

using colours::Target;
using platform::twips;

namespace {

const QColor DarkGreen(0, 64, 0);

// Radio buttons cannot be unchecked while exclusive.
template <size_t N> void clear(const std::array<QRadioButton *, N> &buttons) {
    for (QRadioButton *b : buttons) {
        // Exclusivity is restored at once, so the group behaves as radio buttons again.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

// The design's font is wider here than where the captions were laid out: a
// caption too long for its button takes a smaller size.
void fitCaption(QRadioButton *b) {
    const QStyle *s = b->style();
    // The room for text: the button's width less the indicator, the gap after it and a 2-pixel
    // margin.
    const int room = b->width() - s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) -
                     s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) - 2;
    QFont f = b->font();
    // Shrinks by a quarter point at a time and stops at 6 points even if the caption still
    // overflows; a caption that fits keeps its size.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(b->text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    b->setFont(f);
}

template <size_t N> void enable(const std::array<QRadioButton *, N> &buttons, bool on) {
    for (QRadioButton *b : buttons)
        b->setEnabled(on);
}

} // namespace

frmCouleurs::frmCouleurs(FrmLabo &w)
    : QDialog(&w, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint),
      w_(w), choice_(w.state) {
    setObjectName(QStringLiteral("frmCouleurs"));
    setWindowTitle(QStringLiteral("   Choix de Couleurs ...."));
    setModal(true);
    setFixedSize(twips(0, 0, 5025, 5100).size());
    const QFont font = platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25);
    setFont(font);
    platform::setBackColour(this, DarkGreen);

    const auto swatch = [](QWidget *parent, const char *name, QRect place, const QColor &c) {
        auto *p = new platform::PictureBox(parent);
        p->setObjectName(QLatin1String(name));
        p->setGeometry(place);
        p->setFrameStyle(QFrame::Box | QFrame::Plain);
        platform::setBackColour(p, c);
        return p;
    };
    const QFont captionFont = platform::vbFont(QStringLiteral("Times New Roman"), 9.75, true, true);
    const auto group = [&](const char *name, const QString &caption, QRect place) {
        auto *g = new QGroupBox(caption, this);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(place);
        g->setFont(captionFont);
        platform::setForeColour(g, QColor(242, 213, 70));
        return g;
    };
    const auto radio = [&](QWidget *parent, const QString &name, const QString &text, QRect place) {
        auto *r = new QRadioButton(text, parent);
        r->setObjectName(name);
        r->setGeometry(place);
        r->setFont(font);
        return r;
    };

    // The present and the new colour.
    const QFont swatchFont = platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    // PctAncCoul shows the target's present background and PctCouleurs the one being mixed; their
    // labels take the target's text colour.
    PctAncCoul = swatch(this, "PctAncCoul", twips(120, 120, 2355, 735), Qt::white);
    PctCouleurs = swatch(this, "PctCouleurs", twips(2520, 120, 2355, 735), Qt::white);
    LblAC = new platform::Label(PctAncCoul, "LblAC", QStringLiteral("Couleur présente"), twips(0, 240, 2295, 255));
    LblNC = new platform::Label(PctCouleurs, "LblNC", QStringLiteral("Nouvelle couleur"), twips(0, 240, 2295, 255));
    for (platform::Label *l : {LblAC, LblNC}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(swatchFont);
    }

    Frame1 = group("Frame1", {}, twips(120, 860, 4785, 740));
    const auto button = [&](const char *name, const QString &caption, int left) {
        auto *b = new platform::PictureButton(Frame1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setFont(font);
        b->setGeometry(twips(left, 240, 1215, 315));
        return b;
    };
    CmdAppl = button("CmdAppl", QStringLiteral("&Appliquer"), 240);
    CmdOK = button("CmdOK", QStringLiteral("&OK"), 1800);
    CmdAnnule = button("CmdAnnule", QStringLiteral("&Annuler"), 3360);

    Frame2 = group("Frame2", QStringLiteral("Sélectionnez le contrôle désiré ..."), twips(120, 1680, 4815, 800));
    // The caption at index i names the target Opt_Click reaches through Target(i), so this order
    // must follow Target's values.
    const QString targets[] = {QStringLiteral("Zone \"grisée\" de l'agenda"),
                               QStringLiteral("Fond de la liste laboratoires"), QStringLiteral("Fond des RV du jour"),
                               QStringLiteral("Fond de l'historique")};
    const QPoint places[] = {{120, 260}, {120, 500}, {2400, 260}, {2400, 500}};
    for (size_t i = 0; i < Opt.size(); ++i) {
        Opt[i] = radio(Frame2, QStringLiteral("Opt(%1)").arg(i), targets[i],
                       twips(places[i].x(), places[i].y(), 2295, 240));
        platform::setForeColour(Opt[i], QColor(0, 255, 0));
        fitCaption(Opt[i]);
        // i is captured by value, so each button reports its own index.
        connect(Opt[i], &QAbstractButton::clicked, this, [this, i] { Opt_Click(int(i)); });
    }

    Frame3 = group("Frame3", QStringLiteral("Couleur de la police du contrôle sélectionné"),
                   twips(120, 2440, 4815, 615));
    for (size_t i = 0; i < OptC.size(); ++i) {
        // Each text-colour button sits 960 twips right of the last, its swatch 240 twips after it:
        // i = 2 gives the button at 2160 and the swatch at 2400.
        const int left = 240 + 960 * int(i);
        OptC[i] = radio(Frame3, QStringLiteral("OptC(%1)").arg(i), {}, twips(left, 280, 255, 195));
        connect(OptC[i], &QAbstractButton::clicked, this, [this, i] { OptC_Click(int(i)); });
        // The swatches are named from Picture1 while the buttons' names count from 0.
        const QByteArray name = "Picture" + QByteArray::number(int(i) + 1);
        Picture[i] = swatch(Frame3, name.constData(), twips(left + 240, 240, 255, 255),
                            platform::vbColor(colours::CouleurPolice(int(i))));
    }

    frame = group("frame", QStringLiteral("Mélange des couleurs"), twips(120, 3120, 4785, 1840));
    LblR = new platform::Label(frame, "LblR", QStringLiteral("Rouge"), twips(240, 600, 615, 255));
    LblV = new platform::Label(frame, "LblV", QStringLiteral("Vert"), twips(240, 1080, 615, 255));
    LblB = new platform::Label(frame, "LblB", QStringLiteral("Bleu"), twips(240, 1560, 615, 255));
    platform::setForeColour(LblR, QColor(255, 0, 0));
    platform::setForeColour(LblV, QColor(192, 255, 192));
    platform::setForeColour(LblB, QColor(0, 255, 255));
    const auto bar = [&](const char *name, int top) {
        auto *s = new QScrollBar(Qt::Horizontal, frame);
        s->setObjectName(QLatin1String(name));
        s->setGeometry(twips(240, top, 3900, 240));
        // 0 to 255 is one channel of the colour mix() builds; a click beside the thumb moves 16.
        s->setRange(0, 255);
        s->setPageStep(16);
        // The setValue calls in Opt_Click also emit this when a value differs, repainting
        // PctCouleurs with the loaded colour.
        connect(s, &QScrollBar::valueChanged, this, &frmCouleurs::Hsb_Change); // dragged too
        return s;
    };
    HsbR = bar("HsbR", 375);
    HsbV = bar("HsbV", 840);
    HsbB = bar("HsbB", 1320);
    PctR = swatch(frame, "PctR", twips(4320, 360, 330, 315), QColor(255, 0, 0));
    PctV = swatch(frame, "PctV", twips(4320, 880, 330, 315), QColor(0, 255, 0));
    PctB = swatch(frame, "PctB", twips(4320, 1320, 330, 315), QColor(0, 0, 255));
    for (QLabel *l : {LblR, LblV, LblB})
        l->setFont(font);

    connect(CmdAppl, &QAbstractButton::clicked, this, &frmCouleurs::CmdAppl_Click);
    connect(CmdOK, &QAbstractButton::clicked, this, &frmCouleurs::CmdOK_Click);
    connect(CmdAnnule, &QAbstractButton::clicked, this, &frmCouleurs::CmdAnnule_Click);

    // Centred on the primary screen, not on the main window.
    if (QScreen *s = QApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    // Form_Load. Nothing to mix or colour until a target is chosen.
    CmdAppl->setEnabled(false);
    CmdOK->setEnabled(false);
    enableMixing(false);
}

// The first checked target's index, or -1 when none is, as after clear(Opt) in CmdAppl_Click.
int frmCouleurs::selected() const {
    for (size_t i = 0; i < Opt.size(); ++i)
        if (Opt[i]->isChecked())
            return int(i);
    return -1;
}

// Red, green and blue come from HsbR, HsbV and HsbB in that order.
colours::Rgb frmCouleurs::mix() const { return {HsbR->value(), HsbV->value(), HsbB->value()}; }

void frmCouleurs::enableMixing(bool on) {
    enable(OptC, on);
    for (QScrollBar *s : {HsbR, HsbV, HsbB})
        s->setEnabled(on);
}

void frmCouleurs::Opt_Click(int index) {
    const auto t = Target(index);
    // The bars and both swatches start from the same colour, so an untouched mix equals the
    // present background.
    const colours::Rgb present = choice_.presentBackground(t);
    platform::setBackColour(PctAncCoul, toColour(present));
    platform::setBackColour(PctCouleurs, toColour(present));
    HsbR->setValue(present.r);
    HsbV->setValue(present.g);
    HsbB->setValue(present.b);
    // The labels show the text colour held in w_.state, not the working one in choice_.
    const QColor text = platform::vbColor(colours::textColour(w_.state, t));
    platform::setForeColour(LblAC, text);
    platform::setForeColour(LblNC, text);
    CmdAppl->setEnabled(true);
    // "&OK" stays off while a target is being edited; only "&Appliquer" turns it on.
    CmdOK->setEnabled(false);
    enableMixing(true);
    // No text choice shows as checked for a newly chosen target; its text colour shows on the
    // labels.
    clear(OptC);
}

void frmCouleurs::Hsb_Change() {
    CmdAppl->setEnabled(true);
    platform::setBackColour(PctCouleurs, toColour(mix()));
}

void frmCouleurs::OptC_Click(int index) {
    CmdAppl->setEnabled(true);
    CmdOK->setEnabled(false);
    // The working text colour is stored for the selected target at once; with no target checked,
    // only the label changes.
    const int32_t colour = colours::CouleurPolice(index);
    if (const int t = selected(); t >= 0)
        choice_.setWorkingText(Target(t), colour);
    platform::setForeColour(LblNC, platform::vbColor(colour));
}

void frmCouleurs::CmdAppl_Click() {
    // Mixing is disabled and the targets unchecked below, so a new target must be chosen before
    // anything more is mixed.
    enableMixing(false);
    if (const int i = selected(); i >= 0) {
        const auto t = Target(i);
        // The background comes from the bars; the text shown is the working colour OptC_Click
        // stored.
        choice_.apply(t, mix());
        showColours(w_, t, toColour(choice_.presentBackground(t)), platform::vbColor(choice_.workingText(t)));
        // Only the agenda needs redrawing; showColours has already coloured the lists.
        if (t == Target::Agenda)
            w_.Affiche_Agenda();
    }
    clear(Opt);
    CmdAppl->setEnabled(false);
    CmdOK->setEnabled(true);
}

void frmCouleurs::CmdOK_Click() {
    // keep comes first; the reapply and the Vs.ini write that follow read w_.state.
    choice_.keep();
    // What is kept shows, a text colour chosen for a target left before
    // "&Appliquer" included.
    applyStoredColours(w_);
    // A failed write is reported, but the dialog still accepts and the kept colours stay on the
    // window.
    if (!common::writeVsIni(w_.paths.programFile(common::files::Vs), w_.state))
        w_.services.prompts->message(common::withReason(QStringLiteral("Le fichier \"Vs.ini\" n'a pas pu être écrit : "
                                                                       "les couleurs ne seront pas gardées au "
                                                                       "prochain lancement."),
                                                        w_.paths.programFile(common::files::Vs)),
                                     platform::MsgKind::Exclamation);
    done(Accepted);
}

void frmCouleurs::CmdAnnule_Click() {
    // putBack runs before the redraw and the reapply, so both show the stored colours rather than
    // any applied in this dialog.
    choice_.putBack();
    w_.Affiche_Agenda();
    applyStoredColours(w_);
    done(Rejected);
}

// Esc and the close box end here or in closeEvent and do nothing, so only "&OK" and "&Annuler"
// close the dialog, each through done().
void frmCouleurs::reject() {}

void frmCouleurs::closeEvent(QCloseEvent *e) { e->ignore(); }

} // namespace labo
