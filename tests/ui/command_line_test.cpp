// The options of a window run: the simulated source and the extra USB ids.
#include <gtest/gtest.h>

#include "ui/command_line_info.h"

namespace ztmca {
namespace {

// Shows the accepted form: one to four hex digits on each side of a single colon, in either case.
// "403:1" is accepted, while five digits, a "0x" prefix, a sign, a third field or an empty side
// are rejected.
TEST(CommandLine, UsbIdsAreHexadecimalPairs) {
    const std::pair<const char*, std::optional<std::pair<int, int>>> cases[] = {
        {"0403:6001", std::pair{0x0403, 0x6001}}, {"1a86:e0fF", std::pair{0x1a86, 0xe0ff}},
        {"403:1", std::pair{0x0403, 0x0001}},     {"0403", std::nullopt},
        {"0403:", std::nullopt},                  {":6001", std::nullopt},
        {"0403:60011", std::nullopt},             {"0x403:6001", std::nullopt},
        {"04g3:6001", std::nullopt},              {"0403:6001:1", std::nullopt},
        {"-403:6001", std::nullopt},              {"", std::nullopt},
    };
    // The presence check comes first, so rejected cases skip the field comparisons.
    for (const auto& [text, expected] : cases) {
        const auto id = ParseUsbId(text);
        ASSERT_EQ(id.has_value(), expected.has_value()) << text;
        if (!id) continue;
        EXPECT_EQ(id->Vendor, expected->first) << text;
        EXPECT_EQ(id->Product, expected->second) << text;
    }
}

TEST(CommandLine, UsbIdRepeatsAndSimulateTakesASource) {
    RunOptions options;
    std::string error;
    // The separate-argument form and the "=" form both add an id, and the ids keep their order.
    const std::vector<std::string> good{"--usb-id", "0403:fa33", "--usb-id=1234:5678"};
    ASSERT_TRUE(ParseRunOptions(good, options, error)) << error;
    ASSERT_EQ(options.ExtraUsbIds.size(), 2u);
    EXPECT_EQ(options.ExtraUsbIds[0].Product, 0xfa33);
    EXPECT_EQ(options.ExtraUsbIds[1].Vendor, 0x1234);
    EXPECT_FALSE(options.SimulatedSource);

    RunOptions simulated;
    ASSERT_TRUE(ParseRunOptions(std::vector<std::string>{"--simulate=brass"}, simulated, error));
    EXPECT_EQ(simulated.SimulatedSource, "brass");
    // The same options object is reused, so "gamma" here is what the bare flag sets, not what is
    // left from the run before.
    ASSERT_TRUE(ParseRunOptions(std::vector<std::string>{"--simulate"}, simulated, error));
    EXPECT_EQ(simulated.SimulatedSource, "gamma");

    // A missing value, a bad id, an unknown source and an unknown option must each fail.
    const std::vector<std::string> bad[] = {
        {"--usb-id"}, {"--usb-id", "0403"}, {"--usb-id=zz:1"}, {"--simulate=plutonium"}, {"--fast"},
    };
    for (const auto& arguments : bad) {
        RunOptions o;
        // Cleared so that a message left from an earlier case cannot satisfy the empty check.
        error.clear();
        EXPECT_FALSE(ParseRunOptions(arguments, o, error)) << arguments[0];
        EXPECT_FALSE(error.empty()) << arguments[0];
    }
}

}  // namespace
}  // namespace ztmca
