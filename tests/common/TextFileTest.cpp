/*
 * Checks the text file helpers. Writes are UTF-8 with CRLF line ends, and reads accept UTF-8 or
 * Windows-1252 with CRLF or LF. A missing or oversized file reads as nullopt, and appending leaves
 * the whole file in one encoding. A failed write leaves the old content and no scratch file.
 * Faults are simulated by helper objects that hold the fault for as long as they live.
 */
#include "tests/support/FullDisk.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestDirs.h"
#include "common/TextFile.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace common;

TEST(TextFile, WritesUtf8WithCrlfAndReadsBack) {
    TestDirs d;
    const QString f = d.program(QStringLiteral("a.txt"));
    // A name outside Windows-1252 must survive.
    const QStringList lines{QStringLiteral("ÉLODIE"), QStringLiteral("Łukasz Ωmega"), QString()};
    ASSERT_TRUE(writeLines(f, lines));
    // The empty last line still gets its own CRLF, so the file ends in two consecutive CRLFs.
    EXPECT_EQ(readBytes(f), QByteArray("\xc3\x89LODIE\r\n\xc5\x81ukasz \xce\xa9mega\r\n\r\n"));
    EXPECT_EQ(readLines(f), lines);
}

TEST(TextFile, ReadsWindows1252AndLfOnlyFiles) {
    TestDirs d;
    const QString f = d.program(QStringLiteral("old.ini"));
    // Bytes that are not valid UTF-8 (C9, FC, EB) are read as Windows-1252. A bare LF also ends a
    // line, and the last line needs no terminator.
    writeBytes(f, QByteArray("B\xc9RANGER\r\nM\xfcller\nZo\xeb"));
    EXPECT_EQ(readLines(f), (QStringList{QStringLiteral("BÉRANGER"), QStringLiteral("Müller"),
                                         QStringLiteral("Zoë")}));
}

TEST(TextFile, MissingFileIsNullopt) {
    TestDirs d;
    EXPECT_EQ(readLines(d.program(QStringLiteral("none"))), std::nullopt);
}

TEST(TextFile, AppendKeepsOneEncoding) {
    TestDirs d;
    const QString f = d.database(QStringLiteral("Medecin.ini"));
    writeBytes(f, QByteArray("B\xc9RANGER\r\n"));
    ASSERT_TRUE(appendLine(f, QStringLiteral("Čapek")));
    // Appending to a missing file creates it.
    ASSERT_TRUE(appendLine(d.database(QStringLiteral("new.ini")), QStringLiteral("x")));
    EXPECT_EQ(readLines(f), (QStringList{QStringLiteral("BÉRANGER"), QStringLiteral("Čapek")}));
    // After the append the whole file is UTF-8, including the line first written in Windows-1252.
    EXPECT_EQ(readBytes(f), QByteArray("B\xc3\x89RANGER\r\n\xc4\x8c" "apek\r\n"));
}

TEST(TextFile, FailedRewriteLeavesTheOldFile) {
    // Faults that bind for every user, root included.
    using Fault = std::function<std::shared_ptr<void>(const QString &folder, const QString &file)>;
    const std::pair<const char *, Fault> cases[] = {
        {"full disk", [](const QString &, const QString &) { return std::make_shared<FullDisk>(); }},
        {"read-only folder", [](const QString &dir, const QString &) { return std::make_shared<ReadOnlyFolder>(dir); }},
        {"file that cannot be replaced",
         [](const QString &, const QString &f) { return std::make_shared<ImmutableFile>(f); }},
    };
    for (const auto &[name, fault] : cases) {
        SCOPED_TRACE(name);
        TestDirs d;
        const QString f = d.program(QStringLiteral("list.txt"));
        ASSERT_TRUE(writeLines(f, {QStringLiteral("keep")}));
        {
            const auto held = fault(d.paths.programDir, f);
            EXPECT_FALSE(writeLines(f, {QStringLiteral("new")}));
            EXPECT_FALSE(appendLine(f, QStringLiteral("new")));
        }
        EXPECT_EQ(readLines(f), QStringList{QStringLiteral("keep")});
        // QDir::Hidden also lists dot-files, so a hidden scratch file would show up here.
        EXPECT_EQ(QDir(d.paths.programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"})
            << "no scratch file left";
    }
}

// A text file of the system is small: one far larger is refused unread, with
// a message naming it.
TEST(TextFile, AFileBeyondTheLimitIsRefused) {
    TestDirs d;
    const QString atLimit = d.program(QStringLiteral("Medoc.txt"));
    const QString beyond = d.program(QStringLiteral("Medecin.ini"));
    QByteArray line("DOLIPRANE\r\n");
    // Whole lines are repeated up to the limit and X padding fills the remainder, giving exactly
    // MaxTextFileSize bytes. The second file is one byte longer.
    QByteArray bytes = line.repeated(int(MaxTextFileSize / line.size()));
    bytes.append(QByteArray(int(MaxTextFileSize - bytes.size()), 'X'));
    writeBytes(atLimit, bytes);
    writeBytes(beyond, bytes + "\n");
    const auto read = readLines(atLimit);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first(), QStringLiteral("DOLIPRANE"));
    EXPECT_EQ(tooLargeMessage(atLimit), std::nullopt);

    EXPECT_EQ(readLines(beyond), std::nullopt);
    const auto message = tooLargeMessage(beyond);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QStringLiteral("Le fichier '%1' est trop volumineux").arg(beyond)))
        << message->toStdString();
    EXPECT_EQ(readLines(QStringLiteral("/dev/zero")), std::nullopt); // no size to trust, and no end
}
