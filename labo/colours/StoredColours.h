#pragma once
// The colours the user chose, as they show on the main window: the agenda's
// text and the three lists' backgrounds and texts. The agenda's full days
// take theirs when the agenda is drawn.
#include "labo/core/colours/ColourChoice.h"

#include <QColor>

class QWidget;

namespace labo {

class FrmLabo;

// The control a target colours: the agenda grid, or one of the lists.
QWidget *colourTarget(const FrmLabo &w, colours::Target t);

// Gives a list its background and text colours, or the agenda its text
// colour (its background stays: the full days have their own).
void showColours(const FrmLabo &w, colours::Target t, const QColor &back, const QColor &text);

// What the settings hold, on the window: the start-up's colours, and what
// "&Annuler" puts back.
void applyStoredColours(const FrmLabo &w);

QColor toColour(colours::Rgb c);

} // namespace labo
