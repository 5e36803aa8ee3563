#pragma once
// The workstation hand-over commands of the menu: the secretary's copy of her
// database, and the doctor's update from that copy through the update program.
#include "common/update/Gate.h"

#include <QObject>
#include <QString>

namespace labo {

class FrmLabo;

class HandoverController : public QObject {
    Q_OBJECT
public:
    // Registers the two commands on the window's menu dispatcher.
    explicit HandoverController(FrmLabo &w);

    void Copie_Base_Secretariat();   // keySource
    void Mise_A_Jour_Base_Medecin(); // keyNIVORBase

    // Asked before each file step of the update command; tests fail or stop
    // the command there.
    common::update::Gate gate;

private:
    bool updatePossible();
    void resumeWork(const QString &message, bool doctorsDatabase);

    FrmLabo &w_;
};

} // namespace labo
