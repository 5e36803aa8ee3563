// The layout of the source tree, drawn from the includes: the main program's
// rules use no widgets, its window knows none of its handlers, its folders
// include one another one way only, and no two headers share a name.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Root = QStringLiteral(QUORVEL_SOURCE_DIR);

// The platform's headers that need no widgets.
const QStringList PlatformServices{"platform/Prompts.h",     "platform/System.h",
                                   "platform/InstanceLock.h", "platform/Services.h",
                                   "platform/FrenchOrder.h",  "platform/MenuStyle.h",
                                   "platform/HandlerRegistry.h", "platform/LineSource.h",
                                   "platform/SystemErrors.h"};

struct Include {
    QString file;   // from the root
    QString target; // as written
    bool angled;
};

QStringList sources(const QString &folder) {
    QStringList out;
    QDirIterator it(Root + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(Root.size() + 1);
    out.sort();
    return out;
}

QList<Include> includes(const QString &folder) {
    static const QRegularExpression line(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                         QRegularExpression::MultilineOption);
    QList<Include> out;
    for (const QString &f : sources(folder)) {
        QFile file(Root + u'/' + f);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = line.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            out.push_back({f, match.captured(2), match.captured(1) == u"<"});
        }
    }
    return out;
}

// "labo/shell/TabPagesController.h" -> "shell"; "" outside labo's folders.
QString laboFolder(const QString &path) {
    const QStringList parts = path.split(u'/');
    return parts.size() > 2 && parts[0] == u"labo" ? parts[1] : QString();
}

bool isWidgetsHeader(const QString &name) {
    static const QString dir = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets/");
    return name.startsWith(u"QtWidgets/") || QFileInfo::exists(dir + name);
}

} // namespace

TEST(IncludeArrows, TheMainProgramsRulesUseNoWidgets) {
    ASSERT_TRUE(isWidgetsHeader("QWidget")) << "the widgets' headers must be found to tell them";
    for (const Include &i : includes("labo/core")) {
        if (i.angled) {
            EXPECT_FALSE(isWidgetsHeader(i.target)) << i.file.toStdString() << " includes <" << i.target.toStdString() << ">";
            continue;
        }
        EXPECT_TRUE(i.target.startsWith(u"labo/core/") || i.target.startsWith(u"common/") ||
                    PlatformServices.contains(i.target))
            << i.file.toStdString() << " includes " << i.target.toStdString();
    }
}

TEST(IncludeArrows, TheWindowIncludesNoHandler) {
    for (const Include &i : includes("labo/window")) {
        if (i.angled || !i.target.startsWith(u"labo/"))
            continue;
        EXPECT_TRUE(i.target.startsWith(u"labo/window/") || i.target.startsWith(u"labo/core/"))
            << i.file.toStdString() << " includes " << i.target.toStdString();
    }
}

TEST(IncludeArrows, LabosFoldersIncludeOneAnotherOneWay) {
    // Folder -> the folders it includes, with one include that shows it.
    QHash<QString, QHash<QString, QString>> arrows;
    for (const Include &i : includes("labo")) {
        const QString from = laboFolder(i.file), to = laboFolder(i.target);
        if (!i.angled && !from.isEmpty() && !to.isEmpty() && from != to)
            arrows[from].insert(to, i.file + QStringLiteral(" includes ") + i.target);
    }
    // Depth first; a folder met again on the current path closes a cycle.
    QSet<QString> done;
    QStringList path;
    std::function<void(const QString &)> visit = [&](const QString &folder) {
        if (const qsizetype at = path.indexOf(folder); at >= 0) {
            QStringList cycle = path.mid(at);
            cycle << folder;
            QStringList why;
            for (qsizetype k = 0; k + 1 < cycle.size(); ++k)
                why << arrows[cycle[k]][cycle[k + 1]];
            ADD_FAILURE() << "cycle " << cycle.join(" -> ").toStdString() << ":\n  "
                          << why.join("\n  ").toStdString();
            return;
        }
        if (done.contains(folder))
            return;
        path << folder;
        for (const QString &to : arrows.value(folder).keys())
            visit(to);
        path.removeLast();
        done.insert(folder);
    };
    for (const QString &folder : arrows.keys())
        visit(folder);
}

TEST(IncludeArrows, NoTwoHeadersShareAName) {
    QHash<QString, QString> seen;
    for (const char *folder : {"platform", "common", "labo", "nivor", "alerte", "utile", "tests", "bench"})
        for (const QString &f : sources(QString::fromLatin1(folder))) {
            if (!f.endsWith(u".h"))
                continue;
            const QString name = QFileInfo(f).fileName();
            EXPECT_FALSE(seen.contains(name)) << f.toStdString() << " and " << seen.value(name).toStdString();
            seen.insert(name, f);
        }
}
