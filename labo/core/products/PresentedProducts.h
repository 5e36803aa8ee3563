#pragma once
// The products presented at a visit: the text stored in
// Visite.ProduitsPresentes (each name followed by one line feed), the visit
// the products-presented panel opens on, and the storing into that visit's
// own row.
#include "labo/core/appointments/Appointments.h"
#include "common/db/DataControl.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace labo::products {

// The names of a stored text, in their order. A text without its final line
// feed keeps its last name.
QStringList readPresented(const QString &stored);
// The text to store: each name followed by one line feed; "" for none.
QString toStored(const QStringList &names);

// A visit of the pair, known by its row and by its key.
struct Visit {
    qint64 rowid = -1;
    QString doctor, laboratory;
    QString date;     // "dd/mm/yyyy"
    QString products; // as stored; "" for Null or empty
};

struct PairVisits {
    bool any = false;            // the pair has appointments at all
    std::optional<Visit> today;  // the first of today's, in the rows' order
    std::vector<Visit> earlier;  // before today, latest first
    std::optional<DbFailure> failure; // they could not be read (nothing else is then known)
};
// The pair's appointments as the products-presented button looks at them.
// Rows whose date does not read as one are passed over.
PairVisits pairVisits(const common::db::Database &base, const appointments::Pair &p, const QDate &today);

enum class Storing {
    Stored,
    Gone,   // the visit's row is no longer there (cancelled, or its key changed, meanwhile)
    Failed, // the database refused: Database::lastError()
};
// Writes the text into the visit's own row: the row it was read from, as
// long as it still holds that visit.
Storing store(common::db::Database &base, const Visit &visit, const QString &text);

// The message of a click on a past visit: "Produits présentés le <date> par
// <laboratory>", a blank line and the products as stored.
QString presentedMessage(const QString &date, const QString &laboratory, const QString &stored);

} // namespace labo::products
