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

inline void addVisit(common::db::Database &db, const QString &doctor, const QString &laboratory,
                      const QString &day, const QString &month, const QString &year,
                      const QString &hour = {}) {
    const auto id = db.insert(common::db::Table::Visite,
                              {{QStringLiteral("Medecin"), doctor}, {QStringLiteral("Labo"), laboratory},
                               {QStringLiteral("Jour"), day},       {QStringLiteral("Mois"), month},
                               {QStringLiteral("An"), year},           {QStringLiteral("Heure"), hour}});
    ASSERT_TRUE(id) << db.lastError().toStdString();
}

// Makes "Labo.mdb" in `databaseDir` and returns it open.
inline common::db::Database doctorsMarch(const QString &databaseDir, common::SettingsStore &store) {
    const QString path = QDir(databaseDir).filePath(QStringLiteral("Labo.mdb"));
    EXPECT_TRUE(common::db::createEmptyDatabase(path));
    common::db::Database db = common::db::Database::open(path).db;
    auto add = [&](const char *laboratory, const char *day, const char *month = "03",
                   const char *year = "2004", const QString &doctor = Martin, const char *hour = "") {
        addVisit(db, doctor, QString::fromLatin1(laboratory), QString::fromLatin1(day),
                  QString::fromLatin1(month), QString::fromLatin1(year), QString::fromLatin1(hour));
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
    for (auto [day, max] : maxima)
        EXPECT_TRUE(common::saveWeekdayMaximum(store, Martin, day, QString::fromLatin1(max)));
    return db;
}
