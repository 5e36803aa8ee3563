#pragma once
// A doctor's March 2004 (1 March is a Monday) in a fresh database, with his
// absence file and weekday maxima:
//   01/03 lundi    3 appointments, maximum 3            full
//   02/03 mardi    4 appointments, maximum "99999"      absent (the maximum reads 32767)
//   03/03 mercredi 3 appointments, maximum 3            full and absent
//   08/03 lundi    2 appointments                       not full
//   sundays        no appointment, no maximum recorded  full
// plus appointments of another doctor, of April and of 2005 that the month
// must not count.
#include "common/SettingsStore.h"
#include "common/WeekdayMaxima.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/TextFile.h"

#include <QDir>
#include <gtest/gtest.h>

inline const QString Martin = QStringLiteral("DR MARTIN");

inline void addVisit(common::db::Database &db, const QString &medecin, const QString &labo,
                      const QString &jour, const QString &mois, const QString &an,
                      const QString &heure = {}) {
    const auto id = db.insert(common::db::Table::Visite,
                              {{QStringLiteral("Medecin"), medecin}, {QStringLiteral("Labo"), labo},
                               {QStringLiteral("Jour"), jour},       {QStringLiteral("Mois"), mois},
                               {QStringLiteral("An"), an},           {QStringLiteral("Heure"), heure}});
    ASSERT_TRUE(id) << db.lastError().toStdString();
}

// Makes "Labo.mdb" in `databaseDir` and returns it open.
inline common::db::Database doctorsMarch(const QString &databaseDir, common::SettingsStore &store) {
    const QString path = QDir(databaseDir).filePath(QStringLiteral("Labo.mdb"));
    EXPECT_TRUE(common::db::createEmptyDatabase(path));
    common::db::Database db = common::db::Database::open(path).db;
    auto add = [&](const char *labo, const char *jour, const char *mois = "03",
                   const char *an = "2004", const QString &medecin = Martin, const char *heure = "") {
        addVisit(db, medecin, QString::fromLatin1(labo), QString::fromLatin1(jour),
                  QString::fromLatin1(mois), QString::fromLatin1(an), QString::fromLatin1(heure));
    };
    add("LABO A", "01", "03", "2004", Martin, "09h30");
    add("LABO B", "01");
    add("LABO C", "01");
    for (const char *l : {"LABO A", "LABO B", "LABO C", "LABO D"})
        add(l, "02");
    for (const char *l : {"LABO A", "LABO B", "LABO C"})
        add(l, "03");
    add("LABO D", "08");
    add("LABO E", "08");
    add("LABO A", "01", "03", "2004", QStringLiteral("DR DUPONT"));
    add("LABO B", "01", "04");
    add("LABO B", "01", "03", "2005");

    EXPECT_TRUE(common::writeLines(QDir(databaseDir).filePath(QStringLiteral("AbsencesDR MARTIN.txt")),
                                   {QStringLiteral("02/03/2004"), QStringLiteral("03/03/2004")}));
    const std::pair<int, const char *> maxima[] = {{0, "3"}, {1, "99999"}, {2, "3"}, {3, "1"},
                                                   {4, "1"}, {5, "1"}};
    for (auto [jour, max] : maxima)
        EXPECT_TRUE(common::saveWeekdayMaximum(store, Martin, jour, QString::fromLatin1(max)));
    return db;
}
