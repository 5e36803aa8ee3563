#pragma once
// The laboratories presenting a product, for the selected doctor: each with
// its last visit before today and its next appointment, the most recently
// seen first, in the fixed-width lines of the list:
//   characters  1-19  the laboratory, cut or padded with blanks
//              20     a blank
//              21-30  the last visit, or blanks
//              31-33  blanks
//              34-43  the next appointment, or blanks
#include "common/db/DataControl.h"
#include "labo/core/DbFailure.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace labo::products {

struct PresentingLaboratory {
    QString laboratory;             // as the product's row holds it
    std::optional<QDate> lastVisit; // the latest appointment before today
    std::optional<QDate> next;      // the earliest from today on, less than 400 days ahead
};

// The laboratories having the product, in the list's order: the latest last
// visit first, then (same day, or never seen) by name in reverse order.
// Reads the product's rows through `products` and each laboratory's
// appointments with the doctor through the connection `base`. Without a
// doctor, no dates. A read that fails gives its failure: a laboratory's
// dates are then unknown, not absent.
Read<std::vector<PresentingLaboratory>> laboratoriesPresenting(common::db::DataControl &products,
                                                         const common::db::Database &base,
                                                         const QString &product, const QString &doctor,
                                                         const QDate &today);

// The line of the list.
QString lineOf(const PresentingLaboratory &l);

// The list's order on its own (also for lines made elsewhere).
void sortForList(std::vector<PresentingLaboratory> &labs);

} // namespace labo::products
