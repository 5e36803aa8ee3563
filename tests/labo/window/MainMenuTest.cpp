/*
 * Checks the menu table `kMenu` and the bar that `FaitMenu` builds from it. Table positions are
 * 1-based: item `pos` is `kMenu[pos - 1]`, and the `menupos` constants name the positions other
 * code relies on. The build tests compare every item of the bar with its entry, including
 * submenus, fonts and icons, and check icons that are missing or unreadable. `adaptMenuAtStartup`
 * is then checked role by role, with each item's state written as three letters.
 */
#include "labo/window/MainMenu.h"
#include "platform/widgets/VbLook.h"
#include "tests/support/TestDirs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

using namespace labo;
using platform::MenuBar;

namespace {

// The folder of the built programs, whose "icones" the build fills.
const QString kBuiltProgramDir = QStringLiteral(QUORVEL_BIN_DIR);

// Gathers the bar's actions at the given positions, in the order given, so they can be compared
// with a submenu's own action list.
QList<QAction *> itemsOf(const MenuBar &bar, std::initializer_list<int> positions) {
    QList<QAction *> out;
    for (int p : positions)
        out << bar.action(p);
    return out;
}

} // namespace

TEST(MenuTable, ShapeOfTheTable) {
    // Holds every key met so far. Because the table is walked in order, finding a parent here
    // shows that the parent comes earlier in the table.
    QSet<QStringView> keys;
    int titles = 0;
    for (const MenuEntry &e : kMenu) {
        SCOPED_TRACE(e.position);
        // A separator carries neither key nor caption; every other entry needs both, and its key
        // must not repeat.
        if (e.style == MenuStyle::Separator) {
            EXPECT_TRUE(e.key.isEmpty() && e.caption.isEmpty());
        } else {
            EXPECT_FALSE(e.key.isEmpty() || e.caption.isEmpty());
            EXPECT_FALSE(keys.contains(e.key));
            keys.insert(e.key);
        }
        // A parent is always made before its children.
        if (e.parent.isEmpty())
            ++titles;
        else
            EXPECT_TRUE(keys.contains(e.parent));
        // An entry has an icon name exactly when it is drawn as a picture.
        EXPECT_EQ(e.icon.isEmpty(), e.style != MenuStyle::Picture);
        // Only positions 8, 10 and 12 carry a hint.
        EXPECT_EQ(!e.hint.isEmpty(), e.position == 8 || e.position == 10 || e.position == 12);
    }
    // The seven entries without a parent are the menu titles whose captions the build test checks.
    EXPECT_EQ(titles, 7);

    // The positions the rest of the program relies on.
    const std::map<int, QStringView> named{
        {menupos::keySource, u"keySource"},         {menupos::keyPurgerRV, u"keyPurgerRV"},
        {menupos::sepNIVORBase, u""},               {menupos::keyNIVORBase, u"keyNIVORBase"},
        {menupos::keyEtudes, u"keyEtudes"},         {menupos::keyBudgets, u"keyBudgets"},
        {menupos::keyRVmois, u"keyRVmois"},         {menupos::keySelectMedecin, u"keySelectMedecin"},
        {menupos::keyInterface, u"keyInterface"},   {menupos::keySupprimeMess, u"keySupprimeMess"},
        {menupos::keyEnregistreHRV, u"keyEnregistreHRV"},
        {menupos::keyMedecinAlerte, u"keyMedecinAlerte"}, {menupos::keyGenerer, u"keyGenerer"},
    };
    // The separator's key is empty, so the test also checks its style and parent below.
    for (const auto &[pos, key] : named)
        EXPECT_EQ(kMenu[pos - 1].key, key) << pos;
    EXPECT_EQ(kMenu[menupos::sepNIVORBase - 1].style, MenuStyle::Separator);
    EXPECT_EQ(kMenu[menupos::sepNIVORBase - 1].parent, u"keyNIVOR");
}

// A command is registered under a key the table checks as the program is
// compiled: `MenuKey` takes none of these, so a misspelt key does not build.
static_assert(isCommandKey(u"keyMax") && isCommandKey(u"KeyAccueil"));
// Letter case counts ("keymax"), and so does an extra letter; an empty key is not a command
// either.
static_assert(!isCommandKey(u"keymax") && !isCommandKey(u"keyMaxx") && !isCommandKey(u""));
static_assert(!isCommandKey(u"KeyFile") && !isCommandKey(u"keyNIVOR") && !isCommandKey(u"keyAlerte"),
              "titles and submenu heads are not commands");

TEST(FaitMenu, BuildsTheBarOfTheTableWithItsIcons) {
    MenuBar bar;
    FaitMenu(bar, kBuiltProgramDir);

    // One bar item per table entry, at the same position.
    ASSERT_EQ(bar.count(), kMenuCount);
    for (const MenuEntry &e : kMenu) {
        SCOPED_TRACE(e.position);
        EXPECT_EQ(bar.key(e.position), e.key.toString());
        EXPECT_EQ(bar.caption(e.position), e.caption.toString());
        EXPECT_EQ(bar.style(e.position), e.style);
        EXPECT_EQ(bar.hasIcon(e.position), e.style == MenuStyle::Picture); // every picture is built
        EXPECT_EQ(bar.action(e.position)->isCheckable(), e.style == MenuStyle::Check);
        // `keyRVmois` is the only item that starts disabled.
        EXPECT_EQ(bar.isEnabled(e.position), e.position != menupos::keyRVmois);
        EXPECT_FALSE(bar.isChecked(e.position));
        EXPECT_TRUE(bar.isVisible(e.position));
    }

    // The bar widget's own actions are the titles, in table order.
    QStringList titles;
    for (QAction *a : bar.widget()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Fichier", "&Maintenance", "&Afficher", "&Paramètres agenda",
                                   "&Options", "&Requête", "&Aide"}));
    // The two submenus, in their parents' menus.
    EXPECT_EQ(bar.submenu(18)->actions(), itemsOf(bar, {19, 20, 21, 22}));
    EXPECT_EQ(bar.submenu(45)->actions(), itemsOf(bar, {50, 51}));
    EXPECT_EQ(bar.submenu(34)->actions(),
              itemsOf(bar, {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(bar.submenu(54)->actions(), itemsOf(bar, {55, 56, 57, 58, 59}));
    // The menus in the font the window's own controls have for the design's.
    for (int pos = 1; pos <= bar.count(); ++pos)
        if (const QMenu *m = bar.submenu(pos)) {
            // Compared through `platform::fontFamily`, so the check holds wherever that design
            // family maps to another font.
            EXPECT_EQ(m->font().family(), platform::fontFamily(QStringLiteral("MS Sans Serif"))) << pos;
            EXPECT_EQ(m->font().pointSizeF(), 8.25) << pos;
        }
}

TEST(FaitMenu, MissingOrBrokenIconsLeaveTheItemWithoutPicture) {
    TestDirs dirs;
    QDir(dirs.paths.programDir).mkpath(QStringLiteral("icones"));
    // There are three cases: a good icon, a file that is no picture, and a name with no file.
    ASSERT_TRUE(QFile::copy(kBuiltProgramDir + "/icones/Save.ico", dirs.program("icones/Save.ico")));
    writeBytes(dirs.program("icones/delete.ico"), "not a picture");

    EXPECT_FALSE(loadIcon(dirs.paths.programDir, u"Save.ico").isNull());
    EXPECT_TRUE(loadIcon(dirs.paths.programDir, u"delete.ico").isNull());
    EXPECT_TRUE(loadIcon(dirs.paths.programDir, u"Find.ico").isNull());

    MenuBar bar;
    FaitMenu(bar, dirs.paths.programDir);
    ASSERT_EQ(bar.count(), kMenuCount);
    // Positions 2 and 3 are the only items that use "Save.ico", so they are the only ones left
    // with a picture.
    for (int pos = 1; pos <= kMenuCount; ++pos)
        EXPECT_EQ(bar.hasIcon(pos), pos == 2 || pos == 3) << pos; // the two "Save.ico" items

    // No folder at all.
    MenuBar bare;
    // Without an icon folder the bar still gets every item and caption, the last one included.
    FaitMenu(bare, dirs.root.filePath("nowhere"));
    EXPECT_EQ(bare.count(), kMenuCount);
    EXPECT_EQ(bare.caption(59), "A propos de Quorvel...");
}

TEST(FaitMenu, CaptionsHoldingADoctorsName) {
    // A '&' in the name is doubled, so "DUPONT & FILS" shows as written instead of marking a
    // shortcut letter.
    EXPECT_EQ(studiesCaption("DUPONT & FILS"), "Etudes en cours  [DUPONT && FILS]");
    EXPECT_EQ(alertDoctorCaption("MARTIN"), "&Médecin concerné par l'alerte [actuellement MARTIN]");
}

namespace {

// One letter per state: e(nabled) c(hecked) v(isible), "-" when off.
std::string state(const MenuBar &bar, int pos) {
    // Disabled, checked and hidden items give strings such as "e--" or "--v".
    std::string s;
    s += bar.isEnabled(pos) ? 'e' : '-';
    s += bar.isChecked(pos) ? 'c' : '-';
    s += bar.isVisible(pos) ? 'v' : '-';
    return s;
}

struct RoleCase {
    const char *name;
    MenuAtStartup d;
    // Items not listed must read "e-v": enabled, unchecked, visible.
    std::map<int, std::string> expected; // the items that differ from "e-v"
    QString caption50;
};

// Fills the six settings the cases vary. The other fields of `MenuAtStartup` keep their defaults
// unless a case sets them.
MenuAtStartup atStartup(uint8_t role, bool doctorsFile, int doctorCount, int16_t startupDoctor,
                        std::optional<QString> alerte, bool alertAtLogOn) {
    MenuAtStartup d;
    d.Poste = role;
    d.doctorsFile = doctorsFile;
    d.doctorCount = doctorCount;
    d.MedecinLancement = startupDoctor;
    d.alertDoctor = std::move(alerte);
    d.alertAtLogOn = alertAtLogOn;
    return d;
}

} // namespace

TEST(MenuAtStartup, StatesByRoleAndSettings) {
    const QString defaultCaption50 = "Médecin concerné par l'alerte";
    // Each case gives a role (`Poste`), whether the doctors file exists, the doctor count, the
    // start-up doctor's index and the alert doctor.
    std::vector<RoleCase> cases{
        {"doctor, all settings",
         atStartup(1, true, 3, 2, QString("R&D"), true),
         {{19, "e--"}, {35, "ecv"}, {39, "ecv"}, {43, "ecv"}, {51, "ecv"}},
         "&Médecin concerné par l'alerte [actuellement R&&D]"},
        {"secretary",
         atStartup(0, true, 3, -1, QString("MARTIN"), false),
         {{21, "e--"}, {22, "e--"}, {24, "--v"}, {28, "--v"}, {30, "--v"}, {39, "ecv"}, {43, "ecv"}},
         "&Médecin concerné par l'alerte [actuellement MARTIN]"},
        {"first start: no doctors file, no alert file",
         atStartup(1, false, 0, -1, std::nullopt, false),
         {{19, "e--"}, {35, "--v"}, {39, "ecv"}, {43, "ecv"}, {51, "--v"}},
         defaultCaption50},
        {"start-up doctor no longer listed, unknown role",
         atStartup(7, true, 3, 3, std::nullopt, true),
         {{35, "e-v"}, {39, "ecv"}, {43, "ecv"}, {51, "-cv"}},
         defaultCaption50},
    };
    // `emplace` adds `keyRVmois` as "--v" to each case, since none of them lists that item.
    for (auto &c : cases)
        c.expected.emplace(menupos::keyRVmois, "--v"); // whatever the role
    // Options off, confirmations off, cancelled appointments waiting.
    RoleCase options{"options", atStartup(1, true, 2, 0, std::nullopt, false), {}, defaultCaption50};
    // This case turns options off that the default settings leave on, so the items that follow
    // those options change state.
    options.d.InterfaceColoree = 0;
    options.d.EnregistreHeureRV = 3; // anything but 1 is off
    options.d.SansConfirmation = 1;
    options.d.cancelledAppointments = true;
    options.expected = {{19, "e--"}, {30, "--v"}, {35, "ecv"}, {41, "ecv"}, {51, "--v"}};
    cases.push_back(options);

    for (const RoleCase &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBar bar;
        FaitMenu(bar, QString());
        // Checking the item first shows that `adaptMenuAtStartup` clears it when the option is
        // off, not only sets it when it is on.
        bar.setChecked(menupos::keyInterface, true); // start-up sets both ways
        adaptMenuAtStartup(bar, c.d);
        for (int pos = 1; pos <= kMenuCount; ++pos) {
            const auto it = c.expected.find(pos);
            EXPECT_EQ(state(bar, pos), it == c.expected.end() ? "e-v" : it->second) << "item " << pos;
        }
        // Without an alert doctor, item 50 keeps the plain caption with no shortcut letter.
        EXPECT_EQ(bar.caption(menupos::keyMedecinAlerte), c.caption50);
    }
}
