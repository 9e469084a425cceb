#pragma once
// Local date and time, and its default text form ("MM/dd/yyyy HH:mm:ss": short date followed
// by long time). Game code reads the wall clock only through here, so tests can fix it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
  public:
    /// The current local date and time (the system clock unless a fixed source is set).
    LocalDateTime Now() const;
    /// Makes Now() return whatever the source returns (tests, replays); nullptr restores the system clock.
    void SetSource(std::function<LocalDateTime()> source) { _source = std::move(source); }

    static std::string Format(const LocalDateTime& value);
    /// Reads the text that Format writes; nullopt when it is not a valid date and time.
    static std::optional<LocalDateTime> Parse(std::string_view text);

  private:
    std::function<LocalDateTime()> _source;
};

} // namespace engine
