// "Medoc.txt": what adding and removing a medication leave in the file and
// what the list reads back.
#include "labo/core/products/MedicationList.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace labo::products;

namespace {

// None runs no operation, so a case can check what reading alone gives for a file as it stands.
enum class Op { None, Add, Remove };

struct Case {
    const char *name;
    std::optional<QByteArray> before; // nullopt: no file; "<dir>": a folder in its place
    Op op;
    const char *argument;
    bool ok;
    QByteArray after; // the file's bytes; unchanged on failure
    // What readMedications returns afterwards: every entry comes back upper-cased, while the file
    // keeps each line as it was written.
    QStringList entries;
};

// Compared by value against before: a case holding it gets a directory at the file's path, so both
// reading and writing the file fail.
const QByteArray Folder = "<dir>";

} // namespace

TEST(MedicationList, FileCases) {
    // In the mixed-case removal, 'ASPIRINE ' survives because its trailing blank makes it differ
    // from the argument, while the two other spellings go.
    const Case cases[] = {
        {"a first name typed in mixed case creates the file", std::nullopt, Op::Add, "Doliprane 500", true,
         "Doliprane 500\r\n", {"DOLIPRANE 500"}},
        {"appended as typed, read in upper case", QByteArray("SPASFON\r\n"), Op::Add, "aspégic", true,
         "SPASFON\r\naspégic\r\n", {"SPASFON", "ASPÉGIC"}},
        {"every line equal ignoring case goes, the others stay as they are",
         QByteArray("aspirine\r\nDoliprane\r\nAspirine\r\nASPIRINE \r\nspasfon\r\n"), Op::Remove, "ASPIRINE", true,
         "Doliprane\r\nASPIRINE \r\nspasfon\r\n", {"DOLIPRANE", "ASPIRINE ", "SPASFON"}},
        {"a name not in the file leaves it untouched", QByteArray("Doliprane\n"), Op::Remove, "SPASFON", true,
         "Doliprane\n", {"DOLIPRANE"}},
        {"no file: nothing to remove", std::nullopt, Op::Remove, "SPASFON", true, {}, {}},
        {"a file written by the former program (Windows-1252) keeps its accents",
         QByteArray("\xC9\x66\x66\x65ralgan\r\nDoliprane\r\nTitan\xE9\r\n"), Op::Remove, "doliprane", true,
         "Éffe" "ralgan\r\nTitané\r\n", {"ÉFFERALGAN", "TITANÉ"}},
        {"an empty line is an empty entry", QByteArray("Doliprane\r\n\r\nSpasfon\r\n"), Op::None, "", true,
         "Doliprane\r\n\r\nSpasfon\r\n", {"DOLIPRANE", "", "SPASFON"}},
        {"ß stays ß in upper case", QByteArray("Maßnahme\r\n"), Op::Remove, "MAßNAHME", true, "", {}},
        {"a file that cannot be written: adding fails", Folder, Op::Add, "Doliprane", false, {}, {}},
        {"a file that cannot be read: removing fails", Folder, Op::Remove, "Doliprane", false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirs dirs;
        const QString medoc = dirs.database(QStringLiteral("Medoc.txt"));
        // The directory is made in place of the file so the operation meets a path it cannot open;
        // its survival is checked below.
        if (c.before == Folder)
            ASSERT_TRUE(QDir().mkdir(medoc));
        else if (c.before)
            writeBytes(medoc, *c.before);

        // ok starts true so that None cases, which call nothing, still match their expected true.
        bool ok = true;
        if (c.op == Op::Add)
            ok = addMedication(medoc, QString::fromUtf8(c.argument));
        else if (c.op == Op::Remove)
            ok = removeMedication(medoc, QString::fromUtf8(c.argument));
        EXPECT_EQ(ok, c.ok);
        // A folder case stops here, because comparing bytes and entries would read the folder as
        // if it were a file.
        if (c.before == Folder) {
            EXPECT_TRUE(QFileInfo(medoc).isDir()) << "left as it was";
            EXPECT_FALSE(readMedications(medoc).has_value());
            continue;
        }
        EXPECT_EQ(readBytes(medoc), c.after);
        // value_or puts a one-entry marker list in place of nullopt, so an unreadable file fails
        // this comparison instead of matching an empty entries list.
        EXPECT_EQ(readMedications(medoc).value_or(QStringList{"<unreadable>"}), c.entries);
    }
}

TEST(MedicationList, UpperCaseAndCount) {
    // é and œ are upper-cased while ß is kept as it is, which is why the removal case written with
    // 'MAßNAHME' matches its line.
    EXPECT_EQ(upper(QStringLiteral("aspégic ß œ")), QStringLiteral("ASPÉGIC ß Œ"));
    // Zero still takes the plural form of the caption.
    EXPECT_EQ(countCaption(0), QStringLiteral("0 médicaments listés"));
}
