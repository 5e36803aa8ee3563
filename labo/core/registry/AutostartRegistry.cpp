/*
 * Keeps a program's start-at-login entry as a .desktop file under registry-style names:
 * Ecrire_Registre writes it, Lire_Registre reads back the program its Exec line starts, and
 * Efface_Registre deletes it. Exec goes through two layers of escaping: desktopExec quotes the
 * path, then escapeString escapes it as a string value. programFromExec undoes both in reverse
 * order. The alert functions apply these to the ProgAlerte file in the configuration home's
 * autostart folder.
 */
#include "labo/core/registry/AutostartRegistry.h"

#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace labo::registry {

namespace {

const QString Group = QStringLiteral("[Desktop Entry]");

QString entryPath(const QString &cle, const QString &nom) {
    // A slash in the name would put the file outside the folder, so such a name, like an empty
    // one, yields no path and every caller fails or reads nothing.
    if (cle.isEmpty() || nom.isEmpty() || nom.contains(u'/'))
        return {};
    return QDir(cle).filePath(nom + QStringLiteral(".desktop"));
}

// Escapes of a string value; the writer escapes every backslash, so the
// quoting escapes below survive the reader's first pass.
QString escapeString(const QString &s) {
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescapeString(const QString &s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar n = s[++i];
        switch (n.unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        default: out += u'\\'; out += n; // not an escape: kept as written
        }
    }
    return out;
}

struct Entry {
    QString exec;
    bool hidden = false;
};

std::optional<Entry> readEntry(const QString &path) {
    const auto lines = common::readLines(path);
    if (!lines)
        return std::nullopt;
    Entry e;
    bool inGroup = false;
    for (const QString &raw : *lines) {
        const QString line = raw.trimmed();
        // A group header turns reading on only for [Desktop Entry]; keys of any other group are
        // ignored.
        if (line.startsWith(u'[')) {
            inGroup = line == Group;
            continue;
        }
        if (!inGroup || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QStringLiteral("Exec"))
            e.exec = value;
        else if (key == QStringLiteral("Hidden"))
            e.hidden = value == QStringLiteral("true");
    }
    return e;
}

} // namespace

QString desktopExec(const QString &program) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        // These four characters need a backslash inside double quotes: /opt/a$b becomes
        // "/opt/a\$b", which escapeString then turns into "/opt/a\\$b".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(u'%', QStringLiteral("%%")); // a literal percent, not a field code
    return escapeString(quoted);
}

QString programFromExec(const QString &execValue) {
    QString s = unescapeString(execValue);
    // Done after unescaping, mirroring desktopExec, which doubled the percent signs before the
    // string escaping.
    s.replace(QStringLiteral("%%"), QStringLiteral("%"));
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    QString program;
    if (i < s.size() && s[i] == u'"') {
        for (++i; i < s.size() && s[i] != u'"'; ++i) {
            // Only the four characters desktopExec escapes lose their backslash; any other
            // backslash stays as written.
            if (s[i] == u'\\' && i + 1 < s.size()) {
                const QChar n = s[i + 1];
                if (n == u'"' || n == u'`' || n == u'$' || n == u'\\')
                    ++i;
            }
            program += s[i];
        }
        if (i == s.size())
            return {}; // unterminated quote: the entry starts nothing
    } else {
        // Without quotes, the program is everything up to the first blank or tab.
        for (; i < s.size() && s[i] != u' ' && s[i] != u'\t'; ++i)
            program += s[i];
    }
    return program;
}

QString Lire_Registre(const QString &cle, const QString &nom) {
    const QString path = entryPath(cle, nom);
    if (path.isEmpty())
        return {};
    const auto entry = readEntry(path);
    // A missing, unreadable or hidden entry reads as no program, which Existe_Alerte_Demarrage
    // takes as no alert.
    if (!entry || entry->hidden)
        return {};
    return programFromExec(entry->exec);
}

bool Ecrire_Registre(const QString &cle, const QString &nom, const QString &valeur) {
    const QString path = entryPath(cle, nom);
    // The folder is created first, so writing succeeds even where autostart does not exist yet.
    if (path.isEmpty() || !QDir().mkpath(cle))
        return false;
    const QString text = Group + u'\n' +                        //
                         QStringLiteral("Type=Application\n") + //
                         QStringLiteral("Name=") + escapeString(nom) + u'\n' +
                         QStringLiteral("Exec=") + desktopExec(valeur) + u'\n' +
                         QStringLiteral("Terminal=false\n");
    return common::replaceFile(path, text.toUtf8());
}

bool Efface_Registre(const QString &cle, const QString &nom) {
    const QString path = entryPath(cle, nom);
    if (path.isEmpty())
        return false;
    QFile f(path);
    // A file that is already absent counts as deleted.
    return !f.exists() || f.remove();
}

QString autostartDir(const common::Paths &paths) {
    // With no configuration home there is no folder; entryPath then refuses the empty folder, so
    // reading, writing and deleting all fail.
    if (paths.configHome.isEmpty())
        return {};
    return QDir(paths.configHome).filePath(QStringLiteral("autostart"));
}

bool Cree_Alerte_Demarrage(const common::Paths &paths) {
    if (paths.programDir.isEmpty())
        return false; // a bare name would be looked up in PATH
    // The absolute path is stored so the entry does not depend on the working directory at login.
    return Ecrire_Registre(autostartDir(paths), AlertEntryName,
                           QFileInfo(paths.programFile(common::files::ProgAlerte)).absoluteFilePath());
}

bool Supprime_Alerte_Demarrage(const common::Paths &paths) {
    return Efface_Registre(autostartDir(paths), AlertEntryName);
}

bool Existe_Alerte_Demarrage(const common::Paths &paths) {
    return !Lire_Registre(autostartDir(paths), AlertEntryName).isEmpty();
}

} // namespace labo::registry
