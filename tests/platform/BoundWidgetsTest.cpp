/*
 * These tests check that fields bound with platform::bind show the current row of a DataControl in
 * their widgets and write edited values back when the row is left, refreshed or closed. The Card
 * fixture creates an empty database in a test directory and inserts two Labo rows: ALPHA has a
 * phone and a budget, and BETA has a name and a true Enfant. It also provides one widget per bound
 * column and masks the phone box before any binding. Tests read stored values back through
 * column(). sqlite3_total_changes counts writes, so the tests can check that moving between rows
 * without editing stores nothing.
 */
#include "platform/bound/BoundWidgets.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/MaskedBox.h"
#include "tests/support/TestDirs.h"
#include "common/db/Schema.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

namespace {

struct Card : ::testing::Test {
    void SetUp() override {
        const QString path = dirs.database(QStringLiteral("Labo.mdb"));
        ASSERT_TRUE(createEmptyDatabase(path));
        db = Database::open(path).db;
        db.insert(Table::Labo, {{"Labo", QStringLiteral("ALPHA")}, {"Tel", QStringLiteral("0102030405")},
                                {"Budget", QStringLiteral("500")}});
        db.insert(Table::Labo, {{"Labo", QStringLiteral("BETA")}, {"Nom", QStringLiteral("Bruno")},
                                {"Enfant", true}});
        // The mask is set before binding, so ALPHA's stored "0102030405" shows as "01 02 03 04
        // 05". The first test expects that this formatting alone does not count as an edit.
        phone.setMask(QStringLiteral("## ## ## ## ##"));
    }
    RecordSource laboratory(const char *name) { return RecordSource(Table::Labo).where("Labo", QString::fromUtf8(name)); }
    QVariant column(const char *laboratory, const char *column) {
        const auto rows = db.select(this->laboratory(laboratory));
        // The selection is by the Labo key, so row 0 is the one named row. The column's index
        // comes from the table definition, not from a fixed number.
        return rows->value(0, tableDef(Table::Labo).position(QLatin1String(column)));
    }

    TestDirs dirs;
    Database db;
    QLineEdit representative;
    platform::MaskedBox phone;
    QPlainTextEdit address;
    platform::CheckBox child;
    platform::Label budget;
};

} // namespace

TEST_F(Card, ShowsTheRowAndStoresTypingWhenTheRowIsLeft) {
    DataControl data1(db);
    BoundField fRepresentative(data1, "Nom"), fPhone(data1, "Tel"), fAddress(data1, "Adresse"), fChild(data1, "Enfant"),
        fBudget(data1, "Budget");
    platform::bind(fRepresentative, &representative);
    platform::bind(fPhone, &phone);
    platform::bind(fAddress, &address);
    platform::bind(fChild, &child);
    platform::bind(fBudget, &budget);

    // This is compared after three opens with no typing in between. An unchanged count means that
    // showing values, including the masked phone's formatted text, wrote nothing.
    const int before = sqlite3_total_changes(db.handle());
    data1.open(laboratory("BETA"));
    EXPECT_EQ(representative.text(), QStringLiteral("Bruno"));
    EXPECT_TRUE(child.isChecked());
    data1.open(laboratory("ALPHA")); // a masked box showing "01 02 03 04 05" is no change
    EXPECT_EQ(phone.text(), QStringLiteral("01 02 03 04 05"));
    EXPECT_EQ(budget.text(), QStringLiteral("500"));
    EXPECT_EQ(representative.text(), QString());
    EXPECT_FALSE(child.isChecked());
    data1.open(laboratory("BETA"));
    EXPECT_EQ(sqlite3_total_changes(db.handle()), before);

    representative.setText(QStringLiteral("Bruno Lefèvre"));
    address.setPlainText(QStringLiteral("12 rue de l'Église\n75001 Paris"));
    child.setChecked(false);
    // The budget is a label, which the user cannot type in. It is set through its field, and the
    // test expects both the label and the stored value to follow.
    fBudget.setText(QStringLiteral("1200")); // the budget command sets it
    EXPECT_EQ(budget.text(), QStringLiteral("1200"));
    // Leaving BETA by opening ALPHA is what stores the four edits checked below.
    data1.open(laboratory("ALPHA"));
    EXPECT_EQ(column("BETA", "Nom"), QVariant(QStringLiteral("Bruno Lefèvre")));
    EXPECT_EQ(column("BETA", "Adresse"), QVariant(QStringLiteral("12 rue de l'Église\n75001 Paris")));
    EXPECT_EQ(column("BETA", "Enfant"), QVariant(false));
    EXPECT_EQ(column("BETA", "Budget"), QVariant(QStringLiteral("1200")));

    // A masked box stores what it shows; emptied, the empty text.
    phone.setText(QStringLiteral("0607"));
    data1.refresh();
    // "0607" fills only the first four digit places. The whole shown text, underscore placeholders
    // included, is what gets stored.
    EXPECT_EQ(column("ALPHA", "Tel"), QVariant(QStringLiteral("06 07 __ __ __")));
    phone.clear();
    // Closing stores the cleared phone as an empty string and leaves the widgets showing nothing.
    data1.close();
    EXPECT_EQ(column("ALPHA", "Tel"), QVariant(QString()));
    EXPECT_EQ(representative.text(), QString()); // no row: nothing shown
}

// Either the widget or the field may be destroyed first without breaking the other side.
TEST_F(Card, EitherSideMayGoFirst) {
    DataControl data1(db);
    {
        auto field = std::make_unique<BoundField>(data1, "Nom");
        auto widget = std::make_unique<QLineEdit>();
        platform::bind(*field, widget.get());
        widget.reset();
        data1.open(laboratory("BETA")); // the field outlives its widget
        EXPECT_EQ(field->text(), QStringLiteral("Bruno"));
    }
    auto widget = std::make_unique<QLineEdit>();
    {
        BoundField field(data1, "Nom");
        platform::bind(field, widget.get());
    }
    widget->setText(QStringLiteral("après")); // the widget outlives its field
    data1.refresh();
    // The field was gone before the edit, so "après" is not stored and BETA keeps "Bruno".
    EXPECT_EQ(column("BETA", "Nom"), QVariant(QStringLiteral("Bruno")));
}
