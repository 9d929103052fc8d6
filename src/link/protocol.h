#pragma once
// The instrument's command language: "$", a letter, arguments, ";". Both the encoder of the
// instrument API and the simulated instrument's parser take their letters from here.
#include <cstddef>

namespace ztmca::protocol {

constexpr char kCommandStart = '$';
constexpr char kCommandEnd = ';';
constexpr unsigned char kAccepted = '!';

constexpr char kIdentify = '?';
constexpr char kMode = 'D';
constexpr char kStart = 'G';
constexpr char kStop = 'S';
constexpr char kClear = 'C';
constexpr char kRead = 'R';
constexpr char kMemorySize = 'M';
constexpr char kPresetTime = 'P';
constexpr char kPresetCount = 'p';
constexpr char kLoadNumber = 'N';
constexpr char kStoreNumber = 'd';
constexpr char kLogScale = 'O';
constexpr char kFullScale = 'V';    // with an index: that full scale; alone: the next smaller one
constexpr char kFullScaleUp = 'v';  // the next larger full scale
constexpr char kExpand = 'E';
constexpr char kCompress = 'e';
constexpr char kExtended = '@';     // followed by one of the two below
constexpr char kCursor = 'C';       // "$@C" nnnn ";"
constexpr char kRoiWindow = 'R';    // "$@R1," llll "," hhhh ";"
constexpr char kRoiWindowNumber = '1';

// Full-scale indices the instrument takes: 1 (the smallest) .. 20.
constexpr int kMaxFullScaleIndex = 20;
// Channel fields are four digits.
constexpr int kMaxChannelField = 9999;

// Read-out sizes: the status block and one block of 128 channels.
constexpr std::size_t kStatusBytes = 304;
constexpr int kBlockChannels = 128;

}  // namespace ztmca::protocol
