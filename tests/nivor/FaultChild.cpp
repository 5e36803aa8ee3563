// Test helper: runs the update program on a folder and dies, as a killed
// process would, just before operation number <kill-at>; operation number
// <fail-at> fails as a failing disk would make it fail (-1: none).
//   nivor_fault_child <folder> <fail-at> <kill-at>
#include "core/UpdateRun.h"

#include <cstdlib>
#include <unistd.h>

namespace {

class SilentPrompts : public platform::Prompts {
public:
    void message(const QString &, platform::MsgKind, const QString &) override {}
    bool question(const QString &, const QString &, bool) override { return false; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return {}; }
    int balloon(QWidget *, const QString &, platform::BalloonMode, const platform::BalloonStyle &) override {
        return 1;
    }
    QString defaultTitle() const override { return QStringLiteral("Mise à jour"); }
};

class SilentLauncher : public platform::Launcher {
public:
    bool startProgram(const QString &) override { return true; }
    bool startRegionalSettings() override { return false; }
    bool openUrl(const QUrl &) override { return false; }
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 4)
        return 2;
    const int failAt = std::atoi(argv[2]), killAt = std::atoi(argv[3]);
    int calls = 0;
    auto gate = [&](const QString &) {
        const int n = calls++;
        if (n == killAt)
            _exit(9);
        return n == failAt ? nivor::Fault::Io : nivor::Fault::None;
    };
    SilentPrompts prompts;
    SilentLauncher launcher;
    nivor::UpdateRun run(nivor::Folder(QString::fromLocal8Bit(argv[1])), prompts, launcher, gate);
    if (run.load() == nivor::UpdateRun::Next::Merge) {
        nivor::NoProgress progress;
        run.run(progress);
        run.closing();
    }
    return 0;
}
