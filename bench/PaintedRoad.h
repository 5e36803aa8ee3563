#pragma once
// What the user waits for on a window: from the event to the window
// repainted, beside the handler alone.
#include "bench/PairedTimes.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

namespace bench {

// What the user sees once an event's handler has run: the events it left
// processed as the event loop does (layouts, then the changed parts of the
// window painted into its backing store and flushed). A repaint() of the
// window itself would paint nothing of its opaque children.
inline void repainted() {
    for (int i = 0; i < 3; ++i) // a layout done by a timer asks for one more paint
        QCoreApplication::processEvents();
}

// What the user waits for, from the event to the window repainted. Each
// iteration runs `prepare` untimed (then repaints), times the two
// yardsticks: a bare window of the same size shown the same way, repainted
// whole (what painting a window costs on the machine at that moment), and
// the whole window painted once into a picture; then each step: its handler
// alone, and the handler with the window repainted after it. A road of
// several steps (clicks) adds them up. Counters: handler_, painted_,
// yardstick_ (the bare window) and window_ (the whole window) min, median
// and max, ms.
inline void road(benchmark::State &state, QWidget &window, const std::function<void(int)> &prepare,
                 const std::vector<std::function<void(int)>> &steps) {
    QWidget bare;
    bare.setGeometry(window.geometry());
    bare.show();
    window.raise(); // the bare window behind, as a window the user does not look at
    window.activateWindow();
    repainted();
    std::vector<double> handlerMs, paintedMs, yardstickMs, windowMs;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare)
            prepare(i);
        repainted();
        QElapsedTimer t;
        t.start();
        bare.repaint();
        yardstickMs.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        benchmark::DoNotOptimize(window.grab());
        windowMs.push_back(double(t.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
        double handler = 0, painted = 0;
        for (const auto &step : steps) {
            t.restart();
            step(i);
            const double h = double(t.nsecsElapsed()) / 1e6;
            repainted();
            handler += h;
            painted += double(t.nsecsElapsed()) / 1e6;
        }
        handlerMs.push_back(handler);
        paintedMs.push_back(painted);
        ++i;
    }
    spread(state, "handler", handlerMs);
    spread(state, "painted", paintedMs);
    spread(state, "yardstick", yardstickMs);
    spread(state, "window", windowMs);
}

} // namespace bench
