// Test helper: runs the update program on a folder and dies, as a killed
// process would, just before operation number <kill-at>; operation number
// <fail-at> fails as a failing disk would make it fail (-1: none).
//   nivor_fault_child <folder> <fail-at> <kill-at>
#include "nivor/core/UpdateRun.h"

#include "platform/fake/FakeServices.h"

#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 4)
        return 2;
    const int failAt = std::atoi(argv[2]), killAt = std::atoi(argv[3]);
    int calls = 0;
    auto gate = [&](const QString &) {
        const int n = calls++;
        if (n == killAt)
            _exit(9);
        return n == failAt ? common::update::Fault::Io : common::update::Fault::None;
    };
    platform::FakeServices services(QStringLiteral("Mise à jour")); // messages only: nothing to answer
    nivor::UpdateRun run(common::update::Folder(QString::fromLocal8Bit(argv[1])), services.prompts, services.launcher, gate);
    if (run.load() == nivor::UpdateRun::Next::Merge) {
        nivor::NoProgress progress;
        run.run(progress);
        run.closing();
    }
    return 0;
}
