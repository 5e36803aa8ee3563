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

// Whether the laboratory has the product; nullopt when that could not be read.
std::optional<bool> exists(const DataControl &produits, const QString &labo, const QString &product) {
    const auto n = produits.database().count(productRow(labo, product));
    return n ? std::optional<bool>(*n > 0) : std::nullopt;
}

} // namespace

Read<QStringList> productsOf(DataControl &produits, const QString &labo) {
    Read<QStringList> out;
    // Before the database opens, there is nothing to list.
    if (!produits.database().isOpen())
        return out;
    // A comment that could not be written back fails the move, not the read.
    if (!produits.open(rowsOf(labo)) && !produits.hasCurrent())
        return {{}, DbFailure::of(produits)};
    for (bool ok = produits.moveFirst(); ok; ok = produits.moveNext())
        out.value << produits.text("Produit");
    return out;
}

Addition addProduct(DataControl &produits, const QString &labo, const QString &product, DbFailure *failure) {
    const auto failed = [&](const DbFailure &why) {
        if (failure)
            *failure = why;
        return Addition::Failed;
    };
    if (!produits.open(RecordSource(Table::Produit)))
        return failed(DbFailure::of(produits));
    const std::optional<bool> there = exists(produits, labo, product);
    if (!there)
        return failed(DbFailure::of(produits.database()));
    // The control stands on the row found, not on the whole table, where
    // it would hold no row.
    const auto alreadyThere = [&] {
        produits.open(productRow(labo, product));
        return Addition::AlreadyThere;
    };
    if (*there)
        return alreadyThere();
    if (produits.addNew() && produits.setValue("Labo", labo) && produits.setValue("Produit", product) &&
        produits.update())
        return Addition::Added;
    const DbFailure refused = DbFailure::of(produits);
    produits.cancelUpdate();
    // The key refuses a product another workstation added since the look above.
    return exists(produits, labo, product).value_or(false) ? alreadyThere() : failed(refused);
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
