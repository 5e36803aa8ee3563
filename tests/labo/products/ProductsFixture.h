/*
 * Builds the products page on top of the practice fixture and gives tests user-level actions on
 * the medication combo, plus reads of the Produit table. SetUp wires the products filler to the
 * real controller, writes the medication file and reads it back, and fills the combo and its count
 * caption. It then inserts three products, picks MARTIN and ALPHA, and shows the products tab. The
 * recorded calls are cleared at the end, so each test sees only its own. Tests act through pick,
 * type and key, and check results with comboEntries and productsIn.
 */
#pragma once
// The products page of the small practice: "Medoc.txt" read as the start-up
// reads it, products for ALPHA and BIOLAB, the doctor MARTIN and the
// laboratory ALPHA selected, the products page shown. The products' own
// procedures run; the others are recorded.
#include "labo/app/Controllers.h"
#include "labo/core/products/MedicationList.h"
#include "labo/products/ProductsController.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/PracticeFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>

struct ProductsPage : Practice {
    void SetUp() override {
        Practice::SetUp();
        // Wired before the tab is selected below, because showing the products tab runs this
        // procedure.
        w->procedures.AfficheProduits.on([this] { controllers->products().AfficheProduits(); });
        // Written with CRLF line ends and mixed case, as the start-up would find it.
        writeBytes(medoc(), "Aspirine\r\nDoliprane\r\nspasfon\r\n");
        const QStringList medications = labo::products::readMedications(medoc()).value();
        for (const QString &m : medications)
            w->CboMed()->addItem(m);
        w->LblListeMed()->setText(labo::products::countCaption(w->CboMed()->count()));
        for (auto [laboratory, product] : {std::pair{"ALPHA", "SPASFON"}, {"ALPHA", "DOLIPRANE"}, {"BIOLAB", "DOLIPRANE"}})
            base().insert(common::db::Table::Produit, {{"Labo", laboratory}, {"Produit", product}});
        pickDoctor("MARTIN");
        pickLaboratory("ALPHA");
        w->Ts->select(2);
        // Cleared after setup so assertions see only the calls a test makes.
        calls.clear();
    }

    QString medoc() const { return dirs.database(common::files::Medoc); }
    int comboIndex(const QString &entry) const {
        for (int i = 0; i < w->CboMed()->count(); ++i)
            if (w->CboMed()->itemText(i) == entry)
                return i;
        // -1 when the text is absent. Callers assert on it, so a missing entry fails the test
        // instead of clicking a wrong line.
        return -1;
    }
    // A user's click on an entry of the medication list.
    void pick(const QString &entry) {
        const int i = comboIndex(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        platform::ListBox *l = w->CboMed()->list();
        // Clicked at the centre of the line's rectangle on the viewport, so the list's own mouse
        // handling runs.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->lineRect(i).center());
    }
    void doubleClickMedication(const QString &entry) {
        const int i = comboIndex(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        platform::ListBox *l = w->CboMed()->list();
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->lineRect(i).center());
    }
    // Typed key by key, accents included.
    void type(const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w->CboMed()->editor(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void key(Qt::Key k) { QTest::keyClick(w->CboMed()->editor(), k); }
    QStringList comboEntries() const {
        QStringList out;
        for (int i = 0; i < w->CboMed()->count(); ++i)
            out << w->CboMed()->itemText(i);
        return out;
    }
    common::db::RecordSource productRows(const QString &laboratory) {
        return table(common::db::Table::Produit).where("Labo", laboratory);
    }
    QStringList productsIn(const QString &laboratory) {
        QStringList out;
        // Sorted by product. A failed select gives an empty list.
        if (const auto rows = base().select(productRows(laboratory).orderBy("Produit")))
            for (int i = 0; i < rows->size(); ++i)
                out << rows->text(i, 1);
        return out;
    }
};
