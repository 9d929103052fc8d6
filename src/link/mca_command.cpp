/*
 * Every command is built in a fixed 24-byte buffer from a start character, a letter, an optional
 * decimal field and an end character. Length is snprintf's return value. The widest encoding here,
 * a signed number of eleven characters, still fits in the buffer, so that value is the number of
 * bytes written. An encoder that leaves Length at 0 marks an argument the instrument cannot take.
 */
#include "link/mca_command.h"

#include <cstdio>

#include "link/protocol.h"

namespace ztmca::encode {
namespace {

using namespace protocol;

McaCommand Letter(char letter) {
    McaCommand c;
    c.Length = static_cast<std::size_t>(
        std::snprintf(c.Bytes.data(), c.Bytes.size(), "%c%c%c", kCommandStart, letter, kCommandEnd));
    return c;
}

McaCommand WithNumber(char letter, std::int32_t value) {
    McaCommand c;
    c.Length = static_cast<std::size_t>(std::snprintf(c.Bytes.data(), c.Bytes.size(), "%c%c%d%c", kCommandStart,
                                                      letter, static_cast<int>(value), kCommandEnd));
    return c;
}

bool ChannelField(std::int32_t channel) { return channel >= 0 && channel <= kMaxChannelField; }

}  // namespace

McaCommand Identify() { return Letter(kIdentify); }
McaCommand Mode(std::int32_t mode) { return WithNumber(kMode, mode); }
McaCommand Start() { return Letter(kStart); }
// DeviceLink compares outgoing text with this encoding to give a stop its own time bound. Any
// change to it applies to both sides.
McaCommand Stop() { return Letter(kStop); }
McaCommand Clear() { return Letter(kClear); }
McaCommand Read(std::int32_t block) { return WithNumber(kRead, block); }
McaCommand MemoryBlocks(std::int32_t blocks) { return WithNumber(kMemorySize, blocks); }
McaCommand PresetTime(std::int32_t tenths) { return WithNumber(kPresetTime, tenths); }
McaCommand PresetCount(std::int32_t counts) { return WithNumber(kPresetCount, counts); }
McaCommand LoadNumber(std::int32_t value) { return WithNumber(kLoadNumber, value); }
McaCommand StoreNumber(std::int32_t slot) { return WithNumber(kStoreNumber, slot); }
McaCommand LogScale() { return Letter(kLogScale); }

McaCommand FullScale(std::int32_t index) {
    McaCommand c;
    // No snprintf here: the braces assignment zero-fills the rest of Bytes, and Length is set by
    // hand.
    c.Bytes = {kCommandStart, kFullScale, static_cast<char>('0' + index), kCommandEnd};
    c.Length = 4;
    return c;
}

// The same letter as FullScale, but without the digit.
McaCommand FullScaleDown() { return Letter(kFullScale); }
McaCommand FullScaleUp() { return Letter(kFullScaleUp); }
McaCommand Expand() { return Letter(kExpand); }
McaCommand Compress() { return Letter(kCompress); }

McaCommand Cursor(std::int32_t channel) {
    McaCommand c;
    // An out-of-range channel returns the empty command, which Mca::Send refuses.
    if (!ChannelField(channel)) return c;
    // %04d pads to four digits, so channel 12 travels as 0012.
    c.Length = static_cast<std::size_t>(std::snprintf(c.Bytes.data(), c.Bytes.size(), "%c%c%c%04d%c", kCommandStart,
                                                      kExtended, kCursor, static_cast<int>(channel), kCommandEnd));
    return c;
}

McaCommand RoiWindow(std::int32_t low, std::int32_t high) {
    McaCommand c;
    // If either bound is outside the field, nothing is encoded. Low is not checked against high.
    if (!ChannelField(low) || !ChannelField(high)) return c;
    c.Length = static_cast<std::size_t>(std::snprintf(c.Bytes.data(), c.Bytes.size(), "%c%c%c%c,%04d,%04d%c",
                                                      kCommandStart, kExtended, kRoiWindow, kRoiWindowNumber,
                                                      static_cast<int>(low), static_cast<int>(high), kCommandEnd));
    return c;
}

}  // namespace ztmca::encode
