// Every door that registers or renames a name (a laboratory new or renamed,
// a doctor, a medication, a laboratory's product) gives a name the same
// answer, each in its own words: blanks alone are no answer, a name that
// would break a line is refused, a name listed already (as the database
// compares names) is refused, and any other name is taken.
#include "labo/options/MaintenanceController.h"
#include "labo/shell/ToolbarController.h"
#include "tests/labo/products/ProductsFixture.h"

#include <functional>

using namespace labo;
using common::db::Table;

namespace {

struct NameDoors;

struct Door {
    const char *name;
    std::function<void(NameDoors &, const QString &)> enter;
    std::function<QStringList(NameDoors &)> list; // where a name taken shows
    QString listedAlready;                        // a name of that list, with a blank after it
    QString breaks;                               // the refusal of a name breaking a line
    QString listed;                               // the refusal of a name listed already
};

void PrintTo(const Door &d, std::ostream *os) { *os << d.name; }

struct NameDoors : ProductsPage, testing::WithParamInterface<Door> {
    // Everything a door may write.
    QStringList stored() {
        QStringList out;
        for (Table t : {Table::Labo, Table::Passage, Table::Produit})
            if (const auto rows = base().select(table(t)))
                for (int i = 0; i < rows->size(); ++i)
                    out << rows->text(i, 0) + u'|' + rows->text(i, 1);
        out << QString::fromUtf8(readBytes(dirs.database(common::files::Medecin)))
            << QString::fromUtf8(readBytes(medoc()));
        return out;
    }
    // What the door said, its own input box left out.
    QStringList said() const {
        QStringList out;
        for (const platform::FakePrompts::Shown &s : fake.prompts.shown)
            if (s.what != platform::FakePrompts::What::Input)
                out << s.text;
        return out;
    }
};

const QString Laboratory = QStringLiteral("Le nom d'un laboratoire ne peut contenir ni retour à la ligne, ni "
                                          "tabulation, ni caractère de contrôle.");
const QString Present = QStringLiteral("Nom déjà présent dans la liste !");

const Door doors[] = {
    {"new laboratory",
     [](NameDoors &t, const QString &n) {
         t.fake.prompts.answer(n);
         t.controllers->toolbar().Img_Click(1);
     },
     [](NameDoors &t) { return t.w->LstL->itemTexts(); }, QStringLiteral("Biolab "), Laboratory, Present},
    {"rename",
     [](NameDoors &t, const QString &n) {
         t.pickLaboratory(QStringLiteral("ZENITH"));
         t.fake.prompts.answer(n);
         t.controllers->maintenance().Renomme_Labo();
     },
     [](NameDoors &t) { return t.w->LstL->itemTexts(); }, QStringLiteral("Biolab "), Laboratory, Present},
    {"new doctor",
     [](NameDoors &t, const QString &n) {
         t.fake.prompts.answer(n);
         t.controllers->toolbar().Img_Click(0);
     },
     [](NameDoors &t) { return t.w->LstM->itemTexts(); }, QStringLiteral("Martin "),
     QStringLiteral("Le nom d'un médecin ne peut contenir ni \"/\", ni \"\\\", ni retour à la ligne, ni caractère "
                    "de contrôle."),
     Present},
    {"medication",
     [](NameDoors &t, const QString &n) {
         t.w->CboMed()->setText(n);
         t.w->CmdEnregistreMedoc()->click();
     },
     [](NameDoors &t) { return t.comboEntries(); }, QStringLiteral("Aspirine "),
     QStringLiteral("Le nom d'un médicament ne peut contenir ni retour à la ligne, ni tabulation, ni caractère de "
                    "contrôle."),
     QStringLiteral("Produit déjà enregistré !")},
    {"product",
     [](NameDoors &t, const QString &n) {
         t.w->CboMed()->setText(n);
         t.controllers->products().CboMed_DblClick();
     },
     [](NameDoors &t) { return t.w->LstP()->itemTexts(); }, QStringLiteral("Spasfon "),
     QStringLiteral("Le nom d'un produit ne peut contenir ni retour à la ligne, ni tabulation, ni caractère de "
                    "contrôle."),
     QStringLiteral("Produit déjà sélectionné !")},
};

TEST_P(NameDoors, OneAnswerForEachName) {
    const Door &door = GetParam();
    enum Answer { Nothing, BreaksTheLine, Listed, Taken };
    const struct {
        QString name;
        Answer answer;
    } cases[] = {
        {QStringLiteral("A\tB"), BreaksTheLine}, {QStringLiteral("A\nB"), BreaksTheLine},
        {QStringLiteral("A\u2028B"), BreaksTheLine}, {QStringLiteral("   "), Nothing},
        {door.listedAlready, Listed},
        {QStringLiteral("L'ORÉE"), Taken}, // last: it changes the lists
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList before = stored();
        fake.prompts.clear();
        door.enter(*this, c.name);
        const QStringList words = c.answer == BreaksTheLine ? QStringList{door.breaks}
                                  : c.answer == Listed      ? QStringList{door.listed}
                                                            : QStringList{};
        EXPECT_EQ(said(), words);
        if (c.answer == Taken) {
            EXPECT_NE(stored(), before);
            EXPECT_TRUE(door.list(*this).contains(c.name));
        } else {
            EXPECT_EQ(stored(), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDoor, NameDoors, testing::ValuesIn(doors),
                         [](const testing::TestParamInfo<Door> &i) {
                             QString n = QString::fromLatin1(i.param.name);
                             return n.replace(u' ', u'_').toStdString();
                         });

} // namespace
