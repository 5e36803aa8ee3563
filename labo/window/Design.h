#pragma once
// The main window as designed: one row per control, in design order, with
// its kind, container, place in twips before scaling, caption, font, colours
// and state at opening. The window is built from it and the scaling walks it.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace labo::design {

enum class Kind {
    MenuBar,
    Label,
    TextBox,
    MultiLineText, // several lines, vertical scroll bar
    List,
    SimpleCombo,   // text field over a list always open
    DropDownCombo, // drop-down list, nothing to type
    CheckBox,
    Image,
    Shape,
    Line,
    PictureBox,
    Frame,
    Button, // picture-and-caption button with the hover highlight
    PlainButton,
    MaskedBox,
    Grid,
    TabStrip,
};

// Kinds without a font (images and drawings) keep none through the scaling.
bool hasFont(Kind k);

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect &) const = default;
};

struct Font {
    QString family = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class Align { Left, Center, Right };

enum class Picture { None, Title, Welcome, Web, Mail, Help, NewDoctor, NewLaboratory, Agenda, Quit };

enum Flag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Sorted = 1u << 2,
    Border = 1u << 3,   // single border
    AutoSize = 1u << 4, // sized to its text
    Hand = 1u << 5,     // hand pointer
    Stretch = 1u << 6,  // picture stretched to the control
    NoFrame = 1u << 7,  // button: the picture alone
    WindowBack = 1u << 8, // background: the desktop's window colour
    WorkspaceBack = 1u << 9, // background: the desktop's workspace colour
    OneLine = 1u << 10, // label: one line, a name too long for it cut short with "…"
};

struct Control {
    QString name{};   // as the handlers name it: "LstM", "frame(1)", "Img(3)"
    Kind kind = Kind::Label;
    QString parent{}; // "FrmLabo" for the window itself
    Rect place{};     // relative to the parent, twips
    QString caption{}; // tabs: one caption per line; text boxes: their text
    Font font{};
    // Colour numbers; none: the kind's default. A shape's fore is its border,
    // its back its filling. Labels without a back are transparent.
    std::optional<int32_t> fore{};
    std::optional<int32_t> back{};
    Align align = Align::Left;
    unsigned flags = 0;
    QString mask{};    // masked boxes
    QString toolTip{};
    Picture picture = Picture::None;
};

using Table = std::vector<Control>;

inline const QString Window = QStringLiteral("FrmLabo");

// The window's design client area, twips, drawn for a 9600 x 7200 screen.
constexpr double WindowWidth = 8595, WindowHeight = 6840;

// Every control of the main window, containers before what they hold.
const Table &mainWindow();

// Index of the named row, -1 when there is none.
int indexOf(const Table &t, const QString &name);

} // namespace labo::design
