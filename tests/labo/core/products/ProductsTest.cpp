// The products of the laboratories, the laboratories presenting a product
// and the products presented at a visit, on a small database.
#include "labo/core/products/LaboratoriesPresenting.h"
#include "labo/core/products/PresentedProducts.h"
#include "labo/core/products/Products.h"
#include "tests/labo/support/MarchFixture.h"
#include "tests/support/TestDirs.h"
#include "common/Dates.h"
#include "common/db/DataControl.h"

using namespace labo::products;
using common::db::RecordSource;
using common::db::Table;

namespace {

// Fixing today makes the split between past visits and the next appointment, and the 400-day
// horizon, the same on every run.
const QDate Today(2026, 12, 16);
const QString Doliprane = QStringLiteral("DOLIPRANE");
// Its expected line shows only the first 20 characters, so the name column cuts long names rather
// than widening.
const QString Oust = QStringLiteral("LABORATOIRES PHARMA OUEST"); // 25 characters

// Each test gets a fresh empty database in its own directory, with data4 bound to that same
// connection.
struct Products : ::testing::Test {
    void SetUp() override {
        const QString path = dirs.database(QStringLiteral("Labo.mdb"));
        ASSERT_TRUE(common::db::createEmptyDatabase(path));
        db = common::db::Database::open(path).db;
        data4.setDatabase(db);
    }
    // The control is closed before the connection it was given.
    void TearDown() override {
        data4.close();
        db.close();
    }
    // With infos left at its default, the row's Infos is null, which later reads as no comment.
    void product(const QString &laboratory, const QString &product, const QVariant &infos = {}) {
        ASSERT_TRUE(db.insert(Table::Produit, {{"Labo", laboratory}, {"Produit", product}, {"Infos", infos}}));
    }
    // formatDate gives dd/mm/yyyy, so the three mid calls pick the day, month and year texts that
    // addVisit takes separately.
    void visit(const QString &laboratory, const QDate &d, const QString &doctor = Martin) {
        const QString t = common::formatDate(d);
        addVisit(db, doctor, laboratory, t.mid(0, 2), t.mid(3, 2), t.mid(6, 4));
    }
    // Turns each laboratory presenting the product, for the given doctor, into its fixed-width
    // display line.
    QStringList lines(const QString &doctor) {
        QStringList out;
        for (const PresentingLaboratory &l : laboratoriesPresenting(data4, db, Doliprane, doctor, Today).value)
            out << lineOf(l);
        return out;
    }

    TestDirs dirs;
    common::db::Database db;
    common::db::DataControl data4;
};

} // namespace

TEST_F(Products, LaboratoriesPresentingAProductInTheListsOrder) {
    // Only ALPHA stores the product in lower case, which shows the product is matched ignoring
    // case.
    for (const QString &l : {QStringLiteral("ALPHA"), QStringLiteral("BIOLAB"), QStringLiteral("ZENITH"), Oust,
                             QStringLiteral("NOUVEAU"), QStringLiteral("OMEGA")})
        product(l, l == QLatin1String("ALPHA") ? QStringLiteral("doliprane") : Doliprane);
    // A second product for the same laboratory must not add a second line for it.
    product(QStringLiteral("ALPHA"), QStringLiteral("SPASFON"));

    visit("ALPHA", QDate(2026, 10, 1));
    visit("ALPHA", QDate(2026, 11, 10));
    visit("BIOLAB", QDate(2026, 12, 2));
    visit("BIOLAB", QDate(2026, 12, 30));
    visit("BIOLAB", Today); // today is the next appointment, not the last visit
    visit("ZENITH", QDate(2026, 12, 2));
    visit(Oust, QDate(2026, 12, 15));
    // 2026-12-16 plus 399 days is 19/01/2028, still within the horizon, while 400 days ahead at
    // the next line is not.
    visit(Oust, Today.addDays(399));
    visit("NOUVEAU", Today.addDays(400)); // too far ahead
    // Another doctor's visit does not count, so OMEGA gets no dates for the doctor asked about.
    visit("OMEGA", QDate(2026, 12, 10), QStringLiteral("DR DUPONT"));
    addVisit(db, Martin, "OMEGA", "3", "12", "2026"); // no date: passed over

    // Latest visit first, with ties and laboratories without visits ordered by name descending;
    // the next appointment is the earliest date from today on, so BIOLAB shows today rather than
    // 30/12.
    EXPECT_EQ(lines(Martin), (QStringList{
                                 "LABORATOIRES PHARMA 15/12/2026   19/01/2028",
                                 "ZENITH              02/12/2026             ",
                                 "BIOLAB              02/12/2026   16/12/2026",
                                 "ALPHA               10/11/2026             ",
                                 "OMEGA                                      ",
                                 "NOUVEAU                                    ",
                             }));
    EXPECT_EQ(lines(QString()), (QStringList{
                                    "ZENITH                                     ",
                                    "OMEGA                                      ",
                                    "NOUVEAU                                    ",
                                    "LABORATOIRES PHARMA                        ",
                                    "BIOLAB                                     ",
                                    "ALPHA                                      ",
                                }))
        << "no doctor: no dates, names in reverse order";
    // The laboratory field holds the full 25-character name; only the display line cuts it.
    EXPECT_EQ(laboratoriesPresenting(data4, db, Doliprane, Martin, Today).value.front().laboratory, Oust);
    // A product no laboratory has gives an empty value.
    EXPECT_TRUE(laboratoriesPresenting(data4, db, QStringLiteral("INCONNU"), Martin, Today).value.empty());
}

TEST_F(Products, CommentShownIsTheFirstOneWrittenWhateverTheLaboratory) {
    EXPECT_FALSE(standOnComment(data4, Doliprane)) << "no laboratory has it";
    // With no matching row, the control is left with no current row.
    EXPECT_FALSE(data4.hasCurrent());

    product("ALPHA", Doliprane);
    // A null string as a comment counts as no comment, just like the default.
    product("BIOLAB", Doliprane, QString());
    ASSERT_TRUE(standOnComment(data4, Doliprane));
    EXPECT_EQ(data4.text("Labo"), "ALPHA") << "no comment anywhere: the first row";

    product("ZENITH", Doliprane, QStringLiteral("Sirop pour enfants"));
    product("ZENITH", QStringLiteral("SPASFON"), QStringLiteral("Autre"));
    // The product is matched ignoring case, and a comment on another product of the same
    // laboratory does not count.
    ASSERT_TRUE(standOnComment(data4, QStringLiteral("doliprane")));
    EXPECT_EQ(data4.text("Labo"), "ZENITH");
    EXPECT_EQ(data4.text("Infos"), "Sirop pour enfants");
}

TEST_F(Products, AddedOnceDeletedAlone) {
    EXPECT_EQ(addProduct(data4, "ALPHA", Doliprane), Addition::Added);
    EXPECT_EQ(addProduct(data4, "BIOLAB", Doliprane), Addition::Added);
    EXPECT_EQ(addProduct(data4, "alpha ", QStringLiteral("doliprane")), Addition::AlreadyThere)
        << "the key compares as the database does";
    EXPECT_EQ(productsOf(data4, "ALPHA").value, QStringList{Doliprane});
    // Read straight from the table, to see what the control wrote.
    const auto row = db.select(RecordSource(Table::Produit).where("Labo", "ALPHA"));
    ASSERT_TRUE(row && row->size() == 1);
    // Column 2 is left null by addProduct.
    EXPECT_TRUE(row->isNull(0, 2)) << "no comment yet";

    EXPECT_TRUE(removeProduct(data4, "ALPHA", Doliprane));
    EXPECT_TRUE(productsOf(data4, "ALPHA").value.isEmpty());
    // Removing is keyed on both laboratory and product, so another laboratory's row for the same
    // product stays.
    EXPECT_EQ(productsOf(data4, "BIOLAB").value, QStringList{Doliprane}) << "the other laboratory keeps it";
    EXPECT_TRUE(removeProduct(data4, "ALPHA", Doliprane)) << "already gone";

    // With the connection closed, the control cannot write, and adding reports Failed.
    db.close();
    EXPECT_EQ(addProduct(data4, "ALPHA", Doliprane), Addition::Failed);
}

// readPresented splits the stored text on line feeds, keeping empty names between them and
// dropping only the piece after a final feed; toStored ends every name with a feed, so a text
// without its final feed comes back with one.
TEST(PresentedText, RoundTrip) {
    const struct {
        QString stored;
        QStringList names;
        QString storedAgain;
    } cases[] = {
        {"", {}, ""},
        {"DOLIPRANE\nSPASFON\n", {"DOLIPRANE", "SPASFON"}, "DOLIPRANE\nSPASFON\n"},
        {"DOLIPRANE\nSPASFON", {"DOLIPRANE", "SPASFON"}, "DOLIPRANE\nSPASFON\n"}, // no final line feed
        {"SPASFON\n\nSPASFON\n", {"SPASFON", "", "SPASFON"}, "SPASFON\n\nSPASFON\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(readPresented(c.stored), c.names);
        EXPECT_EQ(toStored(c.names), c.storedAgain);
    }
}

TEST_F(Products, VisitsOfThePairAndStoringIntoTheOpenedRow) {
    const labo::appointments::Pair pair{Martin, QStringLiteral("ALPHA")};
    // With no visits at all, any is false.
    EXPECT_FALSE(pairVisits(db, pair, Today).any);

    visit("ALPHA", QDate(2026, 3, 5));
    visit("ALPHA", QDate(2026, 11, 20));
    visit("ALPHA", QDate(2027, 1, 4));
    visit("ALPHA", QDate(2026, 7, 14));
    // A visit of another doctor with the same laboratory stays out of the pair's history.
    visit("ALPHA", QDate(2026, 12, 1), QStringLiteral("DR DUPONT"));
    // Today is not visited yet, and the 04/01/2027 visit, being after today, appears in neither
    // earlier nor today.
    PairVisits v = pairVisits(db, pair, Today);
    EXPECT_TRUE(v.any);
    EXPECT_FALSE(v.today);
    QStringList dates;
    for (const Visit &e : v.earlier)
        dates << e.date;
    EXPECT_EQ(dates, (QStringList{"20/11/2026", "14/07/2026", "05/03/2026"})) << "latest first";

    visit("ALPHA", Today);
    v = pairVisits(db, pair, Today);
    ASSERT_TRUE(v.today);
    EXPECT_EQ(v.today->date, "16/12/2026");

    // A copy of the visit as opened; store finds its row again from it, so once the row is
    // deleted, storing answers Gone.
    const Visit opened = *v.today;
    EXPECT_EQ(store(db, opened, QStringLiteral("DOLIPRANE\nSPASFON\n")), Storing::Stored);
    EXPECT_EQ(pairVisits(db, pair, Today).today->products, "DOLIPRANE\nSPASFON\n");
    EXPECT_EQ(store(db, opened, QString()), Storing::Stored);
    const auto row = db.select(RecordSource(Table::Visite).where("Jour", "16").where("Labo", "ALPHA"));
    ASSERT_TRUE(row && row->size() == 1);
    // Column 5 holds the products: storing an empty QString writes the empty text, not null.
    EXPECT_FALSE(row->isNull(0, 5)) << "an empty list is stored as the empty text";

    ASSERT_TRUE(db.remove(RecordSource(Table::Visite).where("Jour", "16").where("Labo", "ALPHA")));
    EXPECT_EQ(store(db, opened, QStringLiteral("DOLIPRANE\n")), Storing::Gone);
}
