#include "labo/core/products/Products.h"

namespace labo::products {

using common::db::DataControl;
using common::db::RecordSource;
using common::db::Table;

namespace {

RecordSource rowsOf(const QString &labo) { return RecordSource(Table::Produit).where("Labo", labo); }

RecordSource productRow(const QString &labo, const QString &product) {
    return rowsOf(labo).where("Produit", product);
}

bool exists(const DataControl &produits, const QString &labo, const QString &product) {
    return produits.database().count(productRow(labo, product)).value_or(0) > 0;
}

} // namespace

QStringList productsOf(DataControl &produits, const QString &labo) {
    QStringList out;
    if (produits.open(rowsOf(labo)))
        for (bool ok = produits.moveFirst(); ok; ok = produits.moveNext())
            out << produits.text("Produit");
    return out;
}

Addition addProduct(DataControl &produits, const QString &labo, const QString &product) {
    if (!produits.open(RecordSource(Table::Produit)))
        return Addition::Failed;
    if (exists(produits, labo, product))
        return Addition::AlreadyThere;
    if (produits.addNew() && produits.setValue("Labo", labo) && produits.setValue("Produit", product) &&
        produits.update())
        return Addition::Added;
    produits.cancelUpdate();
    // The key refuses a product another workstation added since the look above.
    return exists(produits, labo, product) ? Addition::AlreadyThere : Addition::Failed;
}

bool removeProduct(DataControl &produits, const QString &labo, const QString &product) {
    if (!produits.open(productRow(labo, product)))
        return false;
    return !produits.hasCurrent() || produits.remove();
}

bool standOnComment(DataControl &produits, const QString &product) {
    if (!produits.open(RecordSource(Table::Produit).where("Produit", product)) || !produits.moveFirst())
        return false;
    for (bool ok = true; ok; ok = produits.moveNext())
        if (!produits.text("Infos").isEmpty())
            return true;
    return produits.moveFirst();
}

} // namespace labo::products
