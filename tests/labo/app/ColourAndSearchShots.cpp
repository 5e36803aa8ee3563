// Writes pictures of the colour dialog, the budgets window and the search by
// representative's name for review, on a small practice. PNG files go to the
// folder given as argument (the build's "screenshots" folder by default).
#include "labo/app/Program.h"
#include "labo/colours/frmCouleurs.h"
#include "labo/laboratories/FrmBudget.h"
#include "labo/laboratories/FrmVM.h"
#include "labo/laboratories/SearchController.h"
#include "labo/window/FrmLabo.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RealServices.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

// main creates an empty database in a temporary folder, inserts five laboratory rows, closes it,
// and then builds the program and its main window on that file. Three sections open the colour
// dialog, the budgets window and the search window over the main window, and each one writes
// pictures through save. save lets pending events run before grabbing the widget, but it does not
// show it. A failed picture makes ok false while the remaining pictures are still tried. main
// returns 1 if any picture failed, and it returns 1 early if the database cannot be created or
// opened.
bool save(QWidget &window, const QString &out, const char *name) {
    QApplication::processEvents();
    const QString file = QDir(out).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUORVEL_SHOTS_DIR);
    QDir().mkpath(out);
    QTemporaryDir dir;
    // One temporary folder serves as all three paths.
    const common::Paths paths{dir.path(), dir.path(), dir.path()};
    const QString base = paths.databaseFile(QStringLiteral("Labo.mdb"));
    if (!common::db::createEmptyDatabase(base))
        return 1;
    {
        // The database is filled and closed within this block, before the program opens it.
        common::db::Database db = common::db::Database::open(base).db;
        const char *rows[][3] = {{"ZÉNITH SANTÉ", "Moreau", "1 500"}, {"BIOLAB", "Lefèvre", ""},
                                 {"ALPHA PHARMA", "d'Arcy", "800 par an"}, {"NOVALIS", "", "2 000 (FMC comprise)"},
                                 {"MEDIPROX", "Martin", "600"}};
        // Budgets are free text, one of them empty, and one laboratory has no name.
        for (auto [laboratory, name, budget] : rows)
            db.insert(common::db::Table::Labo, {{"Labo", QString::fromUtf8(laboratory)}, {"Nom", QString::fromUtf8(name)},
                                                {"Budget", QString::fromUtf8(budget)}});
        db.close();
    }

    platform::RealServices services(QStringLiteral("Gestion de la visite médicale"));
    labo::ModuleState state;
    labo::Program program(state, paths, services.services());
    labo::FrmLabo &w = program.window();
    labo::Controllers &controllers = program.controllers();
    if (!w.openData(base))
        return 1;
    for (const char *l : {"ZÉNITH SANTÉ", "BIOLAB", "ALPHA PHARMA", "NOVALIS", "MEDIPROX"})
        w.LstL->addItem(QString::fromUtf8(l));
    w.resize(1280, 964);
    w.show();

    bool ok = true;
    {
        // Each dialog is built in its own block, so it is destroyed before the next one is built.
        labo::frmCouleurs d(w);
        d.show();
        // save comes first in the expression, so an earlier failure does not skip this picture.
        ok = save(d, out, "couleurs-ouverture") && ok;
        d.Opt[1]->click();
        d.HsbR->setValue(255);
        d.HsbV->setValue(230);
        d.HsbB->setValue(160);
        d.OptC[1]->click();
        ok = save(d, out, "couleurs-choix") && ok;
        d.CmdAppl->click();
        ok = save(d, out, "couleurs-applique") && ok;
    }
    {
        labo::FrmBudget b(w);
        b.show();
        b.Form_Activate();
        ok = save(b, out, "budgets") && ok;
    }
    controllers.search().showSearch();
    // When no search window exists, no picture is written and ok is left unchanged.
    if (labo::FrmVM *search = controllers.search().searchWindow()) {
        search->LstVM->setListIndex(1);
        ok = save(*search, out, "recherche-vm") && ok;
    }
    w.closeData();
    return ok ? 0 : 1;
}
