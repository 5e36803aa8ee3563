/*
 * Reads and writes the one-line settings files "Vs.ini" and "HeureRV.cfg", the database-path file,
 * the alert file and the doctors file, all through readLines and writeLines. The value-file
 * readers go through firstLine, which tells a missing file from an unreadable or empty one. The
 * line is then split by parseValueLine and each field is range-checked; on any failure the output
 * struct is left as it was, so the caller's defaults stand. Each format function writes its fields
 * in the order its reader indexes them, and each write replaces the whole file.
 */
#include "common/SettingsFiles.h"

#include "common/TextFile.h"

#include <QFile>
#include <limits>

namespace common {

// The line is split at every comma, so an empty line or a trailing comma gives an empty part,
// which fails the count or the number test. Parts are trimmed, so " 12 , 3" reads as 12 and 3.
std::optional<std::vector<long long>> parseValueLine(const QString &line, int count) {
    const QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    std::vector<long long> out;
    out.reserve(count);
    for (const QString &p : parts) {
        bool ok = false;
        // Base 10 refuses a "0x" prefix or a fraction; a value beyond the long long range sets ok
        // to false.
        const long long v = p.trimmed().toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
        out.push_back(v);
    }
    return out;
}

namespace {

// The range test is done on the long long value and defaults to the full range of T; lo and hi
// narrow it, as for colour parts of 0..255 held in int16_t.
template <class T> bool fits(long long v, long long lo = std::numeric_limits<T>::min(),
                             long long hi = std::numeric_limits<T>::max()) {
    return v >= lo && v <= hi;
}

// Missing is returned only when nothing exists at path. An existing path that readLines refuses (a
// folder, too large, a read error), or a file with no line, is Unreadable. Only the first line is
// returned.
std::optional<QString> firstLine(const QString &path, ReadStatus &status) {
    if (!QFile::exists(path)) {
        status = ReadStatus::Missing;
        return std::nullopt;
    }
    auto lines = readLines(path);
    if (!lines || lines->isEmpty()) {
        status = ReadStatus::Unreadable;
        return std::nullopt;
    }
    status = ReadStatus::Ok;
    return lines->first();
}

} // namespace

// Writes the 19 fields in readVsIni's index order: launch doctor, four RGB triples, four font
// values, Poste, SansConfirmation. The defaults give
// "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0".
QString formatVsIni(const VsIni &v) {
    const long long vals[] = {v.MedecinLancement, v.ZoneGriseeR, v.ZoneGriseeV, v.ZoneGriseeB,
                              v.FondLaboR, v.FondLaboV, v.FondLaboB,
                              v.FondRVJourR, v.FondRVJourV, v.FondRVJourB,
                              v.FondHistoR, v.FondHistoV, v.FondHistoB,
                              v.PoliceAgenda, v.PoliceLabo, v.PoliceRVJour, v.PoliceHisto,
                              v.Poste, v.SansConfirmation};
    QStringList parts;
    for (long long x : vals)
        parts << QString::number(x);
    return parts.join(QLatin1Char(','));
}

// out is assigned only after every check passes, so on Missing or Unreadable it keeps what the
// caller put in it.
ReadStatus readVsIni(const QString &path, VsIni &out) {
    ReadStatus st;
    const auto line = firstLine(path, st);
    if (!line)
        return st;
    const auto v = parseValueLine(*line, 19);
    if (!v)
        return ReadStatus::Unreadable;
    const auto &x = *v;
    // Index 0 accepts any int16_t value, indexes 1..12 (colour parts) accept 0..255, indexes
    // 13..16 accept any int32_t, and indexes 17 and 18 accept 0..255.
    if (!fits<int16_t>(x[0]))
        return ReadStatus::Unreadable;
    for (int i = 1; i <= 12; ++i)
        if (!fits<int16_t>(x[i], 0, 255))
            return ReadStatus::Unreadable;
    for (int i = 13; i <= 16; ++i)
        if (!fits<int32_t>(x[i]))
            return ReadStatus::Unreadable;
    if (!fits<uint8_t>(x[17]) || !fits<uint8_t>(x[18]))
        return ReadStatus::Unreadable;
    VsIni r;
    r.MedecinLancement = int16_t(x[0]);
    // Pointers listed in file order let one loop fill the 12 colour parts: x[1] goes to
    // ZoneGriseeR and x[12] goes to FondHistoB.
    int16_t *rgb[] = {&r.ZoneGriseeR, &r.ZoneGriseeV, &r.ZoneGriseeB, &r.FondLaboR, &r.FondLaboV,
                      &r.FondLaboB, &r.FondRVJourR, &r.FondRVJourV, &r.FondRVJourB,
                      &r.FondHistoR, &r.FondHistoV, &r.FondHistoB};
    for (int i = 0; i < 12; ++i)
        *rgb[i] = int16_t(x[i + 1]);
    r.PoliceAgenda = int32_t(x[13]);
    r.PoliceLabo = int32_t(x[14]);
    r.PoliceRVJour = int32_t(x[15]);
    r.PoliceHisto = int32_t(x[16]);
    r.Poste = uint8_t(x[17]);
    r.SansConfirmation = uint8_t(x[18]);
    out = r;
    return ReadStatus::Ok;
}

// Writes a single CRLF-ended line that replaces the whole file.
bool writeVsIni(const QString &path, const VsIni &v) { return writeLines(path, {formatVsIni(v)}); }

QString formatHeureRv(const HeureRv &v) {
    return QStringLiteral("%1,%2").arg(v.EnregistreHeureRV).arg(v.InterfaceColoree);
}

// Both values are checked before either is stored, so a failure leaves out unchanged.
ReadStatus readHeureRv(const QString &path, HeureRv &out) {
    ReadStatus st;
    const auto line = firstLine(path, st);
    if (!line)
        return st;
    const auto v = parseValueLine(*line, 2);
    if (!v || !fits<uint8_t>((*v)[0]) || !fits<uint8_t>((*v)[1]))
        return ReadStatus::Unreadable;
    out.EnregistreHeureRV = uint8_t((*v)[0]);
    out.InterfaceColoree = uint8_t((*v)[1]);
    return ReadStatus::Ok;
}

bool writeHeureRv(const QString &path, const HeureRv &v) { return writeLines(path, {formatHeureRv(v)}); }

// A missing or refused file gives nullopt. An empty file gives an empty path, which is distinct
// from a failure.
std::optional<QString> readCheminBaseCfg(const QString &path) {
    auto lines = readLines(path);
    if (!lines)
        return std::nullopt;
    return lines->isEmpty() ? QString() : lines->first();
}

bool writeCheminBaseCfg(const QString &path, const QString &databasePath) {
    return writeLines(path, {databasePath});
}

// Cuts by length, not at the last separator: "/data/Labo.mdb" gives "/data", and a path of 9
// characters or fewer gives "".
QString databaseDirFromPath(const QString &databasePath) {
    return databasePath.left(qMax(0, databasePath.size() - 9));
}

// Absent lines leave their field empty. `lines` counts every line, including those past the
// second, which are not read.
std::optional<DocAlerte> readDocAlerte(const QString &path) {
    auto lines = readLines(path);
    if (!lines)
        return std::nullopt;
    DocAlerte d;
    d.lines = int(lines->size());
    if (lines->size() > 0)
        d.databaseDir = lines->at(0);
    if (lines->size() > 1)
        d.doctor = lines->at(1);
    return d;
}

bool writeDocAlerte(const QString &path, const QString &databaseDir, const QString &doctor) {
    return writeLines(path, {databaseDir, doctor});
}

// A missing file is an empty list rather than a failure; an existing file that readLines refuses
// gives nullopt.
std::optional<QStringList> readMedecinIni(const QString &path) {
    if (!QFile::exists(path))
        return QStringList();
    return readLines(path);
}

} // namespace common
