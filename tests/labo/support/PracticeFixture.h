#pragma once
// The main window on a small practice: two doctors ("Martin" and "dupont" in
// "Medecin.ini"), three laboratories with visiting rights for every pair,
// the lists filled as the start-up fills them. The window's public
// procedures record their calls.
#include "platform/widgets/Controls.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "tests/support/PageMap.h"

#include <QStringList>
#include <ostream>
#include <sqlite3.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '{' << l.join(" | ").toStdString() << '}'; }

struct Practice : MainWindow {
    QStringList calls; // the window's procedures run, in order

    void SetUp() override {
        MainWindow::SetUp();
        state.CheminBase = dirs.paths.databaseDir;
        ASSERT_TRUE(common::db::createEmptyDatabase(databaseDir()));
        auto db = common::db::Database::open(databaseDir()).db;
        for (const char *l : {"ZENITH", "ALPHA", "BIOLAB"}) {
            db.insert(common::db::Table::Labo, {{"Labo", QString::fromLatin1(l)}});
            for (const char *m : {"MARTIN", "DUPONT"})
                db.insert(common::db::Table::Passage,
                          {{"Labo", QString::fromLatin1(l)}, {"Medecin", QString::fromLatin1(m)}});
        }
        db.close();
        common::writeLines(dirs.database(common::files::Medecin), {QStringLiteral("Martin"), QStringLiteral("dupont")});
        ASSERT_TRUE(w->openData(databaseDir()));
        const QStringList doctors = common::readMedecinIni(dirs.database(common::files::Medecin)).value();
        for (const QString &m : doctors)
            w->LstM->addItem(m.toUpper());
        for (const char *l : {"ZENITH", "ALPHA", "BIOLAB"})
            w->LstL->addItem(QString::fromLatin1(l));
        record(w->procedures.Affiche_Agenda);
        record(w->procedures.Affiche_Dates_RV);
        record(w->procedures.Affiche_RV_Jour_et_Historique);
        record(w->procedures.AfficheProduits);
        record(w->procedures.CompteRV_annuel);
        record(w->procedures.Existe_Etude);
    }

    // The window's procedure recorded in `calls` instead of run.
    void record(labo::Procedure<> &p) {
        p.on([this, name = QString::fromLatin1(p.name())] { calls << name; });
    }

    QString databaseDir() const { return dirs.database(common::files::Base); }
    common::db::Database &base() { return w->base; }

    static common::db::RecordSource table(common::db::Table t) { return common::db::RecordSource(t); }
    qint64 count(const common::db::RecordSource &s) { return base().count(s).value_or(-1); }
    QString valueOf(const common::db::RecordSource &s, const char *column) {
        const auto rows = base().select(s);
        return rows && !rows->empty() ? rows->text(0, s.def().position(column)) : QStringLiteral("<none>");
    }
    void change(const common::db::RecordSource &s, const common::db::Fields &f) { ASSERT_TRUE(base().update(s, f)); }
    common::db::RecordSource passageRow(const QString &laboratory, const QString &doctor) {
        return table(common::db::Table::Passage).where("Labo", laboratory).where("Medecin", doctor);
    }

    // Makes the database refuseWrites a write from now on: a statement on `table`
    // that SQLite aborts, as a full disk or a lost server would.
    void refuseWrites(const char *what, const char *table, const char *condition = "1") {
        const QByteArray sql = QByteArray("CREATE TEMP TRIGGER refus_") + what + '_' + table + " BEFORE " + what +
                               " ON main.\"" + table + "\" WHEN " + condition +
                               " BEGIN SELECT RAISE(ABORT, 'refus'); END";
        char *err = nullptr;
        ASSERT_EQ(sqlite3_exec(base().handle(), sql.constData(), nullptr, nullptr, &err), SQLITE_OK) << err;
    }

    // Every page of the table's rows zeroed, as a disk fault leaves them; the
    // window's connections opened again on the damaged file.
    void damage(common::db::Table t) {
        w->closeData();
        const PageMap map(databaseDir());
        for (quint32 leaf : map.table(t).leaves)
            zeroPage(databaseDir(), map.pageSize, leaf);
        ASSERT_TRUE(w->openData(databaseDir()));
    }
    // What every message on a damaged file ends with.
    static bool pointsToTheRepair(const QString &text) {
        return text.contains(QStringLiteral("est endommagée.")) &&
               text.endsWith(QStringLiteral("choisissez « Réparer et compacter la base » dans le menu "
                                            "Maintenance de Quorvel."));
    }

    static QStringList items(const platform::ListBox *l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->itemText(i);
        return out;
    }
    int indexOf(platform::ListBox *l, const QString &text) {
        for (int i = 0; i < l->count(); ++i)
            if (l->itemText(i) == text)
                return i;
        return -1;
    }
    // A user's click on a line: press, click, release.
    void click(platform::ListBox *l, const QString &text, Qt::MouseButton b = Qt::LeftButton) {
        const int i = indexOf(l, text);
        ASSERT_GE(i, 0) << text.toStdString();
        const QRect r = l->lineRect(i);
        QTest::mouseClick(l->viewport(), b, {}, r.center());
    }
    void doubleClick(platform::ListBox *l, const QString &text) {
        const int i = indexOf(l, text);
        ASSERT_GE(i, 0) << text.toStdString();
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->lineRect(i).center());
    }
    void pickDoctor(const QString &m) { w->LstM->setListIndex(indexOf(w->LstM, m)); }
    void pickLaboratory(const QString &l) { w->LstL->setListIndex(indexOf(w->LstL, l)); }
};
