#pragma once
// The products presented at a visit: the button that opens the panel on
// today's visit of the laboratory with the doctor, or on an earlier one the
// user chooses, the list built from the laboratory's products, its storing
// into that visit's row ("Quitter et enregistrer", and the tab change or the
// agenda button after "Enregistrer les sélections ?"), and the reading back
// from the list of laboratories presenting a product.
#include "labo/core/products/PresentedProducts.h"

#include <QObject>
#include <optional>

namespace labo {

class FrmLabo;
class TabPagesController;

class PresentedProductsController : public QObject {
    Q_OBJECT
public:
    PresentedProductsController(FrmLabo &w, TabPagesController &tabPages);

    void CmdPp_Click();
    void CmdQuitEnr_Click();
    void LstPP_DblClick();
    void LstLaPro_Click();
    // The product selected in LstP joins the list (double click or right
    // press on LstP while the panel is open).
    void addSelectedProduct();

    // The visit the panel is open on; none while it is closed.
    const std::optional<products::Visit> &openedVisit() const { return opened_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openOn(const products::Visit &visit, bool today);
    bool store();

    FrmLabo &w_;
    TabPagesController &tabPages_;
    std::optional<products::Visit> opened_;
};

} // namespace labo
