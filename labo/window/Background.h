#pragma once
// The coloured background of the window: a gradient from dark green at the
// left edge to pale yellow at the right, kept as the target's drawing (one
// row, carried down to the bottom).
namespace platform {
class PictureBox;
}

namespace labo {

void Fond_Degrade(platform::PictureBox &target);

} // namespace labo
