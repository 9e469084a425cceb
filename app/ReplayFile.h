#pragma once
// The replay file: everything a session's simulation depends on, so that it can be run again
// bit for bit, and the state hashes that prove it was.
//
// The simulation is a pure function of the seed, the save it started from, the content, each
// frame's real delta and the input the game saw. A replay holds exactly those, taken at the
// host's frame boundary, plus a check of the game's state each second of game time (and each
// second of real time while the game stands paused).
//
// Layout: the 8 bytes "IRONRPLY", the format version (4 bytes, little-endian), then one
// zlib stream of records, each a tag byte and its fields (whole numbers as LEB128 varints,
// signed ones zigzagged):
//   'H' the header, once, first;
//   'F' a frame: a flags byte, then only what changed since the frame before (the delta's bits
//       XOR the previous ones, the keys whose state changed, the pointer, the screen size);
//   'C' a state check after a frame;
//   'E' the end, with the frame count; a file without it was cut short (the game was killed
//       or the file damaged) and still plays as far as it goes.
// The writer flushes the stream to the file at every check and every couple of seconds of
// frames, so a killed game leaves a replay of what was played up to a second or two before.
#include "engine/core/Input.h"
#include "engine/save/PrefsStore.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline constexpr uint32_t REPLAY_FORMAT_VERSION = 1;
inline constexpr std::string_view REPLAY_MAGIC = "IRONRPLY";

/// Who gave the input: the player (the frames carry it) or a bot of the headless demo, which
/// is deterministic itself and plays again from the same options.
enum class ReplayDriver : uint8_t { Player = 0, Demo = 1 };

/// The headless demo's options, for a demo replay.
struct ReplayDemo {
    uint8_t policy = 0; ///< CardPolicy's value
    bool meta = false;
    bool career = false;
    int32_t runs = 1;    ///< 1..1000
    int64_t frames = -1; ///< -1: until the run ends
    float step = 1.0f / 120.0f;
    bool operator==(const ReplayDemo&) const = default;
};

struct ReplayHeader {
    std::string buildId;      ///< the build that recorded it (see BuildId())
    std::string platform;     ///< "linux x86_64", "web"
    uint64_t contentHash = 0; ///< of the designer data (ContentHash())
    uint64_t seed = 0;
    int64_t startedAt = 0; ///< seconds since 1970 (UTC), for listings only
    /// The save store as the session found it: the player record, the tutorial, the settings
    /// and every other key, ordered by key.
    std::vector<std::pair<std::string, engine::PrefsValue>> store;
    ReplayDriver driver = ReplayDriver::Player;
    ReplayDemo demo; ///< the driver Demo only
};

/// The input the game saw in one frame: the pointer in eighths of a UI unit (the canvas is
/// 1080 × 1920 units whatever the window's size), its button and edges, the keys down this
/// frame or held, and the screen size in pixels.
struct ReplayInput {
    static constexpr uint8_t KEY_DOWN = 1; ///< went down this frame
    static constexpr uint8_t KEY_HELD = 2;
    int32_t pointerX = 0, pointerY = 0;
    bool held = false, pressed = false, released = false;
    int32_t screenWidth = 1080, screenHeight = 1920;
    std::vector<std::pair<engine::Key, uint8_t>> keys; ///< keys with a state, by key
    bool operator==(const ReplayInput&) const = default;
};

struct ReplayFrame {
    float delta = 0.0f;     ///< real seconds, as the host measured them
    bool focusLost = false; ///< before the frame, in this order
    bool focusGained = false;
    ReplayInput input;
};

/// What a state check looks at, each hashed on its own so that a divergence can say which.
enum class ReplayAspect : uint8_t { Train, Enemies, Blocks, Coins, RunLevel };
inline constexpr size_t REPLAY_ASPECTS = 5;
const char* ReplayAspectName(ReplayAspect aspect);

struct ReplayCheck {
    int64_t frame = 0;      ///< the engine's frame count after the frame checked
    int64_t gameMillis = 0; ///< game time then, for messages
    std::array<uint32_t, REPLAY_ASPECTS> hashes{};
    /// One readable figure per aspect: the train's hit points, the enemies alive, the blocks
    /// standing, the run's coins, the run level.
    std::array<int64_t, REPLAY_ASPECTS> values{};
    bool operator==(const ReplayCheck&) const = default;
};

struct Replay {
    uint32_t version = REPLAY_FORMAT_VERSION;
    ReplayHeader header;
    std::vector<ReplayFrame> frames; ///< the driver Player only
    std::vector<ReplayCheck> checks;
    bool finished = false; ///< the end record was there
    int64_t endFrame = 0;  ///< the frame count at the end (or of the last check/frame)
};

/// Reads a whole replay file. On a problem returns nullopt and sets `error` to one line
/// naming it (not a replay, a newer format, damaged, cut short before the first frame).
/// A replay cut short later reads as far as it goes, with `finished` false.
std::optional<Replay> ReadReplay(std::string_view bytes, std::string& error);
std::optional<Replay> ReadReplayFile(const std::filesystem::path& file, std::string& error);

/// Writes a replay as it is played. Every failure to write is remembered, not thrown: a
/// replay must never stop the game.
class ReplayWriter {
  public:
    ReplayWriter();
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Creates the file and writes the header; false (and Error()) when it cannot.
    bool Open(const std::filesystem::path& file, const ReplayHeader& header);
    void AddFrame(const ReplayFrame& frame);
    void AddCheck(const ReplayCheck& check);
    /// Hands what was written so far to the file.
    void Flush();
    /// Writes the end record and closes the file.
    void Finish(int64_t endFrame);
    bool IsOpen() const { return _file != nullptr; }
    const std::string& Error() const { return _error; }
    /// Bytes in the file so far.
    uint64_t BytesWritten() const { return _bytesWritten; }

  private:
    void Put(const std::string& record, int flush);

    struct Stream;
    std::unique_ptr<Stream> _stream;
    std::FILE* _file = nullptr;
    std::string _error;
    ReplayFrame _last; // what the next frame is coded against
    int64_t _lastCheckFrame = 0;
    int _framesSinceFlush = 0;
    uint64_t _bytesWritten = 0;
};

/// The build that runs: the commit it was configured at, the compiler and the processor.
std::string BuildId();
/// "linux x86_64" or "web".
std::string Platform();
/// A hash of every designer data file in the folder (their names and bytes).
uint64_t ContentHash(const std::filesystem::path& contentDir);

} // namespace app
