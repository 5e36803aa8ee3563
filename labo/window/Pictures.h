#pragma once
// The pictures of the main window, drawn by the program: the title, the
// welcome picture, the toolbar icons, the two link pictures of the card and
// the help button.
#include "labo/window/Design.h"

#include <QPixmap>

namespace labo {

QPixmap picture(design::Picture which);

} // namespace labo
