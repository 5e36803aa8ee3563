#pragma once
// The doctor's absence days (keyJourRV): the window FrmDate on his absence
// file, which the agenda reads.
#include <QObject>

namespace labo {

class FrmLabo;

class AbsencesController : public QObject {
    Q_OBJECT
public:
    explicit AbsencesController(FrmLabo &w);

    // "Jours sans RV pour congés, absences...".
    void JourRV();

private:
    FrmLabo &w_;
};

} // namespace labo
