#pragma once
// Times the game's side and its baseline in the same benchmark, turn about in every
// iteration, so that a machine whose speed drifts slows both alike and the ratio holds.
// Reports each side's time per operation and how many times faster the game's side is:
//   ours_ns    the game's side, nanoseconds per operation
//   base_ns    the baseline, nanoseconds per operation
//   x          base_ns / ours_ns (above 1: the game's side is faster)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

class SideBySide {
  public:
    /// Runs both sides once, in an order that alternates from one call to the next.
    template <class Ours, class Base> void Run(Ours&& ours, Base&& base) {
        if (_turn++ % 2 == 0) {
            Time(_ours, ours);
            Time(_base, base);
        } else {
            Time(_base, base);
            Time(_ours, ours);
        }
    }

    /// operations: how many operations one call of each side stands for.
    void Report(benchmark::State& state, double operations) const {
        const double calls = static_cast<double>(_turn) * operations;
        if (calls <= 0.0) return;
        const double ours = _ours / calls, base = _base / calls;
        state.counters["ours_ns"] = ours;
        state.counters["base_ns"] = base;
        state.counters["x"] = ours > 0.0 ? base / ours : 0.0;
    }

  private:
    template <class F> static void Time(double& total, F& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    double _ours = 0.0;
    double _base = 0.0;
    uint64_t _turn = 0;
};

} // namespace bench
