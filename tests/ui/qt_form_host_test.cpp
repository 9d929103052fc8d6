// The desktop's texts: plot text decoding and the start time's format.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "ui/qt_form_host.h"

namespace ztmca {
namespace {

TEST(QtFormHostText, PlotTextsAreUtf8WithLatin1ForStrayBytes) {
    QtFormHost host;
    const QFontMetrics metrics(QtFormHost::PlotFont());
    struct Case {
        const char* bytes;
        QString shown;
    };
    const Case cases[] = {
        {"M\xC3\xBCller_Fe55.dat", QStringLiteral("M\u00FCller_Fe55.dat")},  // UTF-8
        {"M\xFCller.dat", QStringLiteral("M\u00FCller.dat")},                 // a Latin-1 byte
        {"\xE2\x82", QStringLiteral("\u00E2\u0082")},                         // a cut sequence: its bytes
        {"Fe \xE2\x82\xAC", QStringLiteral("Fe \u20AC")},                     // three bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.TextWidth(c.bytes), metrics.horizontalAdvance(c.shown)) << c.bytes;

    // Drawn as decoded: the UTF-8 name covers the same pixels as the same name in Latin-1.
    Bitmap utf8(200, 20, 200, 20), latin1(200, 20, 200, 20);
    utf8.Fill(0);
    latin1.Fill(0);
    host.DrawText(utf8, 2, 2, "M\xC3\xBCller", 0xFFFFFF);
    host.DrawText(latin1, 2, 2, "M\xFCller", 0xFFFFFF);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            EXPECT_EQ(utf8.Pixel(x, y), latin1.Pixel(x, y)) << x << "," << y;
            lit += utf8.Pixel(x, y) != 0;
        }
    EXPECT_GT(lit, 0);
}

TEST(QtFormHostText, TheStartTimeShowsTheShortDateAndTheTimeToTheSecondWithoutAZone) {
    QtFormHost host;
    const LocalDateTime when{2026, 12, 11, 9, 30, 47};
    const std::string shown = host.FormatDateTime(when);
    EXPECT_EQ(shown.rfind(host.ShortDate(when), 0), 0u) << shown;
    EXPECT_NE(shown.find(":30:47"), std::string::npos) << shown;
    for (const char* zone : {"UTC", "GMT", "CET", "+0"}) EXPECT_EQ(shown.find(zone), std::string::npos) << shown;
}

}  // namespace
}  // namespace ztmca
