#pragma once
// One encoded instrument command, held on the stack: no allocation in the poll tick.
#include <array>
#include <cstdint>
#include <string_view>

namespace ztmca {

struct McaCommand {
    std::array<char, 24> Bytes{};
    std::size_t Length = 0;  // 0: no command (an argument the instrument cannot take)

    std::string_view Text() const { return {Bytes.data(), Length}; }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(Bytes.data()); }
    bool Valid() const { return Length > 0; }
};

// The encoder of every command the program sends.
namespace encode {
McaCommand Identify();
McaCommand Mode(std::int32_t mode);
McaCommand Start();
McaCommand Stop();
McaCommand Clear();
McaCommand Read(std::int32_t block);  // 0: the status block; 1..: channel blocks
McaCommand MemoryBlocks(std::int32_t blocks);
McaCommand PresetTime(std::int32_t tenths);
McaCommand PresetCount(std::int32_t counts);
McaCommand LoadNumber(std::int32_t value);
McaCommand StoreNumber(std::int32_t slot);
McaCommand LogScale();
McaCommand FullScale(std::int32_t index);  // the index travels as one character, '0' + index
McaCommand FullScaleDown();
McaCommand FullScaleUp();
McaCommand Expand();
McaCommand Compress();
McaCommand Cursor(std::int32_t channel);            // invalid outside 0..9999
McaCommand RoiWindow(std::int32_t low, std::int32_t high);  // invalid outside 0..9999
}  // namespace encode

}  // namespace ztmca
