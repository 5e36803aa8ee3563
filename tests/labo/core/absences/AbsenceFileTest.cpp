// The doctor's absence file and the reading of the two date boxes.
#include "labo/core/absences/AbsenceFile.h"
#include "labo/core/agenda/MonthAgenda.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace labo::absences;

namespace {

// Each test gets fresh directories; file() and bytes() reach the one absence file of the fixture's
// doctor.
struct AbsenceFileTest : ::testing::Test {
    TestDirs dirs;
    const QString doctor = QStringLiteral("DR MARTIN");
    // Dereferenced unchecked: this doctor's name is one that of() accepts, as the first test
    // shows.
    AbsenceFile file() const { return *AbsenceFile::of(dirs.paths.databaseDir, doctor); }
    QByteArray bytes() const { return readBytes(file().path()); }
    static QDate d(int y, int m, int j) { return QDate(y, m, j); }
};

} // namespace

TEST_F(AbsenceFileTest, IsTheFileTheAgendaReads) {
    EXPECT_EQ(file().path(), QDir(dirs.paths.databaseDir).filePath(QStringLiteral("AbsencesDR MARTIN.txt")));
    EXPECT_EQ(file().path(), *labo::agenda::absenceFile(dirs.paths.databaseDir, doctor));
    // A slash, a backslash with "..", or a NUL character in the name gives no file, and so does an
    // empty database folder.
    for (const QString &name : {QStringLiteral("DR A/B"), QStringLiteral("..\\DR"), QStringLiteral("DR") + QChar(0)})
        EXPECT_FALSE(AbsenceFile::of(dirs.paths.databaseDir, name)) << name.toStdString();
    EXPECT_FALSE(AbsenceFile::of(QString(), doctor));
}

TEST_F(AbsenceFileTest, RoundTripsRangesDuplicatesAndDeletions) {
    const AbsenceFile f = file();
    // A file not there yet reads as an empty list, not as a failure.
    ASSERT_EQ(f.dates(), QStringList());

    // A range across the year's end, day by day, in CRLF lines.
    RangeDays r = daysToRecord(d(2004, 12, 30), d(2005, 1, 2), {});
    EXPECT_FALSE(r.stoppedAtListed);
    ASSERT_TRUE(f.append(r.days));
    // Each day is written as dd/MM/yyyy ended by CRLF, in the order given.
    EXPECT_EQ(bytes(), QByteArray("30/12/2004\r\n31/12/2004\r\n01/01/2005\r\n02/01/2005\r\n"));
    EXPECT_EQ(daysToRecord(d(2005, 3, 1), d(2005, 3, 1), {}).days, QStringList{QStringLiteral("01/03/2005")});

    // A range meeting a day already listed stops before it.
    ASSERT_TRUE(f.append({QStringLiteral("12/05/2005")}));
    // Asked for 10 to 14 May with the 12th listed, only the 10th and 11th come back and
    // stoppedAtListed is set.
    r = daysToRecord(d(2005, 5, 10), d(2005, 5, 14), *f.dates());
    EXPECT_TRUE(r.stoppedAtListed);
    EXPECT_EQ(r.days, (QStringList{QStringLiteral("10/05/2005"), QStringLiteral("11/05/2005")}));
    ASSERT_TRUE(f.append(r.days));
    // Listed oldest first, whatever the order in the file.
    EXPECT_EQ(*f.dates(), (QStringList{"30/12/2004", "31/12/2004", "01/01/2005", "02/01/2005", "10/05/2005",
                                       "11/05/2005", "12/05/2005"}));

    // A day recorded twice goes at once; the others stay in their order.
    ASSERT_TRUE(f.append({QStringLiteral("31/12/2004")}));
    // The 31/12 appended a second time makes two copies; remove drops both, and the 12/05 line
    // stays before the 10/05 and 11/05 lines as they were appended.
    ASSERT_TRUE(f.remove(QStringLiteral("31/12/2004")));
    EXPECT_EQ(bytes(), QByteArray("30/12/2004\r\n01/01/2005\r\n02/01/2005\r\n12/05/2005\r\n10/05/2005\r\n"
                                  "11/05/2005\r\n"));
    // removeAll deletes the file itself, after which the missing file reads empty again.
    ASSERT_TRUE(f.removeAll());
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(f.dates(), QStringList());
    EXPECT_TRUE(f.remove(QStringLiteral("01/01/2005"))); // nothing to remove
}

TEST_F(AbsenceFileTest, ReadsLfAndCrlfFilesOfTheFormerProgram) {
    const AbsenceFile f = file();
    // The second content has a blank after its last date; dates() and the agenda's absenceDays
    // both ignore it.
    for (const QByteArray &content : {QByteArray("03/03/2004\n02/03/2004\n"),
                                      QByteArray("03/03/2004\r\n02/03/2004 \r\n")}) {
        writeBytes(f.path(), content);
        EXPECT_EQ(*f.dates(), (QStringList{"02/03/2004", "03/03/2004"})) << content.toStdString();
        EXPECT_EQ(labo::agenda::absenceDays(dirs.paths.databaseDir, doctor),
                  (QSet<QString>{"02/03/2004", "03/03/2004"}));
        ASSERT_TRUE(f.append({QStringLiteral("05/03/2004")}));
        // After an append every line ends in CRLF, even in a file that had LF endings, while each
        // old line's text, trailing blank included, is kept.
        EXPECT_EQ(bytes(), QByteArray("03/03/2004\r\n02/03/2004") + (content.contains('\r') ? " " : "") +
                               QByteArray("\r\n05/03/2004\r\n"));
    }
}

TEST_F(AbsenceFileTest, AFileThatCannotBeReadIsNeverRewritten) {
    const AbsenceFile f = file();
    // A directory at the file's path: dates() gives no value, append and remove fail, and the
    // directory is left as it was.
    ASSERT_TRUE(QDir().mkpath(f.path())); // something there that reads as no file
    EXPECT_FALSE(f.dates());
    EXPECT_FALSE(f.append({QStringLiteral("01/01/2005")}));
    EXPECT_FALSE(f.remove(QStringLiteral("01/01/2005")));
    EXPECT_TRUE(QFileInfo(f.path()).isDir());
}

TEST(AbsenceRangeTest, ReadsTheTwoBoxes) {
    struct Case {
        const char *start, *end;
        AbsenceRange::Status status;
        const char *bad;
    } cases[] = {
        {"10/05/2005", "14/05/2005", AbsenceRange::Ok, ""},
        {"10/05/2005", "10/05/2005", AbsenceRange::Ok, ""},
        {"10/05/2005", "__/__/____", AbsenceRange::Incomplete, ""},
        {"10/05/2005", "14/05/20__", AbsenceRange::Incomplete, ""},
        {"", "14/05/2005", AbsenceRange::Incomplete, ""},
        {"31/02/2005", "14/05/2005", AbsenceRange::NotADate, "31/02/2005"},
        {"10/05/2005", "00/13/2005", AbsenceRange::NotADate, "00/13/2005"},
        {"14/05/2005", "10/05/2005", AbsenceRange::EndBeforeStart, ""},
    };
    // Incomplete when a box is empty or still holds mask underscores; NotADate gives the box's
    // text that is no real date (31 February, day 00, month 13); an end before the start is
    // refused, the same day is Ok; badText stays empty except for NotADate.
    for (const Case &c : cases) {
        const AbsenceRange r = readRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        EXPECT_EQ(r.status, c.status) << c.start << " " << c.end;
        EXPECT_EQ(r.badText, QString::fromLatin1(c.bad)) << c.start << " " << c.end;
    }
    // On success start and end hold the two dates read, here across a year's end.
    const AbsenceRange ok = readRange(QStringLiteral("30/12/2004"), QStringLiteral("02/01/2005"));
    EXPECT_EQ(ok.start, QDate(2004, 12, 30));
    EXPECT_EQ(ok.end, QDate(2005, 1, 2));
}
