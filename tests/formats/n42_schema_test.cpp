// Written N42 files validate against the standard's schema.
#include <gtest/gtest.h>

#include <cstdlib>

#include "formats/exchange_fixture.h"

namespace ztmca::testing {
namespace {

bool Validates(const std::filesystem::path& file, std::string& output) {
    // The log goes to the temporary folder: the example files live in the source tree.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("ztmca_n42_schema_" + file.filename().string() + ".log");
    const std::string command = "xmllint --noout --schema '" + DataPath("n42.xsd").string() + "' '" + file.string() +
                                "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::vector<std::uint8_t> text = ReadBytes(log);
    output.assign(text.begin(), text.end());
    std::filesystem::remove(log);
    return status == 0;
}

TEST(N42Schema, WrittenFilesValidate) {
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
    TempDir dir;
    std::string output;
    ASSERT_TRUE(Validates(DataPath("example.n42"), output)) << output;

    SpectrumSnapshot calibrated = SampleSpectrum(8192);
    SpectrumSnapshot channels = SampleSpectrum(512, "Ch");
    // Markup characters, a line break, a control character and a byte that is no UTF-8.
    channels.CommentBox = "a<b & \"c\"\n\x01 d\xFF";
    channels.Instrument = "";
    channels.Header.LiveTime = 0;
    int k = 0;
    for (const SpectrumSnapshot* s : {&calibrated, &channels}) {
        const std::filesystem::path file = dir / ("out" + std::to_string(k++) + ".n42");
        WriteBytes(file, Encoded(Format("n42"), *s));
        EXPECT_TRUE(Validates(file, output)) << output;
    }
    const DecodedSpectrum back = Decoded(Format("n42"), ReadBytes(dir / "out1.n42"));
    EXPECT_EQ(back.Spectrum.CommentBox, "a<b & \"c\"\n  d?");
}

}  // namespace
}  // namespace ztmca::testing
