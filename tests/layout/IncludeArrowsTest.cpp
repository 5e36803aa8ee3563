// The layout of the source tree, drawn from the includes: each layer
// includes only the layers below it, those without widgets include no widget,
// the main program's window knows none of its handlers, files and folders
// include one another one way only, and no two headers share a name.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Root = QStringLiteral(QUORVEL_SOURCE_DIR);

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

// A layer of the tree: its folder, the folders its quoted includes may name
// (its own among them), and whether it may use widgets.
struct Layer {
    QString folder;
    QStringList reaches;
    bool widgets;
};

// From the bottom up. The platform's three layers; the scripted services of
// the tests; the shared code, whose database layer stands on its own; the
// main program's rules.
const QList<Layer> Layers{
    {"platform/services", {"platform/services/"}, false},
    {"platform/widgets", {"platform/widgets/", "platform/services/"}, true},
    {"platform/bound", {"platform/bound/", "platform/widgets/", "platform/services/", "common/"}, true},
    {"platform/fake", {"platform/fake/", "platform/services/"}, false},
    {"common", {"common/", "platform/services/"}, false},
    {"common/db", {"common/db/", "platform/services/"}, false},
    {"labo/core", {"labo/core/", "common/", "platform/services/"}, false},
};

bool isWidgetsHeader(const QString &name) {
    static const QString dir = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets/");
    return name.startsWith(u"QtWidgets/") || QFileInfo::exists(dir + name);
}

// From -> to -> one include that draws the arrow.
using Arrows = QHash<QString, QHash<QString, QString>>;

// The arrows between the nodes `node` makes of the includes' both ends
// (empty: no node).
Arrows arrowsIn(const QString &folder, const std::function<QString(const QString &)> &node) {
    Arrows arrows;
    for (const Include &i : includes(folder)) {
        const QString from = node(i.file), to = node(i.target);
        if (!i.angled && !from.isEmpty() && !to.isEmpty() && from != to)
            arrows[from].insert(to, i.file + QStringLiteral(" includes ") + i.target);
    }
    return arrows;
}

// Depth first; a node met again on the current path closes a cycle, which
// fails naming the includes that draw it.
void expectNoCycle(const Arrows &arrows) {
    QSet<QString> done;
    QStringList path;
    std::function<void(const QString &)> visit = [&](const QString &node) {
        if (const qsizetype at = path.indexOf(node); at >= 0) {
            QStringList cycle = path.mid(at);
            cycle << node;
            QStringList why;
            for (qsizetype k = 0; k + 1 < cycle.size(); ++k)
                why << arrows[cycle[k]][cycle[k + 1]];
            ADD_FAILURE() << "cycle " << cycle.join(" -> ").toStdString() << ":\n  "
                          << why.join("\n  ").toStdString();
            return;
        }
        if (done.contains(node))
            return;
        path << node;
        for (const QString &to : arrows.value(node).keys())
            visit(to);
        path.removeLast();
        done.insert(node);
    };
    for (const QString &node : arrows.keys())
        visit(node);
}

} // namespace

TEST(IncludeArrows, EachLayerIncludesOnlyTheLayersBelowIt) {
    ASSERT_TRUE(isWidgetsHeader("QWidget")) << "the widgets' headers must be found to tell them";
    for (const Layer &layer : Layers) {
        const QList<Include> found = includes(layer.folder);
        EXPECT_FALSE(found.isEmpty()) << layer.folder.toStdString() << " holds no include: was it moved?";
        for (const Include &i : found) {
            if (i.angled) {
                EXPECT_TRUE(layer.widgets || !isWidgetsHeader(i.target))
                    << i.file.toStdString() << " includes <" << i.target.toStdString() << ">, a widget";
                continue;
            }
            EXPECT_TRUE(std::ranges::any_of(layer.reaches, [&](const QString &f) { return i.target.startsWith(f); }))
                << i.file.toStdString() << " includes " << i.target.toStdString() << ": "
                << layer.folder.toStdString() << " reaches " << layer.reaches.join(", ").toStdString() << " only";
        }
    }
}

TEST(IncludeArrows, EveryFileOfThePlatformIsInALayer) {
    const QStringList files = sources("platform");
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files)
        EXPECT_TRUE(std::ranges::any_of(Layers, [&](const Layer &l) { return f.startsWith(l.folder + u'/'); }))
            << f.toStdString() << " lies outside the platform's layers";
}

TEST(IncludeArrows, OnlyTestsUseTheScriptedServices) {
    for (const char *folder : {"labo", "nivor", "alerte", "utile", "bench"})
        for (const Include &i : includes(QString::fromLatin1(folder)))
            EXPECT_FALSE(!i.angled && i.target.startsWith(u"platform/fake/"))
                << i.file.toStdString() << " includes " << i.target.toStdString();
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
    // "labo/shell/TabPagesController.h" -> "shell"; none outside labo's folders.
    expectNoCycle(arrowsIn("labo", [](const QString &path) {
        const QStringList parts = path.split(u'/');
        return parts.size() > 2 && parts[0] == u"labo" ? parts[1] : QString();
    }));
}

TEST(IncludeArrows, FilesIncludeOneAnotherOneWay) {
    // A header and its source are one node: "common/db/Database".
    for (const QString folder : {"platform", "common", "labo"})
        expectNoCycle(arrowsIn(folder, [&](const QString &path) {
            return path.startsWith(folder + u'/') ? path.section(u'.', 0, -2) : QString();
        }));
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
