// Namespaces follow folders: what a file defines lives in its folder's
// namespace or in one nested in it; another namespace is opened only to
// declare a class ahead.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString Root = QStringLiteral(QUORVEL_SOURCE_DIR);

// "labo/core/agenda/MonthAgenda.h" -> "labo::agenda".
QString folderNamespace(const QString &file) {
    const QStringList parts = file.split(u'/');
    const QString top = parts.first();
    if (top == u"common" && parts.size() > 2)
        return QStringLiteral("common::") + parts[1];
    if (top == u"labo" && parts.size() > 3 && parts[1] == u"core")
        return QStringLiteral("labo::") + parts[2];
    return top;
}

bool within(const QString &ns, const QString &folder) { return ns == folder || ns.startsWith(folder + QStringLiteral("::")); }

// Where the brace at `open` closes, or the end.
qsizetype closing(const QString &text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return i;
    }
    return text.size();
}

// The namespaces opened in `text`, itself within `enclosing`: one of the
// folder's is left alone; any other holds only declarations ahead, and the
// namespaces it opens in turn are looked at the same way.
void checkBlock(const QString &text, const QString &enclosing, const QString &expected, const std::string &file) {
    static const QRegularExpression opening(QStringLiteral(R"((?:^|[;{}\s])namespace ([A-Za-z_][\w:]*) \{)"));
    static const QRegularExpression aheadOnly(QStringLiteral(R"(^(\s*(class|struct) \w+;)*\s*$)"));
    QString rest; // the text outside the namespaces opened here
    qsizetype from = 0;
    for (;;) {
        const auto m = opening.match(text, from);
        if (!m.hasMatch()) {
            rest += text.mid(from);
            break;
        }
        rest += text.mid(from, m.capturedStart(1) - from);
        const qsizetype open = m.capturedEnd() - 1, close = closing(text, open);
        const QString ns = enclosing.isEmpty() ? m.captured(1) : enclosing + QStringLiteral("::") + m.captured(1);
        if (!within(ns, expected))
            checkBlock(text.mid(open + 1, close - open - 1), ns, expected, file);
        from = close + 1;
    }
    if (!enclosing.isEmpty() && !within(enclosing, expected)) {
        EXPECT_TRUE(aheadOnly.match(rest.remove(QStringLiteral("namespace"))).hasMatch())
            << file << ": defines in " << enclosing.toStdString() << ", not in " << expected.toStdString();
    }
}

TEST(Namespaces, EachFileDefinesInItsFoldersNamespace) {
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*)"));
    for (const QString folder : {"platform", "common", "labo", "nivor", "alerte", "utile"}) {
        QDirIterator it(Root + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = path.mid(Root.size() + 1);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            checkBlock(QString::fromUtf8(f.readAll()).remove(comment), {}, folderNamespace(file), file.toStdString());
        }
    }
}

} // namespace
