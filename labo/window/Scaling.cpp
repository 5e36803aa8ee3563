/*
 * Computes the main window's layout as data. designLayout copies the design table's places and
 * font sizes. scalingStep sets the module's adapted size from the screen, calls Ajuste_Ecran to
 * scale every control, then applies fixed corrections and returns the grid sizes. The Layout is
 * indexed like the design table, and controls are found by name through that index. The ratios
 * stored in ModuleState are read again by framePPPlace, and resizeFixes takes the width ratio as
 * an argument.
 */
#include "labo/window/Scaling.h"

#include <algorithm>
#include <cmath>

namespace labo::scaling {

using design::Kind;
using design::Rect;

namespace {

// Half-way values go to the even integer.
double round(double v) { return std::nearbyint(v); }

// The layout and the table share indices, so the layout must come from designLayout(t). A name
// absent from the table gives nullptr, and the caller then skips its correction.
Placed *find(const design::Table &t, Layout &layout, const char *name) {
    const int i = design::indexOf(t, QString::fromLatin1(name));
    return i < 0 ? nullptr : &layout[size_t(i)];
}

} // namespace

Layout designLayout(const design::Table &t) {
    Layout out;
    out.reserve(t.size());
    for (const auto &c : t)
        out.push_back({c.place, design::hasFont(c.kind) ? c.font.size : 0});
    return out;
}

void Ajuste_Ecran(const design::Table &t, Layout &layout, ModuleState &m, const Screen &screen,
                 bool minimised) {
    if (minimised)
        return;
    // A window without size keeps the ratios it had.
    if (m.LargeurInitiale > 0 && m.HauteurInitiale > 0) {
        // An initial width of 9600 adapted to 19200, for example, gives RapportX 2.
        m.RapportX = float(double(m.LargeurAdaptee) / m.LargeurInitiale);
        m.RapportY = float(double(m.HauteurAdaptee) / m.HauteurInitiale);
    }
    const double rx = m.RapportX, ry = m.RapportY;
    for (size_t i = 0; i < t.size(); ++i) {
        Placed &p = layout[i];
        if (t[i].kind != Kind::Line) // lines have no place of their own
            p.place = {p.place.left * rx, p.place.top * ry, p.place.width * rx,
                       p.place.height * ry};
        // On a wide screen, only fonts under 10 points grow with the height ratio, and then any
        // font over 11 is capped. 8 points with ry 1.5 becomes 12 and then 11, while a 10-point
        // font stays 10.
        if (screen.wide() && p.fontSize > 0) {
            if (p.fontSize < 10)
                p.fontSize *= ry;
            if (p.fontSize > 11)
                p.fontSize = 11;
        }
    }
    if (screen.wide())
        if (Placed *month = find(t, layout, "CboMois"))
            month->fontSize = 8;
    // Unlike the other fonts, this one follows ry whatever the screen's width.
    if (Placed *title = find(t, layout, "LblLabo"))
        title->fontSize = 10 * ry;
    // A second call then scales by 1, unless the adapted size changes in between.
    m.LargeurInitiale = m.LargeurAdaptee;
    m.HauteurInitiale = m.HauteurAdaptee;
}

GridSizes scalingStep(const design::Table &t, Layout &layout, ModuleState &m,
                      const Screen &screen, double windowWidth, double windowHeight,
                      bool minimised) {
    // Set in design twips before Ajuste_Ecran, so this position is then scaled like the rest.
    if (Placed *ts = find(t, layout, "Ts")) {
        ts->place.left = 2700;
        ts->place.top = 450;
    }
    // Whole twips, and no 16-bit limit: 4K screens go past 32767.
    m.LargeurInitiale = int(round(windowWidth));
    m.HauteurInitiale = int(round(windowHeight));
    // The window keeps its share of the design screen: a window 9000 twips wide on a 19200-twip
    // screen gives 19200 * 9000 / 9600 = 18000, so RapportX becomes 2.
    m.LargeurAdaptee = int(round(screen.width * m.LargeurInitiale / DesignScreenWidth));
    m.HauteurAdaptee = int(round(screen.height * m.HauteurInitiale / DesignScreenHeight));

    Ajuste_Ecran(t, layout, m, screen, minimised);
    // Read after Ajuste_Ecran; for a minimised window these are the ratios left by the previous
    // call.
    const double rx = m.RapportX, ry = m.RapportY;

    if (Placed *menu = find(t, layout, "SMXP"))
        menu->place.height = std::max(menu->place.height, 330.0);
    // Dividing by rx undoes the scaling of these widths, so they keep their design width, with 100
    // twips more on a wide screen.
    for (const char *phone : {"MEB1", "MEB2"})
        if (Placed *p = find(t, layout, phone)) {
            p->place.width /= rx;
            if (screen.wide())
                p->place.width += 100;
        }
    if (Placed *month = find(t, layout, "CboMois")) {
        // Centres the box in a span that starts at 340 * rx and is 1455 * rx wide. With rx 2 and
        // width 1000, left = 680 + (2910 - 1000) / 2 = 1635.
        month->place.left = 340 * rx + (1455 * rx - month->place.width) / 2;
        month->place.top = 1080 * ry;
        if (screen.wide())
            month->place.height += 200;
    }
    if (Placed *year = find(t, layout, "CboAn")) {
        year->place.left = 570 * rx + (975 * rx - year->place.width) / 2;
        year->place.top = 480 * ry;
    }
    if (Placed *med = find(t, layout, "CboMed"))
        med->place = {480 * rx, 960 * ry, 1935 * rx, 3300 * ry};
    if (Placed *l5 = find(t, layout, "Label5"))
        l5->place.width /= rx;

    GridSizes g;
    // The row height stops growing past a height ratio of 1.58: ry 2 gives 185 * 1.58 = 292.3,
    // rounded to 292.
    g.rowHeight = int(round(185 * std::min(ry, 1.58)));
    const std::array<double, 5> widths{1390, 550, 600, 700, 1300};
    for (size_t c = 0; c < widths.size(); ++c)
        g.columnWidths[c] = int(round(widths[c] * rx));
    return g;
}

design::Rect framePPPlace(const ModuleState &m) {
    const double rx = m.RapportX, ry = m.RapportY;
    return {-180 * rx, 500 * ry, 3255 * rx, 4840 * ry};
}

design::Rect tabPagePlace(const QRectF &c) {
    return {c.left() - 20, c.top(), c.width() + 40, c.height() + 20};
}

std::vector<Fix> resizeFixes(float ratioX, double bookingInnerWidth) {
    const double rx = ratioX;
    const double picture = 300 * rx - (rx - 1) / 2; // square, following the width
    std::vector<Fix> f{
        {"LblVM", {}, {}, 300},       {"LblNomLabo", {}, {}, 300}, {"Text1", {}, {}, 285},
        {"LblBudget", {}, {}, 250},   {"LblLabo", {}, {}, 380},    {"Lblp", {}, {}, 250},
        {"MEB", bookingInnerWidth / 2 - 1200.0 / 2, 1200, 255},
        {"MEB1", {}, {}, 250},        {"MEB2", {}, {}, 250},       {"TxtUrl", {}, {}, 285},
        {"TxtEm", {}, {}, 285},       {"Text7", {}, {}, 285},      {"CmdHelp", {}, 495, 495},
    };
    for (const char *img : {"Img(0)", "Img(1)", "Img(4)", "Img(3)"})
        f.push_back({img, {}, picture, picture});
    f.push_back({"Picture1", {}, {}, 440 * rx - (rx - 1) / 2});
    return f;
}

std::vector<QColor> gradientColumns(double w) {
    std::vector<QColor> out;
    // Also rejects NaN, since every comparison with NaN is false.
    if (!(w > 0))
        return out;
    float red = 0, green = 45, blue = 25;
    // The channels only grow, so they are clamped from above only. With w = 100, red reaches 255
    // at x = 59 and green at x = 95, while blue ends near 25 + 1.75 * 101, about 202.
    const auto channel = [](float v) { return int(std::min(round(v), 255.0)); };
    const int last = int(round(w));
    out.reserve(size_t(last) + 1);
    // One colour per column from 0 to the rounded width inclusive, so w = 100 gives 101 colours.
    // Each channel is increased before use, so even the first column is past the starting values.
    for (int x = 0; x <= last; ++x) {
        red += float(425 / w);
        green += float(220 / w);
        blue += float(175 / w);
        out.emplace_back(channel(red), channel(green), channel(blue));
    }
    return out;
}

} // namespace labo::scaling
