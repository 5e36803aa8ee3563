#pragma once
// The start of a benchmark of the main program's windows.
#include <QApplication>
#include <QString>
#include <memory>

namespace bench {

// The practice database (made when missing, see practiceDatabase), the
// offscreen platform unless another one is set, then the application. Null
// when the database could not be made (the reason is on the error output).
std::unique_ptr<QApplication> windowBenchApplication(int &argc, char **argv, QString &databasePath);

} // namespace bench
