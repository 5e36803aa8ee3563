/*
 * Maps each colour target to its control on the main window and paints stored colours onto it.
 * applyStoredColours walks colours::Targets, applying at once to the lists and deferring the
 * agenda until its grid exists.
 */
#include "labo/colours/StoredColours.h"

#include "labo/window/FrmLabo.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/VbLook.h"

namespace labo {

using colours::Target;

QWidget *colourTarget(const FrmLabo &w, Target t) {
    switch (t) {
    case Target::Agenda: return w.FG();
    case Target::Laboratories: return w.LstL;
    case Target::Today: return w.LstJour;
    case Target::History: break;
    }
    // History, and any value outside the three cases above, lands on LstH.
    return w.LstH;
}

void showColours(const FrmLabo &w, Target t, const QColor &back, const QColor &text) {
    QWidget *c = colourTarget(w, t);
    platform::setForeColour(c, text);
    if (t != Target::Agenda)
        platform::setBackColour(c, back);
}

void applyStoredColours(const FrmLabo &w) {
    for (Target t : colours::Targets) {
        // t is copied because, for the agenda, the lambda may run after the loop has moved on.
        const auto apply = [&w, t] {
            showColours(w, t, toColour(colours::background(w.state, t)),
                        platform::vbColor(colours::textColour(w.state, t)));
        };
        // The agenda's grid is made when its page first shows.
        static const char agendaColours = 0;
        // A static's address is the same on every call, so each call of applyStoredColours passes
        // whenPagesBuilt the same key.
        if (t == Target::Agenda)
            w.whenPagesBuilt(&w, &agendaColours, apply);
        else
            apply();
    }
}

QColor toColour(colours::Rgb c) { return QColor(c.r, c.g, c.b); }

} // namespace labo
