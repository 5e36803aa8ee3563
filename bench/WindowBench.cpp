/*
 * Builds what a window benchmark needs, in order: the practice database first, the offscreen
 * platform unless one is set, then QApplication; null on failure.
 */
#include "bench/WindowBench.h"

#include "bench/BenchDatabase.h"

namespace bench {

std::unique_ptr<QApplication> windowBenchApplication(int &argc, char **argv, QString &databasePath) {
    if (!practiceDatabase(argc, argv, databasePath))
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace bench
