#pragma once
// Fitting the main window to the screen: once at start-up every control is
// moved and resized by the ratio of the screen to the 9600 x 7200 twips the
// window was drawn for, fonts are adapted on wide screens and a few controls
// get fixed corrections; at every resize a few sizes are set again.
//
// Pure functions of the design table, the screen and the module's ratios:
// the window applies what they compute.
#include "labo/window/Design.h"
#include "labo/core/ModuleState.h"

#include <QColor>
#include <QRectF>
#include <array>
#include <optional>
#include <vector>

namespace labo::scaling {

constexpr double DesignScreenWidth = 9600, DesignScreenHeight = 7200;
constexpr double WideScreen = 12000; // wider than this, in twips, is a wide screen

struct Screen {
    double width = DesignScreenWidth;   // twips
    double height = DesignScreenHeight; // twips
    double twipsPerPixel = 15;          // 96 dpi
    static Screen fromPixels(int width, int height, double twipsPerPixel = 15) {
        return {width * twipsPerPixel, height * twipsPerPixel, twipsPerPixel};
    }
    bool wide() const { return width > WideScreen; }
};

// A control's place (relative to its container, twips) and font size in
// points (0 for kinds without a font), one per row of the design table.
struct Placed {
    design::Rect place;
    double fontSize = 0;
};
using Layout = std::vector<Placed>;

Layout designLayout(const design::Table &t);

// Moves and resizes every control by the ratios of the adapted size to the
// initial one, adapts the fonts on a wide screen, and makes the adapted size
// the initial one, so that a second run scales by 1. A minimised window is
// left as it is.
void Ajuste_Ecran(const design::Table &t, Layout &layout, ModuleState &m, const Screen &screen,
                 bool minimised = false);

// The agenda grid's row height and column widths, twips.
struct GridSizes {
    int rowHeight = 0;
    std::array<int, 5> columnWidths{};
};

// The scaling step of the start-up, on a window of the given size (twips):
// sets the module's sizes and ratios and returns the grid's sizes; the
// window's new size is LargeurAdaptee x HauteurAdaptee.
GridSizes scalingStep(const design::Table &t, Layout &layout, ModuleState &m,
                      const Screen &screen, double windowWidth, double windowHeight,
                      bool minimised = false);

// Where the products-presented panel goes inside its page, and where each tab
// page goes over the tab strip's client area (both twips).
design::Rect framePPPlace(const ModuleState &m);
design::Rect tabPagePlace(const QRectF &client);

// A size set again at every resize, whatever the screen (twips).
struct Fix {
    QString name;
    std::optional<double> left, width, height;
};
// `bookingInnerWidth` is the inner width of the booking panel, where the date
// box is centred.
std::vector<Fix> resizeFixes(float ratioX, double bookingInnerWidth);

// Colour of each pixel column of the coloured background, dark green at the
// left edge to pale yellow at the right; none for an area without width.
std::vector<QColor> gradientColumns(double innerWidth);

} // namespace labo::scaling
