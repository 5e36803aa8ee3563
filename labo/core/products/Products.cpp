#include "labo/core/products/Products.h"

namespace labo::products {

using common::db::DataControl;
using common::db::RecordSource;
using common::db::Table;

namespace {

RecordSource rowsOf(const QString &laboratory) { return RecordSource(Table::Produit).where("Labo", laboratory); }

RecordSource productRow(const QString &laboratory, const QString &product) {
    return rowsOf(laboratory).where("Produit", product);
}

// Whether the laboratory has the product; nullopt when that could not be read.
std::optional<bool> exists(const DataControl &products, const QString &laboratory, const QString &product) {
    const auto n = products.database().count(productRow(laboratory, product));
    return n ? std::optional<bool>(*n > 0) : std::nullopt;
}

} // namespace

Read<QStringList> productsOf(DataControl &products, const QString &laboratory) {
    Read<QStringList> out;
    // Before the database opens, there is nothing to list.
    if (!products.database().isOpen())
        return out;
    // A comment that could not be written back fails the move, not the read.
    if (!products.open(rowsOf(laboratory)) && !products.hasCurrent())
        return {{}, DbFailure::of(products)};
    for (bool ok = products.moveFirst(); ok; ok = products.moveNext())
        out.value << products.text("Produit");
    return out;
}

Addition addProduct(DataControl &products, const QString &laboratory, const QString &product, DbFailure *failure) {
    const auto failed = [&](const DbFailure &why) {
        if (failure)
            *failure = why;
        return Addition::Failed;
    };
    if (!products.open(RecordSource(Table::Produit)))
        return failed(DbFailure::of(products));
    const std::optional<bool> there = exists(products, laboratory, product);
    if (!there)
        return failed(DbFailure::of(products.database()));
    // The control stands on the row found, not on the whole table, where
    // it would hold no row.
    const auto alreadyThere = [&] {
        products.open(productRow(laboratory, product));
        return Addition::AlreadyThere;
    };
    if (*there)
        return alreadyThere();
    if (products.addNew() && products.setValue("Labo", laboratory) && products.setValue("Produit", product) &&
        products.update())
        return Addition::Added;
    const DbFailure refused = DbFailure::of(products);
    products.cancelUpdate();
    // The key refuses a product another workstation added since the look above.
    return exists(products, laboratory, product).value_or(false) ? alreadyThere() : failed(refused);
}

bool removeProduct(DataControl &products, const QString &laboratory, const QString &product) {
    if (!products.open(productRow(laboratory, product)))
        return false;
    return !products.hasCurrent() || products.remove();
}

bool standOnComment(DataControl &products, const QString &product) {
    if (!products.open(RecordSource(Table::Produit).where("Produit", product)) || !products.moveFirst())
        return false;
    for (bool ok = true; ok; ok = products.moveNext())
        if (!products.text("Infos").isEmpty())
            return true;
    return products.moveFirst();
}

} // namespace labo::products
