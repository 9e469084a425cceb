/*
 * Supplies local time from the system or an installed source, and converts it to and from
 * fixed-order text.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>

namespace engine {

LocalDateTime Clock::Now() const {
    if (_source) return _source();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string Clock::Format(const LocalDateTime& v) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", v.month, v.day, v.year, v.hour, v.minute,
                       v.second);
}

std::optional<LocalDateTime> Clock::Parse(std::string_view text) {
    LocalDateTime v;
    char tail = 0;
    const std::string copy(text);
    // The extra %c detects trailing text: a clean match fills 6 fields, while anything after the
    // seconds makes it 7 and is rejected. Unpadded numbers such as 1/2/2024 3:4:5 are accepted.
    const int n = std::sscanf(copy.c_str(), "%d/%d/%d %d:%d:%d%c", &v.month, &v.day, &v.year, &v.hour,
                              &v.minute, &v.second, &tail);
    if (n != 6) return std::nullopt;
    static constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes DAYS, which allows 29 days in February until the
    // leap-year test: 2000 passes, 1900 does not.
    if (v.month < 1 || v.month > 12 || v.day < 1 || v.day > DAYS[v.month - 1] || v.year < 1 ||
        v.year > 9999 || v.hour < 0 || v.hour > 23 || v.minute < 0 || v.minute > 59 || v.second < 0 ||
        v.second > 59)
        return std::nullopt;
    const bool leap = (v.year % 4 == 0 && v.year % 100 != 0) || v.year % 400 == 0;
    if (v.month == 2 && v.day == 29 && !leap) return std::nullopt;
    return v;
}

} // namespace engine
