#pragma once
// The prompts of a benchmark: every question answered yes, every input box
// cancelled, every message taken (and echoed on standard error when asked).
#include "platform/Prompts.h"

#include <cstdio>

namespace bench {

struct AnsweringPrompts : platform::Prompts {
    bool echo = false;
    void message(const QString &text, platform::MsgKind, const QString &) override {
        if (echo)
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool question(const QString &, const QString &, bool, platform::MsgKind) override { return true; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return {}; }
    int balloon(QWidget *, const QString &, platform::BalloonMode, const platform::BalloonStyle &) override {
        return 1;
    }
    QString defaultTitle() const override { return QStringLiteral("Gestion de la visite médicale"); }
};

} // namespace bench
