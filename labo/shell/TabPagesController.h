#pragma once
// The tab strip and its three pages: the tab click, which switches pages and
// resets what belongs to the page left, and the medication-list view, the
// products page alone without a laboratory.
#include <QObject>
#include <functional>

namespace labo {

class FrmLabo;

class TabPagesController : public QObject {
    Q_OBJECT
public:
    explicit TabPagesController(FrmLabo &w);

    // A tab clicked, or made the selected one by the program.
    void Ts_Click();
    // "Liste des médicaments".
    void showMedicationList();

    // Closes the products-presented panel: asks "Enregistrer les sélections ?"
    // and stores on yes; or without a word, storing nothing. Either way the
    // buttons the panel hid show again.
    void closePresentedProductsPanel();
    void hidePresentedProductsPanel();
    // The products page without a medication chosen: no comment, no
    // laboratories presenting it.
    void clearMedicationChoice();

    // Wired by the products of a laboratory and the products presented; until
    // then they are empty and nothing is done in their place.
    std::function<void()> storePresentedProducts; // what "Quitter et enregistrer" does

private:
    FrmLabo &w_;
};

} // namespace labo
