#pragma once
// Formats of the small settings files of the program folder and of the
// doctors file. Value lines are comma-separated decimal numbers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace common {

enum class ReadStatus { Ok, Missing, Unreadable };

// "Vs.ini": 19 values. Defaults are the values used when the file is missing.
struct VsIni {
    int16_t MedecinLancement = -1;
    int16_t ZoneGriseeR = 255, ZoneGriseeV = 150, ZoneGriseeB = 150;
    int16_t FondLaboR = 255, FondLaboV = 255, FondLaboB = 255;
    int16_t FondRVJourR = 255, FondRVJourV = 255, FondRVJourB = 255;
    int16_t FondHistoR = 255, FondHistoV = 255, FondHistoB = 255;
    int32_t PoliceAgenda = 0, PoliceLabo = 0, PoliceRVJour = 0, PoliceHisto = 0;
    uint8_t Poste = 1;            // 1 doctor's workstation, 0 secretary's
    uint8_t SansConfirmation = 0; // 0 or 1
};

// "HeureRV.cfg": two bytes; a value other than 1 counts as off.
struct HeureRv {
    uint8_t EnregistreHeureRV = 1;
    uint8_t InterfaceColoree = 1;
};

// "Doc_Alerte.ini": the database folder, then the alert doctor.
struct DocAlerte {
    QString databaseDir;
    QString doctor;
    int lines = 0; // how many lines the file held
};

// Parses one value line into exactly `count` integers; nullopt when the count
// differs or a value is not a plain decimal integer.
std::optional<std::vector<long long>> parseValueLine(const QString &line, int count);

QString formatVsIni(const VsIni &v);
ReadStatus readVsIni(const QString &path, VsIni &out);
bool writeVsIni(const QString &path, const VsIni &v);

QString formatHeureRv(const HeureRv &v);
ReadStatus readHeureRv(const QString &path, HeureRv &out);
bool writeHeureRv(const QString &path, const HeureRv &v);

// "CheminBase.cfg": the path of the database file as picked.
std::optional<QString> readCheminBaseCfg(const QString &path);
bool writeCheminBaseCfg(const QString &path, const QString &databasePath);
// The database folder: the picked path without its last 9 characters ("/Labo.mdb").
QString databaseDirFromPath(const QString &databasePath);

std::optional<DocAlerte> readDocAlerte(const QString &path);
bool writeDocAlerte(const QString &path, const QString &databaseDir, const QString &doctor);

// "Medecin.ini": one doctor a line, as typed; empty list when missing.
std::optional<QStringList> readMedecinIni(const QString &path);

} // namespace common
