/*
 * Checks the settings stores and the per-doctor weekday maxima built on them. FileSettingsStore
 * keeps values in one ini file per application under the given config folder, and a fresh instance
 * reads what an earlier one saved. MemorySettingsStore offers the same GetSetting and SaveSetting
 * calls without files. The maxima are saved as typed, under the section Quorvel plus the doctor's
 * name, with one key per French weekday name. They are read back as numbers rounded and clamped to
 * 16 bits.
 */
#include "common/SettingsStore.h"
#include "tests/support/TestDirs.h"
#include "common/WeekdayMaxima.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace common;

TEST(SettingsStore, FileStoreKeepsValuesPerUserFolder) {
    TestDirs dirs;
    {
        FileSettingsStore store(dirs.paths.configHome);
        EXPECT_EQ(store.GetSetting("zk", "QuorvelDR A", "lundi"), "");
        EXPECT_EQ(store.GetSetting("zk", "QuorvelDR A", "lundi", "7"), "7");
        EXPECT_TRUE(store.SaveSetting("zk", "QuorvelDR A", "lundi", "3"));
        EXPECT_TRUE(store.SaveSetting("zk", "QuorvelDR A", "mardi", " 4, ou 5 ?"));
        EXPECT_TRUE(store.SaveSetting("zk", "QuorvelDR A/B", "lundi", "8"));
        EXPECT_TRUE(store.SaveSetting("zk", "QuorvelDR A\\B", "lundi", "9"));
        EXPECT_TRUE(store.SaveSetting("zk", "QuorvelÉLODIE", "lundi", "@2"));
    }
    // The first store is destroyed by this point, so the reads that follow see what reached zk.ini
    // on disk.
    EXPECT_TRUE(QFile::exists(dirs.paths.configHome + "/zk/zk.ini"));
    FileSettingsStore again(dirs.paths.configHome); // as at the next start
    EXPECT_EQ(again.GetSetting("zk", "QuorvelDR A", "lundi"), "3");
    EXPECT_EQ(again.GetSetting("zk", "QuorvelDR A", "mardi"), " 4, ou 5 ?");
    EXPECT_EQ(again.GetSetting("zk", "QuorvelDR A/B", "lundi"), "8");
    EXPECT_EQ(again.GetSetting("zk", "QuorvelDR A\\B", "lundi"), "9");
    EXPECT_EQ(again.GetSetting("zk", "QuorvelÉLODIE", "lundi"), "@2");
    EXPECT_EQ(again.GetSetting("zk", "QuorvelDR B", "lundi"), "");
    EXPECT_EQ(again.GetSetting("autre", "QuorvelDR A", "lundi"), "");
    // Another user's folder sees nothing.
    TestDirs other;
    EXPECT_EQ(FileSettingsStore(other.paths.configHome).GetSetting("zk", "QuorvelDR A", "lundi"), "");
}

TEST(SettingsStore, UnwritableFolderReportsFailure) {
    TestDirs dirs;
    // A plain file where the zk folder must go makes saving fail, and reads then fall back to the
    // given default.
    writeBytes(dirs.paths.configHome + "/zk", "not a folder");
    FileSettingsStore store(dirs.paths.configHome);
    EXPECT_FALSE(store.SaveSetting("zk", "QuorvelDR A", "lundi", "3"));
    EXPECT_EQ(store.GetSetting("zk", "QuorvelDR A", "lundi", "d"), "d");
    // An application name that climbs out of the config folder is refused.
    EXPECT_FALSE(store.SaveSetting("../x", "s", "k", "v"));
}

// Leading blanks and a plus sign are skipped, and reading stops at the first character that does
// not continue the number. Halves round to the even neighbour (2.5 to 2, 3.5 to 4), and results
// clamp to -32768..32767.
TEST(WeekdayMaxima, StoredTextReadsAsItsLeadingNumberInThe16BitRange) {
    struct Case {
        const char *stored;
        int16_t max;
    } cases[] = {
        {"", 0},        {"3", 3},          {" 4", 4},          {"5 VM", 5},
        {"abc", 0},     {"-2", -2},        {"2.5", 2},         {"3.5", 4},
        {"3.7x", 4},    {"3,7", 3},        {"32767", 32767},   {"32768", 32767},
        {"99999", 32767}, {"-40000", -32768}, {"0000012", 12},
        {"123456789012345678901234567890123456789", 32767}, {"+6", 6}, {".", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readMaximum(QString::fromLatin1(c.stored)), c.max) << c.stored;
}

TEST(WeekdayMaxima, ReadAndSavedPerDoctorUnderItsSection) {
    TestDirs dirs;
    FileSettingsStore store(dirs.paths.configHome);
    EXPECT_EQ(readWeekdayMaxima(store, "DR A"), WeekdayMaxima{}); // nothing recorded: all 0
    // Day indices run from 0 for lundi to 6 for dimanche, and 7 is refused.
    EXPECT_TRUE(saveWeekdayMaximum(store, "DR A", 0, "3"));
    EXPECT_TRUE(saveWeekdayMaximum(store, "DR A", 1, "99999"));
    EXPECT_TRUE(saveWeekdayMaximum(store, "DR A", 6, "0"));
    EXPECT_FALSE(saveWeekdayMaximum(store, "DR A", 7, "1"));
    EXPECT_EQ(store.GetSetting("zk", "QuorvelDR A", "lundi"), "3");
    EXPECT_EQ(store.GetSetting("zk", "QuorvelDR A", "mardi"), "99999"); // kept as typed
    // The stored 99999 clamps to 32767 only when it is read.
    EXPECT_EQ(readWeekdayMaxima(store, "DR A"), (WeekdayMaxima{3, 32767, 0, 0, 0, 0, 0}));
    EXPECT_EQ(readWeekdayMaxima(store, "DR B"), WeekdayMaxima{});

    MemorySettingsStore memory;
    EXPECT_TRUE(memory.SaveSetting("zk", "QuorvelDR A", "dimanche", "2"));
    EXPECT_EQ(readWeekdayMaxima(memory, "DR A"), (WeekdayMaxima{0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(memory.GetSetting("zk", "QuorvelDR A", "lundi", "x"), "x");
}

TEST(WeekdayMaxima, TypedValueOutsideThe16BitRangeIsRefused) {
    // A value is refused only when its rounded number leaves the 16-bit range: 32767.4 rounds to
    // 32767, but 32767.5 rounds to 32768. Text without a number reads as 0 and passes.
    for (const char *ok : {"", "abc", "3", "32767", "-32768", "32767.4", "5 VM", "0000032767"})
        EXPECT_TRUE(maximumInRange(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"32768", "32767.5", "40000", "-32769", "99999999999999999999"})
        EXPECT_FALSE(maximumInRange(QString::fromLatin1(bad))) << bad;
}
