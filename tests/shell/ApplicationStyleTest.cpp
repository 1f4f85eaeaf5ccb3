// The application's style: the platform's own, with the menu bar's chevron drawn.

#include "shell/ApplicationStyle.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool ImageFormatPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(ApplicationStyleTest, MainWindowComesUpWithoutLoadingImageFormatPlugins)
{
    // Each plugin costs a library load at start-up, for a picture nobody has opened yet.
    if (ImageFormatPluginLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded them";
    shell::PrepareApplication(*qApp);
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(ImageFormatPluginLoaded());
}

TEST(ApplicationStyleTest, KeepsTheStyleTheApplicationChose)
{
    QApplication::setStyle(QStringLiteral("Windows")); // as if the user had asked for it
    shell::PrepareApplication(*qApp);
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("windows"));
}

TEST(ApplicationStyleTest, ExtensionChevronsAreDrawnInBothDirections)
{
    shell::PrepareApplication(*qApp);
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage image = QApplication::style()->standardIcon(which).pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull());
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, 8) << which;
    }
}

} // namespace
