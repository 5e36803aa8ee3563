#pragma once
// The products of the laboratories, table Produit, through the main
// window's products data control (Data4), which each function points at the
// rows it needs and leaves there: the comment box follows that control.
#include "common/db/DataControl.h"
#include "labo/core/DbFailure.h"

#include <QString>
#include <QStringList>

namespace labo::products {

// The laboratory's products, in the order the rows come; the control stays
// on them.
Read<QStringList> productsOf(common::db::DataControl &products, const QString &laboratory);

enum class Addition {
    Added,        // the control stands on the new row
    AlreadyThere, // the laboratory has it already (maybe added meanwhile by another workstation):
                  // the control stands on that row, as stored
    Failed,       // `failure` says why; nothing was added
};
// Adds the laboratory's product, its comment empty; never past a look for it
// that failed.
Addition addProduct(common::db::DataControl &products, const QString &laboratory, const QString &product,
                    DbFailure *failure = nullptr);

// Deletes the laboratory's product; true when it is gone (also when another
// workstation deleted it first).
bool removeProduct(common::db::DataControl &products, const QString &laboratory, const QString &product);

// Puts the control on the row whose comment is shown for a product, whatever
// the laboratory: the first row holding a comment, else the first row. False
// when no laboratory has the product (the control then stands on no row).
bool standOnComment(common::db::DataControl &products, const QString &product);

} // namespace labo::products
