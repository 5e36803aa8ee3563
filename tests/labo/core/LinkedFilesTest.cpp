// A text file of the program folder or of the database folder that is a
// symbolic link: no writer writes through it, whatever it leads to.
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/db/Schema.h"
#include "labo/core/absences/AbsenceFile.h"
#include "labo/core/handover/Backup.h"
#include "labo/core/options/Options.h"
#include "labo/core/products/MedicationList.h"
#include "labo/core/registry/AutostartRegistry.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace common::files;

namespace {

TEST(LinkedFiles, NoWriterWritesThroughALink) {
    struct Case {
        const char *name;
        std::function<QString(const TestDirs &)> file; // the link
        std::function<bool(TestDirs &)> write;
    };
    const auto absences = [](const TestDirs &d) { return *labo::absences::AbsenceFile::of(d.paths.databaseDir, "DR A"); };
    const Case cases[] = {
        {"Vs.ini", [](const TestDirs &d) { return d.program(Vs); },
         [](TestDirs &d) { return common::writeVsIni(d.program(Vs), {}); }},
        {"HeureRV.cfg", [](const TestDirs &d) { return d.program(HeureRV); },
         [](TestDirs &d) {
             labo::ModuleState m;
             return labo::options::set(m, d.paths, labo::options::Option::InterfaceColoree, false);
         }},
        {"CheminBase.cfg", [](const TestDirs &d) { return d.program(CheminBase); },
         [](TestDirs &d) { return common::writeCheminBaseCfg(d.program(CheminBase), d.database(Base)); }},
        {"Doc_Alerte.ini", [](const TestDirs &d) { return d.program(DocAlerte); },
         [](TestDirs &d) { return common::writeDocAlerte(d.program(DocAlerte), d.paths.databaseDir, "DR A"); }},
        {"Medoc.txt, added to", [](const TestDirs &d) { return d.database(Medoc); },
         [](TestDirs &d) { return labo::products::addMedication(d.database(Medoc), "Doliprane"); }},
        {"Medoc.txt, removed from", [](const TestDirs &d) { return d.database(Medoc); },
         [](TestDirs &d) { return labo::products::removeMedication(d.database(Medoc), "daemon"); }},
        {"absence file, added to", [=](const TestDirs &d) { return absences(d).path(); },
         [=](TestDirs &d) { return absences(d).append({"01/03/2004"}); }},
        {"absence file, removed from", [=](const TestDirs &d) { return absences(d).path(); },
         [=](TestDirs &d) { return absences(d).remove("daemon"); }},
        {"backup of Medoc.txt", [](const TestDirs &d) { return QDir(d.program(Sauvegarde)).filePath(Medoc); },
         [](TestDirs &d) {
             common::writeLines(d.database(Medoc), {"DOLIPRANE"});
             return common::db::createEmptyDatabase(d.database(Base)) && labo::handover::makeBackup(d.paths).complete();
         }},
        {"alert at log-on", [](const TestDirs &d) { return QDir(labo::registry::autostartDir(d.paths)).filePath("Quorvel.desktop"); },
         [](TestDirs &d) { return labo::registry::Cree_Alerte_Demarrage(d.paths); }},
    };
    const QByteArray passwd("root:x:0:0:root:/root:/bin/bash\ndaemon\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirs d;
        const QString target = QDir(d.root.path()).filePath("passwd"); // outside both folders
        writeBytes(target, passwd);
        const QString link = c.file(d);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
        ASSERT_TRUE(QFile::link(target, link));

        EXPECT_FALSE(c.write(d));
        EXPECT_EQ(readBytes(target), passwd);
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        const QString name = QFileInfo(link).fileName();
        EXPECT_EQ(QDir(QFileInfo(link).path()).entryList({name + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System),
                  QStringList{name})
            << "no scratch file left beside it";
        EXPECT_EQ(common::writeRefusal(link),
                  QStringLiteral("'%1' est un lien symbolique vers '%2' : Quorvel n'écrit jamais au travers d'un lien. "
                                 "Remplacez le lien par le fichier lui-même.")
                      .arg(link, target));
    }
}

} // namespace
