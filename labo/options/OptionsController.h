#pragma once
// The "Options" menu: the start-up doctor and the alert doctor picked in the
// doctors list, the coloured interface, the booking without confirmation,
// the appointment's hour, and the alert program's start at log-on. Each
// check item's new mark is the option's new value, in force at once and
// kept in its file.
#include "labo/core/options/Options.h"

#include <QObject>

namespace labo {

class FrmLabo;

class OptionsController : public QObject {
    Q_OBJECT
public:
    // Registers the six commands on the window's menu.
    explicit OptionsController(FrmLabo &w);

    void Choix_Medecin_Lancement();  // keySelectMedecin
    void Option_Interface_Coloree(); // keyInterface
    void Option_Sans_Confirmation(); // keySupprimeMess
    void Option_Heure_RV();          // keyEnregistreHRV
    void Choix_Medecin_Alerte();     // keyMedecinAlerte
    void Option_Alerte_Demarrage();  // keyGenerer

private:
    bool checked(int position) const;
    void store(options::Option o, int position);
    void notKept(const QString &file);

    FrmLabo &w_;
};

} // namespace labo
