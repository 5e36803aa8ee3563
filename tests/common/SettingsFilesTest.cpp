/*
 * Checks the readers and writers of the small settings files against exact bytes. Each file is
 * either one CRLF-terminated line of comma-separated numbers or a few CRLF-terminated lines of
 * text. Readers report Missing, Unreadable or Ok, or give nullopt or an empty list when nothing is
 * there. Writers return whether the write succeeded. Every test works in its own TestDirs folders.
 */
#include "common/SettingsFiles.h"
#include "tests/support/TestDirs.h"

#include <gtest/gtest.h>

using namespace common;

TEST(VsIni, DoctorsWorkstationLine) {
    TestDirs d;
    const QString f = d.program(files::Vs);
    VsIni v; // the values used when the file is missing
    // A default VsIni formats as nineteen comma-separated integers, and writeVsIni adds a CRLF.
    EXPECT_EQ(formatVsIni(v), QStringLiteral("-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0"));
    ASSERT_TRUE(writeVsIni(f, v));
    EXPECT_EQ(readBytes(f), QByteArray("-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0\r\n"));

    v.MedecinLancement = 2;
    v.PoliceHisto = 16711680; // blue
    v.Poste = 0;
    v.SansConfirmation = 1;
    ASSERT_TRUE(writeVsIni(f, v));
    VsIni back;
    // Poste is set to 7 before reading, so the 0 read from the file is seen to replace it.
    back.Poste = 7;
    ASSERT_EQ(readVsIni(f, back), ReadStatus::Ok);
    EXPECT_EQ(back.MedecinLancement, 2);
    EXPECT_EQ(back.PoliceHisto, 16711680);
    EXPECT_EQ(back.Poste, 0);
    EXPECT_EQ(back.SansConfirmation, 1);
    EXPECT_EQ(back.ZoneGriseeV, 150);
}

TEST(VsIni, MissingAndUnreadable) {
    TestDirs d;
    const QString f = d.program(files::Vs);
    VsIni v;
    EXPECT_EQ(readVsIni(f, v), ReadStatus::Missing);
    // A line is refused unless it has exactly 19 integer fields, each within its field's range: 16
    // bits for the first field, 0 to 255 for the colour parts and the byte fields.
    const char *bad[] = {
        "",                                                           // empty file
        "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1", // 18 values
        "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0,0", // 20 values
        "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,x,0", // not a number
        "40000,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0", // over 16 bits
        "-1,256,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0", // not a colour part
        "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,256,0", // not a byte
        "-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1.5,0",
    };
    for (const char *line : bad) {
        writeBytes(f, QByteArray(line) + "\r\n");
        EXPECT_EQ(readVsIni(f, v), ReadStatus::Unreadable) << line;
    }
}

TEST(HeureRv, ValuesMissingAndUnreadable) {
    TestDirs d;
    const QString f = d.program(files::HeureRV);
    HeureRv h;
    EXPECT_EQ(readHeureRv(f, h), ReadStatus::Missing);
    // Even when the file is Missing, both flags in the struct are left at 1.
    EXPECT_EQ(h.EnregistreHeureRV, 1); // both on when missing
    EXPECT_EQ(h.InterfaceColoree, 1);

    ASSERT_TRUE(writeHeureRv(f, HeureRv{1, 0}));
    EXPECT_EQ(readBytes(f), QByteArray("1,0\r\n"));
    ASSERT_EQ(readHeureRv(f, h), ReadStatus::Ok);
    EXPECT_EQ(h.EnregistreHeureRV, 1);
    EXPECT_EQ(h.InterfaceColoree, 0);

    // Refused: one or three fields, letters, 300 beyond a byte, a negative value and an empty
    // line.
    for (const char *line : {"1", "1,0,1", "a,b", "1,300", "-1,0", ""}) {
        writeBytes(f, QByteArray(line) + "\r\n");
        EXPECT_EQ(readHeureRv(f, h), ReadStatus::Unreadable) << line;
    }
}

TEST(CheminBase, FolderIsThePathWithoutItsFileName) {
    TestDirs d;
    const QString f = d.program(files::CheminBase);
    EXPECT_EQ(readCheminBaseCfg(f), std::nullopt);
    // The path must come back unchanged despite its comma, blanks and accents.
    const QString picked = QStringLiteral("/srv/cabinet, Dr A/données/Labo.mdb");
    ASSERT_TRUE(writeCheminBaseCfg(f, picked));
    ASSERT_EQ(readCheminBaseCfg(f), picked);
    EXPECT_EQ(databaseDirFromPath(picked), QStringLiteral("/srv/cabinet, Dr A/données"));
    // A path with no separator has no folder and gives a null QString.
    EXPECT_EQ(databaseDirFromPath(QStringLiteral("abc")), QString());
}

TEST(DocAlerte, TwoLinesOrFewer) {
    TestDirs d;
    const QString f = d.program(files::DocAlerte);
    EXPECT_EQ(readDocAlerte(f), std::nullopt);
    ASSERT_TRUE(writeDocAlerte(f, QStringLiteral("/srv/base"), QStringLiteral("DUPONT")));
    EXPECT_EQ(readBytes(f), QByteArray("/srv/base\r\nDUPONT\r\n"));
    auto a = readDocAlerte(f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->databaseDir, QStringLiteral("/srv/base"));
    EXPECT_EQ(a->doctor, QStringLiteral("DUPONT"));
    // A file holding only the first line still reads, with lines set to 1 and an empty doctor.
    writeBytes(f, "/srv/base\r\n");
    a = readDocAlerte(f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->lines, 1);
    EXPECT_TRUE(a->doctor.isEmpty());
}

TEST(MedecinIni, AsTypedInRegistrationOrder) {
    TestDirs d;
    const QString f = d.database(files::Medecin);
    EXPECT_EQ(readMedecinIni(f), QStringList()); // no doctor yet is not an error
    // The trailing blank in "Dupont " is kept, and the lone byte 0xE9 is read as é through
    // Windows-1252.
    writeBytes(f, "martin\r\nDupont \r\nb\xe9raud\r\n");
    EXPECT_EQ(readMedecinIni(f), (QStringList{QStringLiteral("martin"), QStringLiteral("Dupont "),
                                              QStringLiteral("béraud")}));
}
