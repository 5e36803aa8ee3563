#pragma once
// The pictures of the main window: the title, the welcome picture, the
// toolbar icons, the two link pictures of the card and the help button.
// Drawn at build time (labo/icones/make_pictures.cpp) and built into the
// program.
#include "labo/window/Design.h"

#include <QImage>

namespace labo {

// The picture as the program holds it (read-only, nothing copied); null for
// None.
QImage picture(design::Picture which);

} // namespace labo
