/*
 * Builds the list of laboratories presenting a product. The product's Produit rows give the
 * laboratories, and each one's appointments with the doctor give its last and next dates.
 * sortForList then orders them and lineOf formats each into fixed-width columns. Dates are read
 * only after every name has been taken from the data control.
 */
#include "labo/core/products/LaboratoriesPresenting.h"

#include "common/Dates.h"
#include "labo/core/appointments/Appointments.h"
#include "platform/services/FrenchOrder.h"

#include <algorithm>

namespace labo::products {

using common::db::Database;
using common::db::DataControl;
using common::db::RecordSource;
using common::db::Table;

namespace {

constexpr int NameWidth = 19;
constexpr int AheadDays = 400;

// A missing date becomes ten blanks, the width of a formatted date, so the columns stay aligned.
QString dateField(const std::optional<QDate> &d) { return d ? common::formatDate(*d) : QString(10, u' '); }

bool readDates(const Database &base, PresentingLaboratory &l, const QString &doctor, const QDate &today) {
    if (doctor.isEmpty())
        return true;
    const QDate limit = today.addDays(AheadDays);
    // The name is trimmed of surrounding blanks before the appointments of the pair are looked up.
    const auto rows = base.select(appointments::pairVisits({doctor, l.laboratory.trimmed()}));
    if (!rows)
        return false;
    for (int i = 0; i < rows->size(); ++i) {
        const std::optional<QDate> d = common::parseDate(appointments::dateOf(*rows, i));
        if (!d)
            continue;
        if (*d < today) {
            if (!l.lastVisit || *d > *l.lastVisit)
                l.lastVisit = d;
        } else if (*d < limit && (!l.next || *d < *l.next)) {
            l.next = d;
        }
    }
    return true;
}

} // namespace

Read<std::vector<PresentingLaboratory>> laboratoriesPresenting(DataControl &products, const Database &base,
                                                               const QString &product, const QString &doctor,
                                                               const QDate &today) {
    Read<std::vector<PresentingLaboratory>> out;
    if (!products.database().isOpen())
        return out;
    // A comment that could not be written back fails the move, not the read.
    if (!products.open(RecordSource(Table::Produit).where("Produit", product)) && !products.hasCurrent())
        return {{}, DbFailure::of(products)};
    for (bool ok = products.moveFirst(); ok; ok = products.moveNext())
        out.value.push_back({products.text("Labo"), std::nullopt, std::nullopt});
    for (PresentingLaboratory &l : out.value)
        if (!readDates(base, l, doctor, today))
            return {{}, DbFailure::of(base)};
    sortForList(out.value);
    return out;
}

void sortForList(std::vector<PresentingLaboratory> &labs) {
    // Descending on the last visit (never seen last), the name, the next appointment.
    std::stable_sort(labs.begin(), labs.end(), [](const PresentingLaboratory &a, const PresentingLaboratory &b) {
        const QDate da = a.lastVisit.value_or(QDate()), db = b.lastVisit.value_or(QDate());
        // A laboratory never seen sorts after any seen one; between two seen ones, the later date
        // comes first.
        if (da != db)
            return !a.lastVisit ? false : (!b.lastVisit || da > db);
        // Ties fall back to reverse name order, then to the formatted next-appointment column.
        if (const int c = platform::compareNames(a.laboratory, b.laboratory); c != 0)
            return c > 0;
        return dateField(a.next) > dateField(b.next);
    });
}

QString lineOf(const PresentingLaboratory &l) {
    // The name is cut to 19 characters, then padded to 19, so the last-visit column always starts
    // at character 21.
    return l.laboratory.left(NameWidth).leftJustified(NameWidth, u' ') + QLatin1Char(' ') + dateField(l.lastVisit) +
           QStringLiteral("   ") + dateField(l.next);
}

} // namespace labo::products
