#pragma once
// The products of the selected laboratory (LstP) with their comment box
// bound to the products data control, and the laboratories presenting a
// product (LstLaPro): the window's procedures AfficheProduits and
// Labo_Par_Produit are registered here.
#include "common/db/DataControl.h"

#include <QObject>

namespace labo {

class FrmLabo;
class PresentedProductsController;
struct DbFailure;

class ProductsController : public QObject {
    Q_OBJECT
public:
    ProductsController(FrmLabo &w, PresentedProductsController &presented);

    void AfficheProduits();
    void Labo_Par_Produit(const QString &product);
    // Adds the medication of the combo to the laboratory's products.
    void CboMed_DblClick();
    void LstP_Click();
    void LstP_DblClick();
    void LstP_MouseDown(Qt::MouseButton button);

private:
    void deleteProduct();
    // A product now the laboratory's, listed and picked: the box stands on its comment.
    void showAdded(const QString &product);
    void report(const QString &what, const DbFailure &failure);
    // The comment box is usable only while a row of the product stands behind it.
    void enableComment();

    FrmLabo &w_;
    PresentedProductsController &presented_;
    common::db::BoundField infos_; // TxtCom
};

} // namespace labo
