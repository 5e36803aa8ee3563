#ifdef QUORVEL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication; // the programs' rules use no widgets
#endif
#include "platform/services/HandlerRegistry.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Never a real display, never a modal dialog waiting for a person.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A command or procedure that nobody registered fails the test that calls it.
    platform::setUnregisteredCallReport([](const QString &line) { ADD_FAILURE() << line.toStdString(); });
    return RUN_ALL_TESTS();
}
