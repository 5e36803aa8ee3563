#pragma once
// The start-up of the main program: everything the main window does before it
// first shows, in order, and what it does each time it becomes active.
#include "platform/services/InstanceLock.h"
#include "labo/window/Scaling.h"
#include "labo/core/appointments/Appointments.h"

#include <QString>
#include <functional>
#include <optional>

namespace labo::startup {
class EarlyRead;
}

namespace labo {

class FrmLabo;

class Startup {
public:
    enum class Issue {
        Run,        // the window may show
        End,        // the program ends, without the window's closing procedure
        HandedOver, // handed over to the update program: close without question or backup
    };

    // `lock` is the program folder's single-instance lock, kept for the life
    // of the program. `screen`: the screen to scale to (tests inject one).
    Startup(FrmLabo &w, platform::InstanceLock &lock,
            std::optional<scaling::Screen> screen = std::nullopt);

    Issue Form_Load();
    void Form_Activate();
    // The visits allowed and their caption, side by side on the card.
    static void placeVisitCount(FrmLabo &w);

    // Shows the studies window as the start-up alert, modal; set once the
    // studies window exists.
    std::function<void()> showStudies;
    // Hands the start-up doctor's lists, read early, to whoever shows them;
    // none: they are read again.
    std::function<void(appointments::DoctorLists)> takeReadLists;
    // The database's first reads, begun as the program started; none: the
    // start-up reads all itself.
    startup::EarlyRead *earlyRead = nullptr;

private:
    Issue handoverSteps();
    Issue sequence();
    bool readDatabasePath();
    void loadMedications();
    bool loadDoctors();
    bool readOptions();
    bool readSettings();
    void fillLaboratories(const QStringList *read);
    void adaptToWorkstation();
    void readAlertDoctor();
    void testStudies();

    FrmLabo &w_;
    platform::InstanceLock &lock_;
    std::optional<scaling::Screen> screen_;
    bool doctorsFile_ = false;
    std::optional<QString> alertDoctor_;
};

} // namespace labo
