#pragma once
// Building the main window's menu bar and the states the start-up gives its
// items.
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"

#include <QIcon>
#include <QString>
#include <cstdint>
#include <optional>

namespace labo {

// The picture of a menu item: the file `name` of the folder "icones" of the
// program folder. A missing or unreadable file gives a null icon, and the
// item is then made without a picture rather than stopping the program.
QIcon loadIcon(const QString &programDir, QStringView name);

// Adds the items of kMenu to an empty bar, in order, with their icons;
// "Rendez-vous du mois" starts disabled (it follows the agenda tab).
void FaitMenu(platform::MenuBar &bar, const QString &programDir);

// Captions that carry a doctor's name: the name is shown as typed, "&" included.
QString studiesCaption(const QString &doctor);     // item 24
QString alertDoctorCaption(const QString &doctor); // item 50

// What the start-up knows when it adapts the menu to the workstation.
struct MenuAtStartup {
    uint8_t Poste = 1;                  // 0 secretary, 1 doctor; any other value changes nothing
    bool cancelledAppointments = false; // `Visite_Tmp` holds at least one row
    bool doctorsFile = false;           // "Medecin.ini" exists in the database folder
    int doctorCount = 0;                // doctors in the doctors list
    int16_t MedecinLancement = -1;      // from "Vs.ini"
    uint8_t InterfaceColoree = 1;       // from "HeureRV.cfg"
    uint8_t EnregistreHeureRV = 1;      // from "HeureRV.cfg"
    uint8_t SansConfirmation = 0;       // from "Vs.ini"
    std::optional<QString> alertDoctor; // line 2 of "Doc_Alerte.ini" when the file exists
    bool alertAtLogOn = false;          // the value that starts the alert program exists
};

// The start-up's changes to items 19-22, 24, 28, 35, 39, 41, 43, 50 and 51 on
// a freshly built bar.
void adaptMenuAtStartup(platform::MenuBar &bar, const MenuAtStartup &d);

} // namespace labo
