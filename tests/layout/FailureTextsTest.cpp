// The system's and SQLite's own texts are English: no program hands them to
// the user. A failure's reason comes from the one place that says it in
// French (platform/services/SystemErrors.h, common/db/SqliteErrors.h).
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FailureTexts, NoProgramShowsTheSystemsOrSqlitesOwnText) {
    const QString root = QStringLiteral(QUORVEL_SOURCE_DIR);
    static const QRegularExpression english(
        QStringLiteral(R"(\b(strerror|sqlite3_errmsg|sqlite3_errstr|errorString)\s*\()"));
    QStringList found;
    for (const char *folder : {"platform", "common", "labo", "nivor", "alerte", "utile"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (english.match(lines[i]).hasMatch())
                    found << QStringLiteral("%1:%2: %3")
                                 .arg(f.fileName().mid(root.size() + 1))
                                 .arg(i + 1)
                                 .arg(lines[i].trimmed());
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
