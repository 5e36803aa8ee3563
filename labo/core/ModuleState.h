#pragma once
// The main program's shared state: the values of the settings files and the
// variables every window of the program reads. One object, made fresh per run
// (and per test).
#include "common/SettingsFiles.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace labo {

struct ModuleState : common::VsIni, common::HeureRv {
    // Weekday maxima of the selected doctor, 0 when unset.
    int16_t MaxLundi = 0, MaxMardi = 0, MaxMercredi = 0, MaxJeudi = 0, MaxVendredi = 0,
            MaxSamedi = 0, MaxDimanche = 0;
    QString MedecinAlerte;
    uint8_t ModeChoixMedecin = 0; // 0 select, 1 record start-up doctor, 2 record alert doctor
    QString CheminBase;
    QString HeureRVChoisie;
    uint8_t ModeEtudes = 0; // 0 start-up alert, 1 laboratory's studies, 2 doctor's studies
    int LargeurInitiale = 0, HauteurInitiale = 0; // twips
    int LargeurAdaptee = 0, HauteurAdaptee = 0;   // wider than 16 bits: 4K screens overflow it
    float RapportX = 1.0f, RapportY = 1.0f;
    bool ImageEnfoncee = false;
};

} // namespace labo
