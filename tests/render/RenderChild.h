#pragma once
// Drawing tests run in a child copy of the test binary: Mesa and EGL keep allocations until
// the process ends, which the leak checker would report against the test. The child is
// started with leak checks off and the offscreen video driver, does one job and exits.
#include <string>

namespace rendertest {

/// Runs the job in a child process; returns its exit code (0 on success).
int RunInChild(const std::string& job);
/// Where a child writes its output files for this test.
std::string OutputPath(const std::string& name);

} // namespace rendertest
