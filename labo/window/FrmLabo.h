#pragma once
// The main window. It owns its controls, built from the design table and
// named as the handlers name them, the window's shared variables and the
// registries through which the handlers meet. The handlers live in one
// controller per concern, built after the window by the composition root
// (labo/app): the window knows none of them.
#include "labo/window/Design.h"
#include "labo/window/Help.h"
#include "labo/window/MenuDispatcher.h"
#include "labo/window/Procedures.h"
#include "labo/core/ModuleState.h"
#include "common/Paths.h"
#include "labo/window/Scaling.h"
#include "platform/services/Services.h"
#include "common/SettingsStore.h"
#include "platform/widgets/VbLook.h"
#include "common/db/DataControl.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <array>
#include <vector>
#include <functional>
#include <memory>

class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class InstanceLock;
class MenuBar;
class CheckBox;
class ComboList;
class Frame;
class Grid;
class Image;
class Label;
class Line;
class ListBox;
class MaskedBox;
class PictureBox;
class PictureButton;
class Shape;
class TabStrip;
} // namespace platform

namespace labo {

class FrmLabo : public QMainWindow {
    Q_OBJECT
public:
    // No database is needed to build the window: the data controls join it
    // when the start-up opens the database.
    FrmLabo(ModuleState &state, const common::Paths &paths, platform::Services services,
            QWidget *parent = nullptr);
    ~FrmLabo() override;

    ModuleState &state;
    common::Paths paths; // the database folder is known once the start-up has read it
    const platform::Services services;
    // The per-user settings store (the weekday maxima): in memory until the
    // program gives the user's own.
    common::SettingsStore *settings = &memorySettings_;

    // Window level: menu bar, toolbar, left column, top right, hidden aids.
    QMenuBar *SMXP = nullptr;
    platform::PictureBox *Picture1 = nullptr;
    std::array<platform::Image *, 5> Img{}; // 0, 1, 3 and 4; there is no Img(2)
    platform::Shape *Shp = nullptr;
    platform::Line *Line1 = nullptr, *Line4 = nullptr;
    platform::Image *ImgTitre = nullptr;
    platform::Shape *Shape2 = nullptr;
    platform::Label *Label6 = nullptr, *Label7 = nullptr, *LblJour = nullptr, *LblHist = nullptr;
    platform::ListBox *LstM = nullptr, *LstL = nullptr, *LstJour = nullptr, *LstH = nullptr;
    platform::Label *LblMed = nullptr, *LblDate = nullptr;
    QPushButton *CmdFoc = nullptr;
    platform::CheckBox *Invisible = nullptr;

    // Welcome panel.
    platform::Label *LblLaboDepart = nullptr, *Label16 = nullptr, *lblVersion = nullptr;
    platform::Image *Image1 = nullptr;
    platform::Shape *Shape1 = nullptr;

    // Tab strip and its pages.
    platform::TabStrip *Ts = nullptr;
    std::array<platform::Frame *, 3> frame{};

    // What the pages hold is made when first reached: a page shown, one of
    // its controls asked for. Until then the window has only what a start
    // needs (of the agenda, its month and year). The pages' controls keep
    // their design names, as functions.
#define LABO_PAGE_CONTROLS(X)                                                                                  \
    /* Page 1, the laboratory card. */                                                                         \
    X(platform::Label, LblLabo) X(platform::Label, LblVM) X(platform::Label, LblNom) X(platform::Label, LblTel)  \
    X(platform::Label, Label12) X(platform::Label, Label9) X(platform::Label, Label4) X(platform::Label, Label8) \
    X(platform::Label, LblBudget) X(platform::Label, Label20) X(platform::Label, Label5) X(platform::Label, LblNb) \
    X(platform::Label, LblRV) X(platform::Label, LblMedRV) X(platform::Label, LblNomLabo) X(platform::Label, Label3) \
    X(platform::Label, LblUrl) X(platform::Label, Label11) X(platform::Label, LblEm)                            \
    X(platform::Label, LblLaboratoire) X(QLineEdit, Text1) X(QLineEdit, TxtUrl) X(QLineEdit, Text7)              \
    X(QLineEdit, TxtEm) X(QPlainTextEdit, TxtCommune) X(QPlainTextEdit, Text4) X(QPlainTextEdit, Text5)          \
    X(platform::MaskedBox, MEB1) X(platform::MaskedBox, MEB2) X(platform::Image, ImgVM) X(platform::Image, Img1)  \
    X(platform::Image, Img2) X(platform::CheckBox, ChkM) X(platform::CheckBox, ChkE)                            \
    X(platform::CheckBox, ChkEtude) X(platform::PictureButton, CmdNb) X(platform::PictureButton, CmdEtude)       \
    X(platform::ListBox, LstRV) X(platform::ListBox, LstS)                                                     \
    /* Page 2, "Visite / Produits présentés", and the products-presented panel. */                             \
    X(platform::Label, Lblp) X(platform::Label, Label18) X(platform::Label, LblPrLa) X(platform::Label, LblCom)  \
    X(platform::Label, LblListeMed) X(platform::Label, LblLaPro) X(platform::Label, Label10)                    \
    X(platform::Label, Label19) X(platform::Label, LblPp) X(platform::Label, Label14) X(platform::Label, Label15) \
    X(platform::ComboList, CboMed) X(platform::PictureButton, CmdEnregistreMedoc)                              \
    X(platform::PictureButton, CmdHelp) X(platform::PictureButton, CmdPp) X(platform::PictureButton, CmdQuitEnr) \
    X(platform::ListBox, LstP) X(platform::ListBox, LstLaPro) X(platform::ListBox, LstPP)                        \
    X(platform::CheckBox, ChkAbs) X(QPlainTextEdit, TxtCom) X(platform::Frame, FramePP)                         \
    /* Page 3, "Agenda", and the booking panel. */                                                             \
    X(platform::Label, Label1) X(platform::Label, Label2) X(platform::Label, Label13)                           \
    X(platform::ComboList, CboAn) X(platform::ComboList, CboMois) X(platform::Grid, FG)                         \
    X(platform::PictureButton, CmdRV) X(platform::PictureButton, CmdRVJour) X(platform::PictureButton, CmdE)     \
    X(platform::PictureButton, CmdExitRV) X(platform::PictureBox, PctRV) X(platform::MaskedBox, MEB)
#define LABO_PAGE_CONTROL_FUNCTION(Type, Name)                                                                 \
    Type *Name() const { return pageControls_.Name ? pageControls_.Name : pages().Name; }
    LABO_PAGE_CONTROLS(LABO_PAGE_CONTROL_FUNCTION)
#undef LABO_PAGE_CONTROL_FUNCTION

    // Whether the pages' controls are made yet.
    bool pagesBuilt() const { return pagesBuilt_; }
    // Runs `f` once the pages' controls are made: at once when they are, or
    // when they are made, after what was given before it, unless `context`
    // is gone by then. Wiring of those controls goes through here, so that a
    // start does not make them.
    void whenPagesBuilt(const QObject *context, std::function<void()> f) const;
    // The same for what shows a state on the pages: a later call with the
    // same `key` replaces the one still waiting, so that only the last state
    // is shown, once.
    void whenPagesBuilt(const QObject *context, const void *key, std::function<void()> f) const;

    // The connection to "Labo.mdb" of the database folder, through which the
    // rules read and write, and the data controls the window's fields are
    // bound to. They share the connection: one program, one thread, and
    // results read whole.
    common::db::Database base;
    common::db::DataControl Data1; // Labo: the selected laboratory's row (the card)
    common::db::DataControl Data3; // Passage: the selected laboratory and doctor
    common::db::DataControl Data4; // Produit: the laboratory's products, the comment box on its row
    // Opens the database and points the data controls at their tables, as at
    // start-up; false (and nothing open) when the file cannot be opened.
    bool openData(const QString &filePath);
    // The same on a database already open.
    bool openData(common::db::Database opened);
    // Writes what the bound controls hold, closes them and the connection.
    void closeData();
    // The balloon and the file dialog of the design are services.prompts.

    // The window's public procedures, called across concerns: the concern
    // that owns each one registers it in `procedures`.
    Procedures procedures;
    void Affiche_Agenda() const { procedures.Affiche_Agenda(); }
    void Affiche_Dates_RV() const { procedures.Affiche_Dates_RV(); }
    void Affiche_RV_Jour_et_Historique() const { procedures.Affiche_RV_Jour_et_Historique(); }
    void AfficheProduits() const { procedures.AfficheProduits(); }
    void CompteRV_annuel() const { procedures.CompteRV_annuel(); }
    void Labo_Par_Produit(const QString &product) const { procedures.Labo_Par_Produit(product); }
    void Existe_Etude() const { procedures.Existe_Etude(); }

    // The menu bar, addressed by position and key (built by FaitMenu);
    // builtMenu() is null until then.
    platform::MenuBar &menu() { return *menu_; }
    platform::MenuBar *builtMenu() const { return menu_.get(); }
    void FaitMenu();
    // The menu's commands, registered by the controllers that own them; the
    // bar's clicks reach them once FaitMenu has built it.
    MenuDispatcher menuCommands;

    // The welcome panel again: the tab strip and its pages hidden; the tabs
    // and the menu keep their state.
    void showWelcomePanel();
    // Makes tab `number` the selected one (its click runs), shows its page
    // and the strip.
    void showTabPage(int number);
    // Opens the connection and the data controls again on `file` after a
    // command closed them. The controls come back without a current row, so
    // the laboratory selection is cleared and the welcome panel shown: the
    // card would keep nothing typed into it. False when the database could
    // not be opened.
    bool reopenData(const QString &file);

    // The window's variables shared by the handlers.
    bool AgendaOuvert = false;
    bool ClicAbs = false;
    bool IgnorerCboMed = false;
    QString MedSelectionne;
    int16_t OngletCourant = 1;
    QString MoisMasque, AnMasque;
    uint8_t SortieDirecte = 0;
    QString LaboCourant;
    QString MedecinCourant;

    // The program folder's single-instance lock, given by the start-up;
    // released before handing over to a program that starts this one again.
    platform::InstanceLock *instanceLock = nullptr;

    // The client area under the menu bar: the window's background and drawing.
    platform::PictureBox *surface() const { return surface_; }
    // A control by its design name ("LstM", "frame(2)"); null for none. A
    // page's control is made first if need be.
    QWidget *control(const QString &name) const;

    const platform::Twips &twips() const { return twips_; }
    const scaling::Layout &layout() const { return layout_; }

    // The scaling step of the start-up, for the given screen.
    void scaleToScreen(const scaling::Screen &screen);
    // The placing of the products-presented panel and of the tab pages.
    void placeTabPages();
    // What the window sets again at every resize: background, headings,
    // fixed sizes.
    void Form_Resize();
    // The menu bar's height, twips (the menu sets it once built).
    void setMenuBarHeight(double twips);
    // Puts another menu bar in place of the designed one, with its look.
    void installMenuBar(QMenuBar *bar);

    Help &help() { return help_; }

    // Why the window is closing: the close box (or the desktop's window
    // menu), or the program's own code.
    enum class CloseReason { CloseBox, Code };
    // The closing procedure, set by the exit's handler: false keeps the
    // window open. Without one the window simply closes.
    std::function<bool(CloseReason)> Form_QueryUnload;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct PageControls {
#define LABO_PAGE_CONTROL_MEMBER(Type, Name) Type *Name = nullptr;
        LABO_PAGE_CONTROLS(LABO_PAGE_CONTROL_MEMBER)
#undef LABO_PAGE_CONTROL_MEMBER
    };
    // The pages' controls, made first if need be.
    const PageControls &pages() const;
    void buildPages();
    bool isPageRow(size_t row) const { return pageRow_[row]; }

    void build();
    void buildRow(size_t row);
    void bindMembers();
    void place(size_t row);
    void applyLayout();
    void applyGrid();
    int menuOffset() const;

    common::MemorySettingsStore memorySettings_;
    const design::Table &design_;
    scaling::Layout layout_;
    scaling::GridSizes grid_;
    platform::Twips twips_;
    platform::PictureBox *surface_ = nullptr;
    QMap<QString, QWidget *> controls_;
    Help help_;
    std::unique_ptr<platform::MenuBar> menu_;
    std::vector<bool> pageRow_;
    PageControls pageControls_;
    bool pagesBuilt_ = false;
    struct PagesBuiltCall {
        QPointer<const QObject> context;
        const void *key;
        std::function<void()> f;
    };
    mutable std::vector<PagesBuiltCall> whenPagesBuilt_;
};

// The screen a window is on, in twips, with its twips per pixel.
scaling::Screen screenOf(const QWidget *w);

} // namespace labo
