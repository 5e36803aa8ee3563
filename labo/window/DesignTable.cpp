/*
 * Defines the main window's design table. build writes the rows out once, containers ahead of the
 * controls they hold, and mainWindow keeps them in a function-local static and hands them out by
 * reference. Short helpers supply the fonts, the container names that rows refer to by text, and
 * the colours used by several rows. hasFont and indexOf answer questions about kinds and rows for
 * any code that walks the table.
 */
#include "labo/window/Design.h"

#include "platform/widgets/VbLook.h"

namespace labo::design {

namespace {

using platform::rgb;

// The design's default font, MS Sans Serif 8.25, not bold; italic and underline stay false. It
// equals a Control's default Font, so a row without `.font` looks the same as one with sans().
Font sans(double size = 8.25, bool bold = false) { return {QStringLiteral("MS Sans Serif"), size, bold}; }
// Bold MS Sans Serif; sansBold(9.75) is used by LstM, LblRV, Lblp and the agenda's ANNEE and MOIS
// labels.
Font sansBold(double size = 8.25) { return sans(size, true); }
// Times New Roman, with bold and italic filled in member order and underline left false. times(12,
// true) is the bold 12-point of Médecins, Laboratoires and the card's two section titles;
// times(9.75, true, true) is the bold italic of ChkEtude.
Font times(double size, bool bold = false, bool italic = false) {
    return {QStringLiteral("Times New Roman"), size, bold, italic};
}
// Courier New, plain: the fixed-width font of LstLaPro (9 points) and its two headings, Passé le
// and Revient le (8.25).
Font courier(double size) { return {QStringLiteral("Courier New"), size}; }

// The parent of the window-level rows, the same text as design::Window.
const QString W = Window;
// Parents are matched by name, so each of these strings must equal the `name` of a row listed
// earlier. This PictureBox holds the four toolbar images and the hover shape and lines.
const QString Toolbar = QStringLiteral("Picture1");
// frame(0), page 1: the representative and the laboratory.
const QString Card = QStringLiteral("frame(0)");
// frame(1), page 2: the products, with FramePP inside it.
const QString Products = QStringLiteral("frame(1)");
// frame(2), page 3: the agenda, with PctRV inside it.
const QString AgendaPage = QStringLiteral("frame(2)");
// The frame inside frame(1) holding the products presented that day and CmdQuitEnr; hidden at
// opening.
const QString PP = QStringLiteral("FramePP");
// The PictureBox inside frame(2) holding the appointment date box and its two buttons; hidden at
// opening.
const QString Booking = QStringLiteral("PctRV");

// Colour numbers made by platform::rgb for colours that several rows share. Grey64 is the back of
// LblLabo, Lblp, Label16 and CboMed and the fore of LblDate and LblRV.
constexpr int32_t Grey64 = rgb(64, 64, 64);
// The fore of the section titles LblVM and LblNomLabo, and of Label5 and LblNb.
constexpr int32_t DarkGreen = rgb(0, 64, 0);
// The fore of the two banner labels, LblLabo and Lblp, over a Grey64 back.
constexpr int32_t Yellow = rgb(255, 255, 0);
// The fore of lblVersion and of the booking panel's Label13.
constexpr int32_t DarkRed = rgb(192, 0, 0);
// The fore of TxtUrl and LblPrLa, and the back of LstLaPro.
constexpr int32_t Maroon = rgb(128, 0, 0);
// The menu bar's back, the fore of Label16, LblMedRV, LstRV, CboMed and LstPP, and the back of the
// booking buttons CmdE and CmdExitRV.
constexpr int32_t White = rgb(255, 255, 255);
// Written as the number 0 rather than through rgb; the back of LblMedRV, LstRV and LstPP and the
// fore of LstP.
constexpr int32_t Black = 0;

// Called only from mainWindow. Each place is in twips relative to its parent, so a window position
// adds up the chain: LblLabo at 1200, 45 inside frame(0) at 2700, 450 starts at 3900, 495 before
// scaling. Places may fall outside the parent: FramePP at left -180 in frame(1) starts at 2520,
// and CmdFoc at left 12000 lies to the right of the 8595-twip WindowWidth. Shp, Line1 and Line4
// keep the zero Rect.
Table build() {
    // The phone mask shared by MEB1 (Tél) and MEB2 (Port); MEB, the appointment date, gets no mask
    // and keeps the empty default.
    const QString phone = QStringLiteral("## ## ## ## ##");
    // Each row uses C++20 designated initializers. They must follow Control's member order (name,
    // kind, parent, place, caption, font, fore, back, align, flags, mask, toolTip, picture):
    // fields may be skipped but not reordered. Skipped fields keep their defaults: no colours,
    // Align::Left, no flags, MS Sans Serif 8.25. Label13's `.font = {.underline = true}` keeps
    // that family and size and only adds the underline. Flags combine with |, as Sorted | Disabled
    // on LstL. A container row moved below the rows it holds would break the containers-first
    // order.
    return {
        // Window level: menu bar, toolbar, left column, top right, hidden aids.
        {.name = "SMXP", .kind = Kind::MenuBar, .parent = W, .place = {0, 0, 855, 375},
         .font = sans(), .back = White},
        {.name = "Picture1", .kind = Kind::PictureBox, .parent = W, .place = {240, 480, 2025, 440},
         .flags = Border},
        {.name = "Img(0)", .kind = Kind::Image, .parent = Toolbar, .place = {120, 70, 300, 300},
         .flags = Stretch, .toolTip = "Enregistrer un nouveau médecin", .picture = Picture::NewDoctor},
        {.name = "Img(1)", .kind = Kind::Image, .parent = Toolbar, .place = {600, 70, 300, 300},
         .flags = Stretch, .toolTip = "Enregistrer un nouveau laboratoire",
         .picture = Picture::NewLaboratory},
        {.name = "Img(3)", .kind = Kind::Image, .parent = Toolbar, .place = {1080, 70, 300, 300},
         .flags = Stretch, .toolTip = "Planning des rendez vous", .picture = Picture::Agenda},
        {.name = "Img(4)", .kind = Kind::Image, .parent = Toolbar, .place = {1560, 70, 300, 300},
         .flags = Stretch, .toolTip = "Sortie de programme", .picture = Picture::Quit},
        // The raised frame of the toolbar picture under the pointer.
        {.name = "Shp", .kind = Kind::Shape, .parent = Toolbar, .flags = Hidden},
        {.name = "Line1", .kind = Kind::Line, .parent = Toolbar, .flags = Hidden},
        {.name = "Line4", .kind = Kind::Line, .parent = Toolbar, .flags = Hidden},
        // The frame goes over the title picture, or the picture would hide it.
        {.name = "ImgTitre", .kind = Kind::Image, .parent = W, .place = {560, 1095, 1500, 300},
         .flags = Stretch, .picture = Picture::Title},
        {.name = "Shape2", .kind = Kind::Shape, .parent = W, .place = {560, 1095, 1500, 300},
         .fore = rgb(149, 233, 251)},
        {.name = "Label6", .kind = Kind::Label, .parent = W, .place = {120, 1595, 2415, 240},
         .caption = "Médecins", .font = times(12, true), .align = Align::Center},
        {.name = "LstM", .kind = Kind::List, .parent = W, .place = {120, 1820, 2415, 750},
         .font = sansBold(9.75), .fore = rgb(255, 255, 192), .back = rgb(128, 128, 128),
         .flags = Sorted},
        {.name = "Label7", .kind = Kind::Label, .parent = W, .place = {120, 2595, 2415, 240},
         .caption = "Laboratoires", .font = times(12, true), .align = Align::Center},
        {.name = "LstL", .kind = Kind::List, .parent = W, .place = {120, 2820, 2415, 1200},
         .font = sansBold(), .flags = Sorted | Disabled},
        {.name = "LblJour", .kind = Kind::Label, .parent = W, .place = {0, 4130, 2655, 240},
         .caption = "ce jour", .font = times(9.75), .align = Align::Center, .flags = Hidden},
        {.name = "LstJour", .kind = Kind::List, .parent = W, .place = {120, 4340, 2415, 615},
         .font = sansBold(), .flags = Disabled},
        {.name = "LblHist", .kind = Kind::Label, .parent = W, .place = {0, 5010, 2655, 240},
         .caption = "Historique des Rendez-vous", .font = times(9.75), .align = Align::Center,
         .flags = Hidden},
        {.name = "LstH", .kind = Kind::List, .parent = W, .place = {120, 5220, 2415, 1200},
         .font = sans(), .flags = Disabled},
        {.name = "LblMed", .kind = Kind::Label, .parent = W, .place = {7920, 280, 105, 225},
         .font = times(9.75, true), .align = Align::Right, .flags = AutoSize},
        {.name = "LblDate", .kind = Kind::Label, .parent = W, .place = {8325, 280, 825, 210},
         .font = times(8.25), .fore = Grey64, .align = Align::Center, .flags = AutoSize},
        {.name = "CmdFoc", .kind = Kind::PlainButton, .parent = W, .place = {12000, 1080, 255, 255}},
        {.name = "Invisible", .kind = Kind::CheckBox, .parent = W, .place = {840, 1140, 735, 195},
         .flags = Hidden},

        // Welcome panel.
        {.name = "LblLaboDepart", .kind = Kind::Label, .parent = W, .place = {3600, 720, 5055, 375},
         .caption = "Aucun  laboratoire n'est enregistré", .font = sansBold(13.5),
         .align = Align::Center},
        {.name = "Image1", .kind = Kind::Image, .parent = W, .place = {3600, 1560, 5055, 1575},
         .flags = Stretch, .picture = Picture::Welcome},
        {.name = "Label16", .kind = Kind::Label, .parent = W, .place = {4650, 3720, 3075, 195},
         .caption = "Sélectionnez le médecin, puis le laboratoire", .fore = White, .back = Grey64,
         .align = Align::Center, .flags = AutoSize},
        {.name = "Shape1", .kind = Kind::Shape, .parent = W, .place = {4800, 4440, 2775, 855},
         .back = rgb(255, 255, 192)},
        {.name = "lblVersion", .kind = Kind::Label, .parent = W, .place = {5040, 4880, 2415, 255},
         .caption = "version", .font = times(9.75, true), .fore = DarkRed, .align = Align::Center},

        // Tab strip and its pages, laid over it at start-up, frame(2) in front.
        {.name = "Ts", .kind = Kind::TabStrip, .parent = W, .place = {2700, 450, 6795, 6015},
         .caption = "Laboratoire\nVisite / Produits présentés", .flags = Hidden},
        {.name = "frame(0)", .kind = Kind::Frame, .parent = W, .place = {2700, 450, 6795, 6015},
         .flags = Hidden},
        {.name = "frame(1)", .kind = Kind::Frame, .parent = W, .place = {2700, 450, 6795, 6015},
         .flags = Hidden},
        {.name = "frame(2)", .kind = Kind::Frame, .parent = W, .place = {2700, 450, 6795, 6015},
         .flags = Hidden},

        // Page 1, the laboratory card: the representative.
        {.name = "LblLabo", .kind = Kind::Label, .parent = Card, .place = {1200, 45, 4575, 350},
         .font = sansBold(13.5), .fore = Yellow, .back = Grey64, .align = Align::Center,
         .flags = Border | OneLine},
        {.name = "LblVM", .kind = Kind::Label, .parent = Card, .place = {240, 520, 3015, 300},
         .caption = "DELEGUE MEDICAL", .font = times(12, true), .fore = DarkGreen,
         .align = Align::Center, .flags = WorkspaceBack},
        {.name = "LblNom", .kind = Kind::Label, .parent = Card, .place = {240, 820, 855, 255},
         .caption = "Nom", .font = sansBold()},
        {.name = "Text1", .kind = Kind::TextBox, .parent = Card, .place = {240, 1000, 2775, 285},
         .font = sansBold(), .fore = rgb(0, 0, 128)},
        {.name = "LblTel", .kind = Kind::Label, .parent = Card, .place = {240, 1400, 375, 255},
         .caption = "Tél", .font = sansBold()},
        {.name = "MEB1", .kind = Kind::MaskedBox, .parent = Card, .place = {600, 1380, 1215, 250},
         .mask = phone},
        {.name = "Label12", .kind = Kind::Label, .parent = Card, .place = {1880, 1400, 375, 255},
         .caption = "Port", .font = sansBold()},
        {.name = "MEB2", .kind = Kind::MaskedBox, .parent = Card, .place = {2280, 1380, 1215, 250},
         .mask = phone},
        {.name = "Label9", .kind = Kind::Label, .parent = Card, .place = {240, 1620, 1455, 255},
         .caption = "Adresse", .font = sansBold()},
        {.name = "TxtCommune", .kind = Kind::MultiLineText, .parent = Card,
         .place = {240, 1800, 2775, 525}, .font = sansBold()},
        {.name = "Label4", .kind = Kind::Label, .parent = Card, .place = {3600, 1080, 975, 255},
         .caption = "Photo", .font = sansBold(), .align = Align::Right},
        {.name = "ImgVM", .kind = Kind::Image, .parent = Card, .place = {4800, 600, 950, 975},
         .flags = Stretch | Border | Hand},
        {.name = "ChkM", .kind = Kind::CheckBox, .parent = Card, .place = {3320, 1830, 1095, 255},
         .caption = "Marié(e)"},
        {.name = "ChkE", .kind = Kind::CheckBox, .parent = Card, .place = {3320, 2060, 1095, 255},
         .caption = "Enfant(s)"},
        {.name = "Label8", .kind = Kind::Label, .parent = Card, .place = {4440, 1680, 1575, 255},
         .caption = "Budget disponible", .font = sansBold(), .fore = rgb(128, 128, 128),
         .align = Align::Center},
        {.name = "LblBudget", .kind = Kind::Label, .parent = Card, .place = {4800, 1920, 945, 250},
         .align = Align::Center, .flags = Border | Hand},
        {.name = "Label20", .kind = Kind::Label, .parent = Card, .place = {5850, 1950, 255, 255},
         .caption = "€"},
        {.name = "CmdNb", .kind = Kind::Button, .parent = Card, .place = {240, 2340, 250, 250},
         .caption = "..."},
        {.name = "Label5", .kind = Kind::Label, .parent = Card, .place = {540, 2385, 315, 195},
         .fore = DarkGreen, .flags = AutoSize | Hand},
        {.name = "LblNb", .kind = Kind::Label, .parent = Card, .place = {4050, 2385, 75, 195},
         .fore = DarkGreen, .flags = AutoSize},
        {.name = "LblRV", .kind = Kind::Label, .parent = Card, .place = {4200, 2340, 2055, 255},
         .caption = "Rendez-vous avec", .font = sansBold(9.75), .fore = Grey64,
         .align = Align::Center},
        {.name = "LblMedRV", .kind = Kind::Label, .parent = Card, .place = {5175, 2610, 105, 200},
         .font = times(8.25, true), .fore = White, .back = Black, .flags = AutoSize},
        {.name = "LstRV", .kind = Kind::List, .parent = Card, .place = {4440, 2880, 1695, 930},
         .font = times(9.75, true), .fore = White, .back = Black},
        {.name = "LstS", .kind = Kind::List, .parent = Card, .place = {3240, 2640, 1215, 645},
         .font = sans(), .flags = Sorted | Hidden},

        // Page 1: the laboratory.
        {.name = "LblNomLabo", .kind = Kind::Label, .parent = Card, .place = {240, 2640, 3015, 300},
         .caption = "LABORATOIRE", .font = times(12, true), .fore = DarkGreen,
         .align = Align::Center, .flags = WorkspaceBack},
        {.name = "Label3", .kind = Kind::Label, .parent = Card, .place = {240, 2940, 2295, 255},
         .caption = "Adresse", .font = sansBold()},
        {.name = "Text4", .kind = Kind::MultiLineText, .parent = Card, .place = {240, 3120, 3255, 735}},
        {.name = "LblUrl", .kind = Kind::Label, .parent = Card, .place = {240, 4000, 1935, 255},
         .caption = "URL (site internet)", .font = sansBold()},
        {.name = "Img1", .kind = Kind::Image, .parent = Card, .place = {2565, 3960, 900, 225},
         .flags = Stretch | Hand, .toolTip = "Lancer la connexion", .picture = Picture::Web},
        {.name = "TxtUrl", .kind = Kind::TextBox, .parent = Card, .place = {240, 4200, 3255, 285},
         .font = sansBold(), .fore = Maroon},
        {.name = "Label11", .kind = Kind::Label, .parent = Card, .place = {240, 4640, 1335, 255},
         .caption = "Mot de passe", .font = sansBold()},
        {.name = "Text7", .kind = Kind::TextBox, .parent = Card, .place = {1440, 4560, 2055, 285}},
        {.name = "LblEm", .kind = Kind::Label, .parent = Card, .place = {240, 4960, 1815, 255},
         .caption = "Adresse électronique", .font = sansBold()},
        {.name = "Img2", .kind = Kind::Image, .parent = Card, .place = {2565, 4920, 900, 225},
         .flags = Stretch | Hand, .toolTip = "Lancer un courrier", .picture = Picture::Mail},
        {.name = "TxtEm", .kind = Kind::TextBox, .parent = Card, .place = {240, 5160, 3255, 285}},
        {.name = "ChkEtude", .kind = Kind::CheckBox, .parent = Card, .place = {4100, 3920, 1680, 255},
         .caption = "Etude en cours", .font = times(9.75, true, true)},
        {.name = "CmdEtude", .kind = Kind::Button, .parent = Card, .place = {5740, 3900, 300, 255},
         .caption = "?..."},
        {.name = "LblLaboratoire", .kind = Kind::Label, .parent = Card,
         .place = {3720, 4245, 3135, 255}, .caption = "MMMMMMMMMM", .align = Align::Center,
         .flags = OneLine},
        {.name = "Text5", .kind = Kind::MultiLineText, .parent = Card, .place = {4080, 4440, 2415, 975}},

        // Page 2, "Visite / Produits présentés".
        {.name = "Lblp", .kind = Kind::Label, .parent = Products, .place = {1560, 240, 3375, 230},
         .font = sansBold(9.75), .fore = Yellow, .back = Grey64, .align = Align::Center,
         .flags = OneLine},
        {.name = "Label18", .kind = Kind::Label, .parent = Products, .place = {240, 720, 2415, 255},
         .caption = "Liste des médicaments", .font = sansBold()},
        {.name = "CboMed", .kind = Kind::SimpleCombo, .parent = Products,
         .place = {480, 960, 1935, 3300}, .font = sansBold(), .fore = White, .back = Grey64,
         .flags = Sorted},
        {.name = "CmdEnregistreMedoc", .kind = Kind::Button, .parent = Products,
         .place = {2440, 950, 975, 280}, .caption = "Enregistrer"},
        {.name = "LblPrLa", .kind = Kind::Label, .parent = Products, .place = {3600, 960, 3015, 255},
         .font = sansBold(), .fore = Maroon, .align = Align::Center, .flags = OneLine},
        {.name = "LstP", .kind = Kind::List, .parent = Products, .place = {4200, 1200, 1935, 1620},
         .font = sansBold(), .fore = Black, .back = rgb(224, 224, 224), .flags = Sorted},
        {.name = "ChkAbs", .kind = Kind::CheckBox, .parent = Products,
         .place = {2880, 1800, 1250, 1215},
         .caption = "Ne s'est pas présenté à son dernier rendez-vous", .font = times(8.25, true)},
        {.name = "LblCom", .kind = Kind::Label, .parent = Products, .place = {4080, 3000, 2535, 255},
         .caption = "Commentaires sur le produit", .flags = Disabled},
        {.name = "TxtCom", .kind = Kind::MultiLineText, .parent = Products,
         .place = {4080, 3240, 2295, 855}, .flags = Disabled},
        {.name = "CmdHelp", .kind = Kind::Button, .parent = Products, .place = {3000, 3360, 495, 495},
         .flags = NoFrame, .picture = Picture::Help},
        {.name = "LblListeMed", .kind = Kind::Label, .parent = Products,
         .place = {120, 4320, 2655, 255}, .align = Align::Center},
        {.name = "LblLaPro", .kind = Kind::Label, .parent = Products, .place = {2640, 4220, 3855, 255},
         .font = sansBold(), .align = Align::Center, .flags = OneLine},
        {.name = "Label10", .kind = Kind::Label, .parent = Products, .place = {4280, 4380, 855, 255},
         .caption = "Passé le", .font = courier(8.25)},
        {.name = "Label19", .kind = Kind::Label, .parent = Products, .place = {5240, 4380, 1215, 255},
         .caption = "Revient le", .font = courier(8.25)},
        {.name = "LstLaPro", .kind = Kind::List, .parent = Products, .place = {2640, 4560, 3915, 930},
         .font = courier(9), .fore = rgb(255, 255, 128), .back = Maroon},
        {.name = "CmdPp", .kind = Kind::Button, .parent = Products, .place = {480, 4800, 1935, 480},
         .caption = "Produits présentés le jour\ndu rendez vous"},
        {.name = "FramePP", .kind = Kind::Frame, .parent = Products, .place = {-180, 500, 3255, 4840},
         .flags = Hidden},
        {.name = "LblPp", .kind = Kind::Label, .parent = PP, .place = {120, 560, 3015, 255},
         .caption = "Produits présentés ce jour", .font = sansBold(), .align = Align::Center},
        {.name = "LstPP", .kind = Kind::List, .parent = PP, .place = {720, 800, 1935, 1395},
         .font = sansBold(), .fore = White, .back = Black, .flags = Sorted},
        {.name = "Label14", .kind = Kind::Label, .parent = PP, .place = {240, 2400, 2775, 450},
         .caption = "Double click dans la liste de droite si le produit est présenté",
         .align = Align::Center},
        {.name = "Label15", .kind = Kind::Label, .parent = PP, .place = {240, 2880, 2775, 495},
         .caption = "Double click dans la liste de gauche pour supprimer un produit présenté",
         .align = Align::Center},
        {.name = "CmdQuitEnr", .kind = Kind::Button, .parent = PP, .place = {600, 4320, 2055, 375},
         .caption = "&Quitter et enregistrer"},

        // Page 3, "Agenda".
        {.name = "Label1", .kind = Kind::Label, .parent = AgendaPage, .place = {560, 240, 975, 255},
         .caption = "ANNEE", .font = sansBold(9.75), .align = Align::Center},
        {.name = "CboAn", .kind = Kind::DropDownCombo, .parent = AgendaPage,
         .place = {570, 480, 975, 315}, .font = sansBold(), .fore = rgb(238, 233, 213),
         .back = rgb(48, 126, 173)},
        {.name = "Label2", .kind = Kind::Label, .parent = AgendaPage, .place = {360, 840, 1455, 255},
         .caption = "MOIS", .font = sansBold(9.75), .align = Align::Center},
        {.name = "CboMois", .kind = Kind::SimpleCombo, .parent = AgendaPage,
         .place = {345, 1080, 1455, 2715}, .font = sansBold(), .back = rgb(231, 227, 201)},
        {.name = "FG", .kind = Kind::Grid, .parent = AgendaPage, .place = {2040, 30, 4605, 5650}},
        {.name = "CmdRV", .kind = Kind::Button, .parent = AgendaPage, .place = {240, 4200, 1575, 315},
         .caption = "&Fixer rendez-vous"},
        {.name = "CmdRVJour", .kind = Kind::Button, .parent = AgendaPage,
         .place = {240, 4800, 1575, 495}, .caption = "&Connaitre les RV\npour une journée"},
        {.name = "PctRV", .kind = Kind::PictureBox, .parent = AgendaPage,
         .place = {90, 3840, 1900, 1760}, .flags = Hidden | Border | WindowBack},
        {.name = "Label13", .kind = Kind::Label, .parent = Booking, .place = {0, 75, 1815, 255},
         .caption = "Date du Rendez vous", .font = {.underline = true}, .fore = DarkRed,
         .align = Align::Center},
        {.name = "MEB", .kind = Kind::MaskedBox, .parent = Booking, .place = {390, 420, 1100, 255}},
        {.name = "CmdE", .kind = Kind::Button, .parent = Booking, .place = {450, 800, 975, 295},
         .caption = "&Enregistrer", .back = White},
        {.name = "CmdExitRV", .kind = Kind::Button, .parent = Booking, .place = {450, 1200, 975, 295},
         .caption = "&Annuler", .back = White},
    };
}

} // namespace

// True for every kind except Image, Shape and Line. PictureBox and Frame count as having a font,
// so rows of those kinds keep theirs through the scaling.
bool hasFont(Kind k) { return k != Kind::Image && k != Kind::Shape && k != Kind::Line; }

// The table is built on the first call and kept for the life of the program. C++ runs this
// initialisation once even with concurrent callers, and each call returns the same object, so
// references and indices into it stay valid.
const Table &mainWindow() {
    static const Table t = build();
    return t;
}

// A linear search from the front with QString's exact, case-sensitive comparison; the first row
// with the name wins. In mainWindow(), "SMXP" gives 0, "Picture1" 1 and "Img(0)" 2. It works on
// any Table, not only that one.
int indexOf(const Table &t, const QString &name) {
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == name)
            return int(i);
    // Also the result for an empty table, or for a name that differs only in case.
    return -1;
}

} // namespace labo::design
