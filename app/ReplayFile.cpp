/*
 * Stores game replays as a short uncompressed prefix followed by one zlib stream of tagged
 * records, and reads them back. A ReplayWriter is opened once with the header, then takes frames
 * and checks in playing order until it is finished; each frame is stored only as its difference
 * from the one before. ReadReplay inflates the stream and runs a Cursor over the records,
 * rebuilding each frame from the last accepted one, so writer and reader must derive the same
 * expectation from a previous frame. A file cut short after its header still gives the complete
 * records it holds, while a value outside its range refuses the whole file.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <zlib.h>

#if __has_include("BuildId.h") // made by the build: the commit the sources are at
#include "BuildId.h"
#else
#define IRONBORE_GIT_COMMIT "unknown"
#endif

namespace app {

namespace {

// The first byte of a record. H must come first and only once, and nothing may follow E.
constexpr char TAG_HEADER = 'H', TAG_FRAME = 'F', TAG_CHECK = 'C', TAG_END = 'E';
// The payload follows the flags byte in the order delta, keys, pointer, screen; the two focus bits
// carry no payload. FRAME_ALL is the sum of them (1+2+4+8+16+32), so a new flag must be added
// there too or ReadFrame refuses it.
constexpr uint8_t FRAME_DELTA = 1, FRAME_KEYS = 2, FRAME_POINTER = 4, FRAME_SCREEN = 8, FRAME_FOCUS_LOST = 16,
                  FRAME_FOCUS_GAINED = 32, FRAME_ALL = 63;
// Packed in one byte, hence the range 0 to 15 on reading. Only POINTER_MOVED announces more data:
// the x and y differences.
constexpr uint8_t POINTER_HELD = 1, POINTER_PRESSED = 2, POINTER_RELEASED = 4, POINTER_MOVED = 8;
constexpr int FLUSH_FRAMES = 240; // without a check (a paused game), the frames still reach the file

// Ranges of what a file may say; beyond them it is damaged, whatever its checksum says.
constexpr size_t MAX_TEXT = 200;
constexpr size_t MAX_STORE_ENTRIES = 100000;
constexpr size_t MAX_KEY_BYTES = 4096;
constexpr size_t MAX_KEYS_PER_FRAME = 64;
constexpr int64_t MAX_POINTER = int64_t{1} << 27; // eighths of a UI unit: far outside any screen
constexpr int64_t MAX_SCREEN = 65535;             // pixels
constexpr double MAX_DELTA_SECONDS = 1e7;         // a computer asleep for months
constexpr int64_t MAX_FRAME = int64_t{1} << 40;
constexpr int64_t MAX_VALUE = int64_t{1} << 53;
constexpr size_t MAX_DECOMPRESSED = size_t{256} << 20; // a full-size replay unpacks to a fraction of it

// Relies on engine::Key keeping Space to F3 contiguous. A key added outside these ranges must be
// admitted here, or replays that name it are refused as damaged.
bool KnownKey(uint32_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
           (code >= static_cast<uint32_t>(engine::Key::Space) &&
            code <= static_cast<uint32_t>(engine::Key::F3));
}

uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Accepts any pattern, NaN and infinity included; callers that need a range have to test the
// result.
float BitsFloat(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Writing.
void PutVarint(std::string& out, uint64_t value) {
    // Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes AC
    // 02. Zero still takes one byte.
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}
// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast would make each negative number ten bytes long.
void PutSigned(std::string& out, int64_t value) {
    PutVarint(out, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}
// Four bytes, lowest first, whatever the machine's byte order. Suits hashes and float bits, which
// as varints would often need five.
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// The length goes first and there is no terminator, so texts may contain zero bytes.
void PutText(std::string& out, std::string_view text) {
    PutVarint(out, text.size());
    out.append(text);
}

// Reading: a cursor over the decompressed records. Running out of bytes inside a record and
// reading a value outside its range are told apart: the first is a file cut short.
struct Cursor {
    // A view only: the string it points into must outlive the cursor and stay unchanged.
    std::string_view data;
    size_t at = 0;
    bool ended = false; // the data stopped inside a record
    std::string damage; // what was wrong, when something was

    // Failure is sticky. Once this is false, Byte gives 0 without advancing, so callers can read
    // several fields in a row and test once before using them.
    bool Ok() const { return !ended && damage.empty(); }
    // Keeps the first problem only. Reads after a failure return zeros, and complaints about those
    // would hide the real cause.
    void Damaged(std::string what) {
        if (Ok()) damage = std::move(what);
    }
    uint8_t Byte() {
        if (!Ok()) return 0;
        if (at >= data.size()) {
            ended = true;
            return 0;
        }
        return static_cast<uint8_t>(data[at++]);
    }
    uint64_t Varint() {
        uint64_t value = 0;
        // Takes at most ten bytes (shifts 0 to 63); a tenth that still has its high bit set counts
        // as damage.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            if (!Ok()) return 0;
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
        Damaged("a number runs on past 64 bits");
        return 0;
    }
    int64_t Signed() {
        const uint64_t z = Varint();
        // Undoes PutSigned: the second operand is 0 for an even z and all ones for an odd one. For
        // z = 5 that is 2 with all bits flipped, -3.
        return static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    uint32_t U32() {
        uint32_t value = 0;
        // If the data runs out midway, the remaining bytes come in as zeros, so the value means
        // nothing unless Ok() holds.
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }
    std::string Text(size_t maxBytes, const char* what) {
        const uint64_t size = Varint();
        if (!Ok()) return {};
        // Tested before the remaining length, so an impossible size is reported as damage and not
        // mistaken for a file cut short.
        if (size > maxBytes) {
            Damaged(fmt::format("{} is {} bytes long (at most {})", what, size, maxBytes));
            return {};
        }
        // Written as a subtraction because `at` never passes the end, whereas `at + size` could
        // overflow.
        if (data.size() - at < size) {
            ended = true;
            return {};
        }
        std::string text(data.substr(at, size));
        at += size;
        return text;
    }
    // Hands the value back even when it is out of range, so check Ok() before relying on it. The
    // argument is read before the test runs, so a read that already failed adds no second
    // complaint.
    int64_t Ranged(int64_t value, int64_t low, int64_t high, const char* what) {
        if (Ok() && (value < low || value > high))
            Damaged(fmt::format("{} is {} (expected {} to {})", what, value, low, high));
        return value;
    }
};

// The order of the fields must match ReplayWriter::Open exactly, as nothing in the record names
// them.
void ReadHeader(Cursor& in, ReplayHeader& header) {
    header.buildId = in.Text(MAX_TEXT, "the build id");
    header.platform = in.Text(MAX_TEXT, "the platform");
    header.contentHash = in.Varint();
    header.seed = in.Varint();
    header.startedAt = in.Ranged(in.Signed(), 0, int64_t{1} << 40, "the start time");
    // The cap turns any larger count into 100001, one past the limit: the cast to a signed type
    // cannot wrap and the range check still refuses it. The other varints capped just above their
    // limit work the same way.
    const auto entries = static_cast<size_t>(
        in.Ranged(static_cast<int64_t>(std::min<uint64_t>(in.Varint(), MAX_STORE_ENTRIES + 1)), 0,
                  MAX_STORE_ENTRIES, "the number of saved keys"));
    for (size_t i = 0; i < entries && in.Ok(); ++i) {
        std::string key = in.Text(MAX_KEY_BYTES, "a saved key");
        // The kind is the variant index that Open writes: 0 text, 1 int, 2 float. Reordering the
        // alternatives of PrefsValue would change the file format.
        const auto kind = in.Ranged(in.Byte(), 0, 2, "the kind of a saved value");
        engine::PrefsValue value;
        // Has no fixed cap of its own; a text can only be as long as all the records together.
        if (kind == 0) value = in.Text(in.data.size(), "a saved text");
        if (kind == 1)
            value = static_cast<int>(in.Ranged(in.Signed(), INT32_MIN, INT32_MAX, "a saved number"));
        if (kind == 2) value = BitsFloat(in.U32());
        // Keys must rise strictly, which rules out duplicates as well. An entry is added even
        // after a failure, but ReadReplay then discards the whole header.
        if (in.Ok() && !header.store.empty() && key <= header.store.back().first)
            in.Damaged("the saved keys are out of order or given twice");
        header.store.emplace_back(std::move(key), std::move(value));
    }
    header.driver = static_cast<ReplayDriver>(in.Ranged(in.Byte(), 0, 1, "the driver"));
    if (header.driver == ReplayDriver::Demo) {
        ReplayDemo& demo = header.demo;
        demo.policy = static_cast<uint8_t>(in.Ranged(in.Byte(), 0, 2, "the demo's card policy"));
        // One byte carries two flags: 0 neither, 1 meta, 2 career, so both can never be set after
        // reading.
        const uint8_t mode = static_cast<uint8_t>(in.Ranged(in.Byte(), 0, 2, "the demo's mode"));
        demo.meta = mode == 1;
        demo.career = mode == 2;
        demo.runs = static_cast<int32_t>(in.Ranged(
            static_cast<int64_t>(std::min<uint64_t>(in.Varint(), 1001)), 1, 1000, "the demo's runs"));
        demo.frames = in.Ranged(in.Signed(), -1, MAX_FRAME, "the demo's frames");
        demo.step = BitsFloat(in.U32());
        // Phrased as a negated range so that NaN, which fails every comparison, is refused too.
        if (in.Ok() && !(demo.step > 0.0f && demo.step <= 1.0f / 3.0f))
            in.Damaged(fmt::format("the demo's step is {} s (expected more than 0, at most 1/3)", demo.step));
    }
}

// Starts from a copy of the previous frame and overwrites only what the flags announce. `previous`
// must be the frame decoded just before, since the differences mean nothing against another one.
void ReadFrame(Cursor& in, const ReplayFrame& previous, ReplayFrame& frame) {
    frame = previous;
    frame.focusLost = frame.focusGained = false;
    // A press or release lasts a single frame, so both are cleared unless this frame's pointer
    // flags set them again; `held` carries over.
    frame.input.pressed = frame.input.released = false;
    // Keys that went down last frame are held now, unless this frame says otherwise.
    for (auto& [key, state] : frame.input.keys)
        state &= ReplayInput::KEY_HELD;
    // Keys left without the held bit drop out here, so the list never contains a state of 0.
    std::erase_if(frame.input.keys, [](const auto& entry) { return entry.second == 0; });
    const uint8_t flags = in.Byte();
    // An unknown bit could announce payload of unknown length, after which no later byte could be
    // placed.
    if (in.Ok() && (flags & ~FRAME_ALL)) in.Damaged(fmt::format("a frame has unknown flags {:#x}", flags));
    if (flags & FRAME_DELTA) {
        // XOR against the previous bits: similar deltas share their upper bits, which cancel out
        // and leave a short varint. Without the flag the delta is bit for bit the same.
        frame.delta = BitsFloat(FloatBits(previous.delta) ^ static_cast<uint32_t>(in.Varint()));
        // The negated form refuses NaN as well.
        if (in.Ok() && !(frame.delta >= 0.0f && frame.delta <= MAX_DELTA_SECONDS))
            in.Damaged(
                fmt::format("a frame's delta is {} s (expected 0 to {})", frame.delta, MAX_DELTA_SECONDS));
    }
    if (flags & FRAME_KEYS) {
        // Zero is refused because the writer sets the flag only when at least one key changed.
        const auto count = in.Ranged(static_cast<int64_t>(std::min<uint64_t>(in.Varint(), 1000)), 1,
                                     MAX_KEYS_PER_FRAME, "the keys changed in a frame");
        for (int64_t i = 0; i < count && in.Ok(); ++i) {
            const uint64_t code = in.Varint();
            // Capped before the cast to 32 bits; otherwise a code of 2^32 + 65 would wrap to 65
            // and pass as 'A'.
            if (in.Ok() && !KnownKey(static_cast<uint32_t>(std::min<uint64_t>(code, 0xFFFFFFFF))))
                in.Damaged(fmt::format("a frame names an unknown key {}", code));
            const uint8_t state = static_cast<uint8_t>(in.Ranged(in.Byte(), 0, 3, "a key's state"));
            // Leaves before the key list is touched with a code or state that failed its check.
            if (!in.Ok()) break;
            auto& keys = frame.input.keys;
            const auto key = static_cast<engine::Key>(code);
            // Finds the place that keeps the list sorted by key without duplicates. State 0
            // removes a key, another state replaces or inserts it.
            auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                       [](const auto& entry, engine::Key k) { return entry.first < k; });
            if (it != keys.end() && it->first == key) {
                if (state == 0)
                    keys.erase(it);
                else
                    it->second = state;
            } else if (state != 0) {
                keys.insert(it, {key, state});
            }
        }
    }
    if (flags & FRAME_POINTER) {
        const uint8_t p = static_cast<uint8_t>(in.Ranged(in.Byte(), 0, 15, "the pointer's flags"));
        frame.input.held = p & POINTER_HELD;
        frame.input.pressed = p & POINTER_PRESSED;
        frame.input.released = p & POINTER_RELEASED;
        // Without this flag the position stays as copied from the previous frame; with it, both
        // differences follow, even when one of them is 0.
        if (p & POINTER_MOVED) {
            frame.input.pointerX = static_cast<int32_t>(in.Ranged(
                previous.input.pointerX + in.Signed(), -MAX_POINTER, MAX_POINTER, "the pointer's x"));
            frame.input.pointerY = static_cast<int32_t>(in.Ranged(
                previous.input.pointerY + in.Signed(), -MAX_POINTER, MAX_POINTER, "the pointer's y"));
        }
    }
    // Sizes are stored whole, not as differences, and both are present even if only one changed.
    if (flags & FRAME_SCREEN) {
        frame.input.screenWidth =
            static_cast<int32_t>(in.Ranged(static_cast<int64_t>(std::min<uint64_t>(in.Varint(), 1 << 20)), 0,
                                           MAX_SCREEN, "the screen's width"));
        frame.input.screenHeight =
            static_cast<int32_t>(in.Ranged(static_cast<int64_t>(std::min<uint64_t>(in.Varint(), 1 << 20)), 0,
                                           MAX_SCREEN, "the screen's height"));
    }
    frame.focusLost = flags & FRAME_FOCUS_LOST;
    frame.focusGained = flags & FRAME_FOCUS_GAINED;
}

// Frames are stored as the distance from the previous check, the first one counted from 0. A
// distance of at least 1 keeps check frames strictly rising.
void ReadCheck(Cursor& in, int64_t previousFrame, ReplayCheck& check) {
    check.frame =
        previousFrame + in.Ranged(static_cast<int64_t>(std::min<uint64_t>(in.Varint(), MAX_FRAME + 1)), 1,
                                  MAX_FRAME, "the frames between two checks");
    check.gameMillis = in.Ranged(static_cast<int64_t>(std::min<uint64_t>(in.Varint(), MAX_VALUE + 1)), 0,
                                 MAX_VALUE, "a check's game time");
    for (uint32_t& hash : check.hashes)
        hash = in.U32();
    for (int64_t& value : check.values)
        value = in.Ranged(in.Signed(), -MAX_VALUE, MAX_VALUE, "a check's figure");
}

/// Inflates the stream after the file's prefix; false with `error` when it is damaged. A
/// stream that stops early gives what it holds.
bool Inflate(std::string_view compressed, std::string& out, std::string& error) {
    // Zeroing the struct also selects zlib's default allocators.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot start the decompressor";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    char buffer[1 << 15];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        // Tested after every piece, so a small file that unpacks enormously is stopped at most one
        // buffer (32 KiB) past the limit.
        if (out.size() > MAX_DECOMPRESSED) {
            inflateEnd(&z);
            error = fmt::format("it unpacks to more than {} MiB", MAX_DECOMPRESSED >> 20);
            return false;
        }
        // When the input runs out before the stream's end, inflate makes no further progress and
        // returns Z_BUF_ERROR. Treating that as the end is what keeps an unfinished replay
        // readable.
        if (result == Z_BUF_ERROR && z.avail_in == 0) result = Z_STREAM_END; // cut short: keep what came
    }
    const bool trailing = result == Z_STREAM_END && z.avail_in > 0;
    const uLong consumed = z.total_in;
    inflateEnd(&z);
    if (result != Z_STREAM_END) {
        // Adds the length of the prefix, so the position counts from the start of the file and not
        // of the compressed data.
        error =
            fmt::format("its compressed data is damaged near byte {}", consumed + REPLAY_MAGIC.size() + 4);
        return false;
    }
    if (trailing) {
        error = fmt::format("it has {} stray bytes after its end", compressed.size() - consumed);
        return false;
    }
    return true;
}

} // namespace

// There is no default case, so compilers that check enum switches can point out a new aspect; the
// "?" covers values outside the enum.
const char* ReplayAspectName(ReplayAspect aspect) {
    switch (aspect) {
    case ReplayAspect::Train:
        return "train";
    case ReplayAspect::Enemies:
        return "enemies";
    case ReplayAspect::Blocks:
        return "blocks";
    case ReplayAspect::Coins:
        return "coins";
    case ReplayAspect::RunLevel:
        return "run level";
    }
    return "?";
}

// Gives nullopt with `error` filled when the bytes cannot be used. A replay cut off after its
// header is returned with `finished` false, so callers must look at that flag to tell it from a
// complete one.
std::optional<Replay> ReadReplay(std::string_view bytes, std::string& error) {
    const size_t prefix = REPLAY_MAGIC.size() + 4;
    if (bytes.size() < REPLAY_MAGIC.size() || bytes.substr(0, REPLAY_MAGIC.size()) != REPLAY_MAGIC) {
        // A file shorter than the magic that agrees with its start, such as "IRON" or an empty
        // file, is called cut short and not foreign.
        error = bytes.size() < REPLAY_MAGIC.size() && REPLAY_MAGIC.starts_with(bytes)
                    ? "cut short before its header"
                    : "not a replay (it does not start with IRONRPLY)";
        return std::nullopt;
    }
    if (bytes.size() < prefix) {
        error = "cut short before its header";
        return std::nullopt;
    }
    Replay replay;
    replay.version = 0;
    // The inner cast to uint8_t stops bytes of 0x80 and above from being sign-extended over the
    // higher ones.
    for (int i = 0; i < 4; ++i)
        replay.version |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[REPLAY_MAGIC.size() + i]))
                          << (8 * i);
    // Must come before the records are touched, as a newer layout would look like damage. Formats
    // 1 up to the current one share the code below, so a change of layout has to branch on the
    // version.
    if (replay.version > REPLAY_FORMAT_VERSION) {
        error = fmt::format("made by a newer game (replay format {}; this one reads formats 1 to {})",
                            replay.version, REPLAY_FORMAT_VERSION);
        return std::nullopt;
    }
    if (replay.version == 0) {
        error = "damaged: its format version is 0";
        return std::nullopt;
    }
    std::string records;
    if (!Inflate(bytes.substr(prefix), records, error)) {
        error = "damaged: " + error;
        return std::nullopt;
    }
    Cursor in;
    in.data = records;
    bool headerRead = false;
    // The first frame is decoded against a default ReplayFrame, so the writer's `_last` has to
    // start out equal to one.
    ReplayFrame last;
    while (in.Ok() && in.at < records.size() && !replay.finished) {
        const size_t recordStart = in.at;
        const char tag = static_cast<char>(in.Byte());
        // Later records depend on the header's driver, so none is accepted before it.
        if (!headerRead && tag != TAG_HEADER) {
            in.Damaged("it does not begin with its header");
            break;
        }
        switch (tag) {
        case TAG_HEADER:
            if (headerRead) {
                in.Damaged("it has a second header");
                break;
            }
            ReadHeader(in, replay.header);
            headerRead = in.Ok();
            break;
        case TAG_FRAME: {
            if (replay.header.driver != ReplayDriver::Player) {
                in.Damaged("a demo's replay holds frames");
                break;
            }
            ReplayFrame frame;
            ReadFrame(in, last, frame);
            // Only a complete frame is kept and becomes the base for the next one.
            if (in.Ok()) {
                replay.frames.push_back(frame);
                last = frame;
            }
            break;
        }
        case TAG_CHECK: {
            ReplayCheck check;
            ReadCheck(in, replay.checks.empty() ? 0 : replay.checks.back().frame, check);
            // In a player's replay a check stands right after the frame it names: a check of frame
            // 240 must follow exactly 240 frames. A demo stores no frames to count.
            if (in.Ok() && replay.header.driver == ReplayDriver::Player &&
                check.frame != static_cast<int64_t>(replay.frames.size()))
                in.Damaged(
                    fmt::format("a check names frame {} after frame {}", check.frame, replay.frames.size()));
            if (in.Ok()) replay.checks.push_back(check);
            break;
        }
        case TAG_END: {
            const int64_t end = static_cast<int64_t>(std::min<uint64_t>(in.Varint(), MAX_FRAME + 1));
            const int64_t least = replay.checks.empty() ? 0 : replay.checks.back().frame;
            // The end may lie beyond the stored frames, as in a demo, but not before the last
            // check or frame. Only the test matters here; the value is already in `end`.
            in.Ranged(end, std::max<int64_t>(least, static_cast<int64_t>(replay.frames.size())), MAX_FRAME,
                      "the frame count at its end");
            if (in.Ok()) {
                replay.finished = true;
                replay.endFrame = end;
            }
            break;
        }
        default:
            in.Damaged(fmt::format("an unknown record '{}'", tag >= 32 && tag < 127 ? tag : '?'));
        }
        if (in.ended) in.at = recordStart; // the last record was cut off: the replay ends before it
    }
    // Damage discards everything read so far, unlike running out of data, which keeps the complete
    // records.
    if (!in.damage.empty()) {
        error = "damaged: " + in.damage;
        return std::nullopt;
    }
    if (replay.finished && in.at < records.size()) {
        error = "damaged: records follow its end";
        return std::nullopt;
    }
    if (!headerRead) {
        error = "cut short before its header";
        return std::nullopt;
    }
    // Without an end record the furthest known frame stands in: 500 frames with the last check at
    // 480 give 500, and a demo ends at its last check.
    if (!replay.finished)
        replay.endFrame = std::max<int64_t>(static_cast<int64_t>(replay.frames.size()),
                                            replay.checks.empty() ? 0 : replay.checks.back().frame);
    return replay;
}

std::optional<Replay> ReadReplayFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot be read: {}", std::strerror(errno));
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return ReadReplay(bytes, error);
}

// zlib's internal state points back at its z_stream, so the struct must not move once opened;
// holding it by pointer keeps its address fixed. `open` is set only after deflateInit succeeds, so
// deflateEnd never runs on an uninitialised stream.
struct ReplayWriter::Stream {
    z_stream z{};
    bool open = false;
    ~Stream() {
        if (open) deflateEnd(&z);
    }
};

// Defaulted here, where Stream is a complete type, as the owning pointer needs.
ReplayWriter::ReplayWriter() = default;

ReplayWriter::~ReplayWriter() {
    if (_file) std::fclose(_file); // unfinished: what was flushed stays readable
}

bool ReplayWriter::Open(const std::filesystem::path& file, const ReplayHeader& header) {
    _file = std::fopen(file.c_str(), "wb");
    if (!_file) {
        _error = fmt::format("cannot write the replay {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    _stream = std::make_unique<Stream>();
    if (deflateInit(&_stream->z, Z_BEST_COMPRESSION) != Z_OK) {
        _error = "cannot start the compressor";
        std::fclose(_file);
        // A null `_file` turns the later Add, Flush and Finish calls into no-ops.
        _file = nullptr;
        return false;
    }
    _stream->open = true;
    std::string prefix(REPLAY_MAGIC);
    // The prefix stays outside the compressed stream, so the version can be judged before anything
    // is inflated.
    PutU32(prefix, REPLAY_FORMAT_VERSION);
    if (std::fwrite(prefix.data(), 1, prefix.size(), _file) != prefix.size())
        _error = fmt::format("cannot write the replay {}", file.string());
    _bytesWritten = prefix.size();

    std::string record(1, TAG_HEADER);
    // Cut to the length the reader accepts; a longer text would make the file unreadable.
    PutText(record, header.buildId.substr(0, MAX_TEXT));
    PutText(record, header.platform.substr(0, MAX_TEXT));
    PutVarint(record, header.contentHash);
    PutVarint(record, header.seed);
    PutSigned(record, header.startedAt);
    PutVarint(record, header.store.size());
    // The store must arrive sorted by key without duplicates, or ReadHeader refuses the file.
    for (const auto& [key, value] : header.store) {
        PutText(record, key);
        record.push_back(static_cast<char>(value.index()));
        if (const auto* text = std::get_if<std::string>(&value)) PutText(record, *text);
        if (const auto* number = std::get_if<int>(&value)) PutSigned(record, *number);
        if (const auto* real = std::get_if<float>(&value)) PutU32(record, FloatBits(*real));
    }
    record.push_back(static_cast<char>(header.driver));
    if (header.driver == ReplayDriver::Demo) {
        record.push_back(static_cast<char>(header.demo.policy));
        // Career wins when both flags are set.
        record.push_back(static_cast<char>(header.demo.career ? 2 : header.demo.meta ? 1 : 0));
        PutVarint(record, static_cast<uint64_t>(header.demo.runs));
        PutSigned(record, header.demo.frames);
        PutU32(record, FloatBits(header.demo.step));
    }
    // Flushed at once because a file without a complete header cannot be read at all.
    Put(record, Z_SYNC_FLUSH);
    return _error.empty();
}

// Frame numbers are not stored but follow from the count, so every frame must be added once and in
// order. The fields collect in their own string because the flags byte before them is known only
// at the end.
void ReplayWriter::AddFrame(const ReplayFrame& frame) {
    if (!_file) return;
    std::string record(1, TAG_FRAME);
    uint8_t flags = 0;
    std::string fields;
    if (FloatBits(frame.delta) != FloatBits(_last.delta)) {
        flags |= FRAME_DELTA;
        PutVarint(fields, FloatBits(frame.delta) ^ FloatBits(_last.delta));
    }
    // The keys whose state is not what last frame's becomes by itself (down turns into held).
    std::vector<std::pair<engine::Key, uint8_t>> expected = _last.input.keys;
    // The same decay that ReadFrame applies; the two must change together, or the reader rebuilds
    // other key states.
    for (auto& [key, state] : expected)
        state &= ReplayInput::KEY_HELD;
    std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
    std::vector<std::pair<engine::Key, uint8_t>> changed;
    size_t i = 0, j = 0;
    const auto& now = frame.input.keys;
    // Merges two lists sorted by key. With A and D expected held and now A held and F down, A is
    // skipped, D is written with state 0 and F with its new state.
    while (i < expected.size() || j < now.size()) {
        if (j == now.size() || (i < expected.size() && expected[i].first < now[j].first)) {
            changed.emplace_back(expected[i++].first, 0);
        } else if (i == expected.size() || now[j].first < expected[i].first) {
            changed.push_back(now[j++]);
        } else {
            if (expected[i].second != now[j].second) changed.push_back(now[j]);
            ++i;
            ++j;
        }
    }
    changed.resize(std::min(changed.size(), MAX_KEYS_PER_FRAME));
    if (!changed.empty()) {
        flags |= FRAME_KEYS;
        PutVarint(fields, changed.size());
        for (const auto& [key, state] : changed) {
            PutVarint(fields, static_cast<uint64_t>(key));
            fields.push_back(static_cast<char>(state));
        }
    }
    const ReplayInput& in = frame.input;
    const bool moved = in.pointerX != _last.input.pointerX || in.pointerY != _last.input.pointerY;
    // A press or release forces a record since the reader clears both each frame. A button then
    // simply kept down, without moving, costs nothing more.
    if (moved || in.held != _last.input.held || in.pressed || in.released) {
        flags |= FRAME_POINTER;
        fields.push_back(static_cast<char>((in.held ? POINTER_HELD : 0) | (in.pressed ? POINTER_PRESSED : 0) |
                                           (in.released ? POINTER_RELEASED : 0) |
                                           (moved ? POINTER_MOVED : 0)));
        if (moved) {
            // Widened first, so the difference of two 32-bit positions cannot overflow.
            PutSigned(fields, int64_t{in.pointerX} - _last.input.pointerX);
            PutSigned(fields, int64_t{in.pointerY} - _last.input.pointerY);
        }
    }
    if (in.screenWidth != _last.input.screenWidth || in.screenHeight != _last.input.screenHeight) {
        flags |= FRAME_SCREEN;
        PutVarint(fields, static_cast<uint64_t>(std::clamp<int64_t>(in.screenWidth, 0, MAX_SCREEN)));
        PutVarint(fields, static_cast<uint64_t>(std::clamp<int64_t>(in.screenHeight, 0, MAX_SCREEN)));
    }
    if (frame.focusLost) flags |= FRAME_FOCUS_LOST;
    if (frame.focusGained) flags |= FRAME_FOCUS_GAINED;
    record.push_back(static_cast<char>(flags));
    record += fields;
    // Must come after all the comparisons above, which need the old frame.
    _last = frame;
    // Put resets the counter on each flush, so this forces one only after 240 frames without a
    // check or another flush.
    Put(record, ++_framesSinceFlush >= FLUSH_FRAMES ? Z_SYNC_FLUSH : Z_NO_FLUSH);
}

// `check.frame` must be greater than the previous check's: an equal one is stored as distance 0,
// which the reader refuses. In a player's replay, add the frame it names first.
void ReplayWriter::AddCheck(const ReplayCheck& check) {
    if (!_file) return;
    std::string record(1, TAG_CHECK);
    PutVarint(record, static_cast<uint64_t>(check.frame - _lastCheckFrame));
    PutVarint(record, static_cast<uint64_t>(std::max<int64_t>(check.gameMillis, 0)));
    for (uint32_t hash : check.hashes)
        PutU32(record, hash);
    // Clamped to the range ReadCheck accepts, so that an extreme figure does not spoil the whole
    // file.
    for (int64_t value : check.values)
        PutSigned(record, std::clamp(value, -MAX_VALUE, MAX_VALUE));
    _lastCheckFrame = check.frame;
    // Flushing here means a crash loses at most the frames since the last check or flush.
    Put(record, Z_SYNC_FLUSH);
}

void ReplayWriter::Flush() {
    // An empty record adds no data; it only pushes out what zlib still holds.
    if (_file) Put({}, Z_SYNC_FLUSH);
}

void ReplayWriter::Finish(int64_t endFrame) {
    if (!_file) return;
    std::string record(1, TAG_END);
    PutVarint(record, static_cast<uint64_t>(endFrame));
    Put(record, Z_FINISH);
    if (std::fclose(_file) != 0 && _error.empty()) _error = "cannot close the replay";
    // Makes later calls do nothing and keeps the destructor from closing the file again.
    _file = nullptr;
}

// Needs an open file and stream, which the callers ensure. A record may stay inside zlib until a
// later flush.
void ReplayWriter::Put(const std::string& record, int flush) {
    z_stream& z = _stream->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(record.data()));
    z.avail_in = static_cast<uInt>(record.size());
    char buffer[1 << 14];
    // A full buffer means deflate may hold more output, so it is called again until some space is
    // left over.
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        const size_t produced = sizeof buffer - z.avail_out;
        // Keeps the first error only, as it names the original cause.
        if (produced > 0 && std::fwrite(buffer, 1, produced, _file) != produced && _error.empty())
            _error = fmt::format("cannot write the replay: {}", std::strerror(errno));
        _bytesWritten += produced;
    } while (z.avail_out == 0);
    // The sync makes the data so far decodable, and fflush hands it from the C library to the
    // system.
    if (flush != Z_NO_FLUSH) {
        _framesSinceFlush = 0;
        std::fflush(_file);
    }
}

// The order of the tests matters: Emscripten builds also define the Clang macro, and Clang defines
// __GNUC__.
std::string BuildId() {
#if defined(__EMSCRIPTEN__)
    const char* compiler = "emscripten";
#elif defined(__clang__)
    const char* compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
    const char* compiler = "gcc " __VERSION__;
#else
    const char* compiler = "unknown compiler";
#endif
#if defined(__x86_64__)
    const char* cpu = "x86_64";
#elif defined(__aarch64__)
    const char* cpu = "aarch64";
#elif defined(__wasm__)
    const char* cpu = "wasm";
#else
    const char* cpu = "unknown";
#endif
    return fmt::format("{} {} {}", IRONBORE_GIT_COMMIT, compiler, cpu);
}

std::string Platform() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(__x86_64__)
    return "linux x86_64";
#elif defined(__aarch64__)
    return "linux aarch64";
#else
    return "linux";
#endif
}

// Covers the .json files directly in the folder, not those in subfolders. If the folder cannot be
// opened, the result is the starting value of the hash.
uint64_t ContentHash(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and the hash depends on order, so without sorting equal
    // folders could give different results.
    std::sort(files.begin(), files.end());
    uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
    const auto mix = [&hash](std::string_view bytes) {
        for (char c : bytes) {
            // The cast keeps the result the same whether char is signed or not.
            hash ^= static_cast<uint8_t>(c);
            hash *= 0x100000001b3ull;
        }
    };
    for (const std::filesystem::path& file : files) {
        // Read in one piece: a character-by-character stream read cost ten times the hash.
        std::string bytes;
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (in) {
            // Opened at the end, so the position is the size; a failed tellg gives -1, which
            // becomes 0. The second resize trims the text to what was really read.
            bytes.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
            in.seekg(0);
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        }
        // Including the name makes a renamed file change the hash. A file that cannot be opened
        // still contributes its name.
        mix(file.filename().string());
        // Separates name from content, so bytes cannot shift between them unnoticed. The length is
        // given because a view made from the literal alone would be empty.
        mix(std::string_view("\0", 1));
        mix(bytes);
    }
    return hash;
}

} // namespace app
