#pragma once
// A program's times against its yardstick's, measured in the same run.
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Minimum, median and maximum of the values (times in ms unless another
// unit is given), as counters named after `what`.
inline void spread(benchmark::State &state, const char *what, std::vector<double> values, const char *unit = "ms") {
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const std::string name = std::string(what) + "_", suffix = std::string("_") + unit;
    state.counters[name + "min" + suffix] = values.front();
    state.counters[name + "median" + suffix] = values[values.size() / 2];
    state.counters[name + "max" + suffix] = values.back();
}

// Each iteration runs the yardstick and the program one after the other,
// so that both see the same load; each gives its own time in ms (nothing
// when it failed, with the reason). The ratio is the median of the pairs.
inline void pairsMeasured(benchmark::State &state, const std::function<std::optional<double>(QString *)> &program,
                          const std::function<std::optional<double>(QString *)> &yardstick) {
    std::vector<double> ratios, programMs, yardstickMs;
    for (auto _ : state) {
        QString error;
        const std::optional<double> y = yardstick(&error);
        if (!y) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const std::optional<double> p = program(&error);
        if (!p) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        ratios.push_back(*p / *y);
        programMs.push_back(*p);
        yardstickMs.push_back(*y);
    }
    spread(state, "program", programMs);
    spread(state, "yardstick", yardstickMs);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}

// The same, each side timed here from its call to its return.
inline void pairs(benchmark::State &state, const std::function<bool(QString *)> &program,
                  const std::function<bool(QString *)> &yardstick) {
    const auto timed = [](const std::function<bool(QString *)> &f) {
        return [&f](QString *error) -> std::optional<double> {
            QElapsedTimer t;
            t.start();
            if (!f(error))
                return std::nullopt;
            return double(t.nsecsElapsed()) / 1e6;
        };
    };
    pairsMeasured(state, timed(program), timed(yardstick));
}

} // namespace bench
