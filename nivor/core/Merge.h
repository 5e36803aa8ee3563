#pragma once
// The merge of the secretary's data ("Labo.mdb", the source) into the
// doctor's database ("Copie de Labo.mdb", the target): laboratories and
// visiting rights, appointments, cancellations, products and studies.
//
// Both files are opened without ever being created. The source comes from
// elsewhere: it is opened read-only with SQLite's defensive settings and
// refused unless it holds exactly our schema and passes SQLite's check; the
// target is checked the same way, once opened for writing has given it the
// tables' keys its rows allow. The whole merge is one transaction on the
// target: a row refused for its own data is skipped, counted and named, any
// other failure rolls everything back. A source made before the tables
// `Visite_Tmp` or `Etude` is merged without their phases.
#include "common/update/Folder.h"
#include "common/update/Gate.h"
#include "nivor/core/Progress.h"

#include <QString>
#include <QStringList>

namespace nivor {

// The update's folder and its gate, shared with the main program's hand-over.
using common::update::Fault;
using common::update::Folder;
using common::update::Gate;

// The file a failure is about, when the repair tool can mend it.
enum class Mendable { No, SecretaryCopy, DoctorsDatabase };

// How many of the rows not taken are named.
inline constexpr int NamedRowsNotTaken = 10;

struct MergeResult {
    bool committed = false;
    int skipped = 0;      // rows of the source that could not be taken
    QStringList notTaken; // French: the first NamedRowsNotTaken of them ("le rendez-vous de ...")
    QString error;        // French, when !committed
    Mendable mendable = Mendable::No; // when !committed
    QString notice;       // French: what opening the doctor's database found (keys its rows repeat)
};

MergeResult mergeDatabases(const Folder &folder, Progress &progress, const Gate &gate = {});

} // namespace nivor
