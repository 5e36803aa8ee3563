#pragma once
// The medication list of the products page: the combo CboMed filled from
// "Medoc.txt" at start-up, a pick (the laboratories presenting it), adding a
// typed name ("Enregistrer"), deleting the entry just picked by emptying the
// text, and the count under the list.
#include <QObject>
#include <QStringList>

namespace labo {

class FrmLabo;
class ProductsController;

class MedicationsController : public QObject {
    Q_OBJECT
public:
    MedicationsController(FrmLabo &w, ProductsController &products);

    void CboMed_Click();
    // `byUser`: typed, rather than set by the program.
    void CboMed_Change(bool byUser);
    void CmdEnregistreMedoc_Click();

private:
    QString file() const;
    QStringList entries() const;
    void deletePicked();
    void showCount();

    FrmLabo &w_;
    ProductsController &products_;
};

} // namespace labo
