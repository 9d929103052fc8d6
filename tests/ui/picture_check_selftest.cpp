// The picture check finds what it is for: a cut caption and text over text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "picture_check.h"

namespace ztmca {
namespace {

TEST(PictureCheck, FindsACutCaptionAndTextOverText) {
    QWidget window;
    window.resize(300, 100);
    auto* fits = new QLabel(QStringLiteral("Fits"), &window);
    fits->setObjectName(QStringLiteral("Fits"));
    fits->setGeometry(0, 0, 100, 20);
    auto* over = new QLabel(QStringLiteral("Over"), &window);
    over->setObjectName(QStringLiteral("Over"));
    over->setGeometry(5, 5, 100, 20);
    auto* cut = new QPushButton(QStringLiteral("A long caption"), &window);
    cut->setObjectName(QStringLiteral("Cut"));
    cut->setGeometry(0, 60, 30, 24);
    window.show();
    const auto faults = testing::PictureFaults(&window);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].substr(0, 9), "Cut cuts ");
    EXPECT_EQ(faults[1], "Fits over Over");
}

}  // namespace
}  // namespace ztmca
