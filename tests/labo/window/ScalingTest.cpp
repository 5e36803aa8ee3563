// Fitting the main window to the screen, on the design table alone.
#include "labo/window/Design.h"
#include "labo/window/Scaling.h"

#include <gtest/gtest.h>

using namespace labo;
using namespace labo::scaling;

namespace {

// Runs one scaling step of the main window's design table on a given screen. It keeps what the
// step produced: the screen, the module state with its ratios and adapted sizes, the scaled layout
// and the grid sizes.
struct Scaled {
    // The layout starts as the design layout, and scalingStep then fits it to the screen against
    // the design window size and fills state. Building layout from table relies on table being
    // declared first, since members are initialised in declaration order.
    explicit Scaled(Screen s, bool minimised = false) : screen(s), layout(designLayout(table)) {
        grid = scalingStep(table, layout, state, screen, design::WindowWidth,
                           design::WindowHeight, minimised);
    }
    // Looks a control up by name; a name the table lacks records a failure that names it.
    const Placed &at(const char *name) const {
        const int i = design::indexOf(table, QString::fromLatin1(name));
        EXPECT_GE(i, 0) << name;
        return layout[size_t(i)];
    }
    // The font size the step gave the control; the tests expect 0 for an image.
    double font(const char *name) const { return at(name).fontSize; }

    const design::Table &table = design::mainWindow();
    Screen screen;
    ModuleState state;
    Layout layout;
    GridSizes grid;
};

// A screen given directly by width and height, with 15 as its third field, for the cases sized in
// twips.
Screen twips(double w, double h) { return {w, h, 15}; }

} // namespace

// At the design size both ratios are 1, so positions, fonts and grid stay those of the design
// table. resizeFixes at ratio 1 gives every image 300 by 300.
TEST(Scaling, DesignScreenKeepsTheDesign) {
    Scaled s(twips(9600, 7200));
    EXPECT_EQ(s.state.RapportX, 1.0f);
    EXPECT_EQ(s.state.RapportY, 1.0f);
    EXPECT_EQ(s.state.LargeurAdaptee, 8595);
    EXPECT_EQ(s.state.HauteurAdaptee, 6840);
    const Layout design = designLayout(s.table);
    for (const char *name : {"LstM", "Ts", "LblLabo", "FG", "MEB1", "Img(3)", "frame(2)"}) {
        const int i = design::indexOf(s.table, QString::fromLatin1(name));
        EXPECT_EQ(s.layout[size_t(i)].place, design[size_t(i)].place) << name;
    }
    EXPECT_EQ(s.font("LstM"), 9.75);
    EXPECT_EQ(s.font("Label6"), 12);
    EXPECT_EQ(s.font("LblLabo"), 10) << "the card title is 10 x RapportY whatever its size";
    EXPECT_EQ(s.at("SMXP").place.height, 375);
    EXPECT_EQ(s.grid.rowHeight, 185);
    EXPECT_EQ(s.grid.columnWidths, (std::array<int, 5>{1390, 550, 600, 700, 1300}));

    for (const Fix &f : resizeFixes(1.0f, 1870))
        if (f.name.startsWith("Img(")) {
            EXPECT_EQ(*f.width, 300);
            EXPECT_EQ(*f.height, 300);
        }
}

// 12000 is the last width still treated as narrow. One more lowers Label6 from 12 to 11, sets
// CboMois to 8, widens MEB1 and MEB2 from 1215 to 1315 and lengthens CboMois from 2715 to 2915.
TEST(Scaling, WideScreenStartsAfter12000Twips) {
    Scaled edge(twips(12000, 7200)), wide(twips(12001, 7200));
    EXPECT_EQ(edge.font("LstL"), 8.25);
    EXPECT_EQ(edge.font("Label6"), 12);
    EXPECT_NEAR(edge.at("MEB1").place.width, 1215, 0.01) << "the telephone boxes keep their width";
    EXPECT_NEAR(edge.at("CboMois").place.height, 2715, 0.01);

    EXPECT_EQ(wide.font("Label6"), 11);
    EXPECT_EQ(wide.font("LstL"), 8.25) << "RapportY 1 leaves small fonts as they are";
    EXPECT_EQ(wide.font("CboMois"), 8);
    EXPECT_NEAR(wide.at("MEB1").place.width, 1315, 0.01);
    EXPECT_NEAR(wide.at("MEB2").place.width, 1315, 0.01);
    EXPECT_NEAR(wide.at("CboMois").place.height, 2915, 0.01);
}

// The list and label fonts stop at 11 and CboMois stays at 8. LblLabo alone follows the ratio: 10
// x 1.6 = 16.
TEST(Scaling, FontsOnAWideScreen) {
    Scaled s(Screen::fromPixels(1024, 768)); // RapportY 1.6
    EXPECT_FLOAT_EQ(s.state.RapportY, 1.6f);
    EXPECT_EQ(s.font("LstM"), 11) << "9.75 x 1.6 = 15.6, capped";
    EXPECT_EQ(s.font("Label6"), 11) << "12 is capped too";
    EXPECT_EQ(s.font("LstL"), 11);
    EXPECT_EQ(s.font("CboMois"), 8);
    EXPECT_FLOAT_EQ(float(s.font("LblLabo")), 16.0f);
    EXPECT_EQ(s.font("ImgTitre"), 0) << "an image has no font";
}

TEST(Scaling, CorrectionsOfTheStartUp) {
    Scaled s(Screen::fromPixels(1280, 1024)); // RapportX 2, RapportY 2.1333
    const double rx = s.state.RapportX, ry = s.state.RapportY;
    EXPECT_EQ(rx, 2.0);
    EXPECT_NEAR(s.at("LstM").place.left, 240, 0.01);
    EXPECT_NEAR(s.at("LstM").place.top, 1820 * ry, 0.01);
    EXPECT_NEAR(s.at("Ts").place.left, 5400, 0.01);
    EXPECT_NEAR(s.at("CboMed").place.height, 3300 * ry, 0.01);
    EXPECT_NEAR(s.at("CboMois").place.left, 680, 0.01);
    EXPECT_NEAR(s.at("CboAn").place.left, 1140, 0.01);
    EXPECT_NEAR(s.at("Label5").place.width, 315, 0.01);
    EXPECT_EQ(s.grid.rowHeight, 292) << "RapportY above 1.58 counts as 1.58";
    EXPECT_EQ(s.grid.columnWidths, (std::array<int, 5>{2780, 1100, 1200, 1400, 2600}));
    EXPECT_NEAR(s.at("SMXP").place.height, 375 * ry, 0.01);
}

// Ajuste_Ecran run again on a layout already fitted to the same screen finds both ratios 1 and
// moves nothing.
TEST(Scaling, SecondRunScalesByOne) {
    Scaled s(Screen::fromPixels(1920, 1080));
    const Layout first = s.layout;
    Ajuste_Ecran(s.table, s.layout, s.state, s.screen);
    EXPECT_EQ(s.state.RapportX, 1.0f);
    EXPECT_EQ(s.state.RapportY, 1.0f);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(s.layout[i].place, first[i].place) << s.table[i].name.toStdString();
}

// A minimised window keeps ratio 1, and LstM keeps its design place and font.
TEST(Scaling, MinimisedWindowIsNotScaled) {
    Scaled s(Screen::fromPixels(1920, 1080), true);
    EXPECT_EQ(s.state.RapportX, 1.0f);
    EXPECT_EQ(s.at("LstM").place, design::Rect({120, 1820, 2415, 750}));
    EXPECT_EQ(s.font("LstM"), 9.75);
}

// Adapted sizes are the design ones times the ratios: 8595 x 4 = 34380 and 6840 x 3 = 20520 at
// 2560 by 1440, and 8595 x 6 = 51570 and 6840 x 4.5 = 30780 at 3840 by 2160.
TEST(Scaling, LargeScreensStart) {
    struct Case {
        int w, h;
        int width, height;
        float rx, ry;
    };
    for (const Case &c : {Case{2560, 1440, 34380, 20520, 4.0f, 3.0f},
                          Case{3840, 2160, 51570, 30780, 6.0f, 4.5f}}) {
        Scaled s(Screen::fromPixels(c.w, c.h));
        EXPECT_EQ(s.state.LargeurAdaptee, c.width);
        EXPECT_EQ(s.state.HauteurAdaptee, c.height);
        EXPECT_EQ(s.state.RapportX, c.rx);
        EXPECT_EQ(s.state.RapportY, c.ry);
        EXPECT_NEAR(s.at("Ts").place.width, 6795 * c.rx, 0.01);
        EXPECT_NEAR(s.at("Ts").place.left + s.at("Ts").place.width, 9495 * c.rx, 0.01);
        EXPECT_EQ(s.grid.columnWidths[0], int(1390 * c.rx));
    }
}

// resizeFixes yields, per control name, the optional sizes and positions to set on each resize; a
// field left unset, like Text1's width here, is not changed.
TEST(Scaling, SizesSetAgainAtEveryResize) {
    std::map<QString, Fix> fixes;
    for (const Fix &f : resizeFixes(3.0f, 4000))
        fixes[f.name] = f;
    EXPECT_EQ(*fixes["Img(0)"].width, 899);
    EXPECT_EQ(*fixes["Img(4)"].height, 899);
    EXPECT_EQ(*fixes["Picture1"].height, 1319);
    EXPECT_EQ(*fixes["LblLabo"].height, 380);
    EXPECT_EQ(*fixes["MEB"].left, 1400) << "centred in the booking panel";
    EXPECT_EQ(*fixes["MEB"].width, 1200);
    EXPECT_FALSE(fixes["Text1"].width.has_value());
}

// One colour per column from 0 to the width inclusive, so 101 colours for 100 and none for 0. Red
// reaches 255 at column 59, green at 95, and the last column has blue 202.
TEST(Background, GradientColours) {
    EXPECT_TRUE(gradientColumns(0).empty()) << "no width, nothing painted";
    const auto c = gradientColumns(100);
    ASSERT_EQ(c.size(), 101u);
    EXPECT_EQ(c[0], QColor(4, 47, 27));
    EXPECT_EQ(c[58].red(), 251);
    EXPECT_EQ(c[59].red(), 255) << "red is full at 60 % of the width";
    EXPECT_LT(c[94].green(), 255);
    EXPECT_EQ(c[95].green(), 255);
    EXPECT_EQ(c[99], QColor(255, 255, 200));
    EXPECT_EQ(c[100].blue(), 202);
}
