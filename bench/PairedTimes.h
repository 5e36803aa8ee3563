#pragma once
// A program's times against its yardstick's, measured in the same run.
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Minimum, median and maximum of the times, as counters named after `what`.
inline void spread(benchmark::State &state, const char *what, std::vector<double> ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(what) + "_min_ms"] = ms.front();
    state.counters[std::string(what) + "_median_ms"] = ms[ms.size() / 2];
    state.counters[std::string(what) + "_max_ms"] = ms.back();
}

// Each iteration times the program and its yardstick one after the other,
// so that both see the same load; the ratio is the median of the pairs.
inline void pairs(benchmark::State &state, const std::function<bool(QString *)> &program,
                  const std::function<bool(QString *)> &yardstick) {
    std::vector<double> ratios, programMs, yardstickMs;
    for (auto _ : state) {
        QString error;
        QElapsedTimer t;
        t.start();
        if (!yardstick(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const double y = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (!program(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const double p = double(t.nsecsElapsed()) / 1e6;
        ratios.push_back(p / y);
        programMs.push_back(p);
        yardstickMs.push_back(y);
    }
    spread(state, "program", programMs);
    spread(state, "yardstick", yardstickMs);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}

} // namespace bench
