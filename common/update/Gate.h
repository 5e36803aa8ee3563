#pragma once
// The update's steps are shared by the update program and the main
// program's hand-over (both read an interrupted exchange of names the same
// way).
#include <QString>
#include <functional>

namespace common::update {

enum class Fault {
    None,
    Io,  // the operation fails as a full or failing disk would make it fail
    Row, // the row being written is refused for its own data
};

// Asked before every file and database operation of a run, with a short
// description of it. Empty in the program; tests inject faults through it.
using Gate = std::function<Fault(const QString &operation)>;

} // namespace common::update
