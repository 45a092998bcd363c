/*
 * Checks the icons by their pixels: each known id must give a picture that is visible, sharp at
 * double size and different from the generic one given for unknown ids. The suites run over lists
 * of ids and compare against an id that has no picture of its own. The remaining tests look at
 * when icons are made: once per id, drawn at first use with the same result as ready pixmaps, and,
 * for the tool bar arrows, read from the base style only when shown.
 */
#include "commands/Icons.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

// A new command's id belongs here too: both the suite of single icons and the search for equal
// pictures take their ids from this list.
const char* const kCommandIds[] = {
    "cmd.starter",
    "cmd.open",
    "cmd.save",
    "cmd.save_as",
    "cmd.close",
    "cmd.new_sum",
    "cmd.new_console",
    "cmd.new_window",
    "cmd.new_fx",
    "cmd.new_io",
    "cmd.new_applet",
    "cmd.templates",
    "cmd.undo",
    "cmd.redo",
    "cmd.cut",
    "cmd.copy",
    "cmd.paste",
    "cmd.delete",
    "cmd.select_all",
    "cmd.insert_snippet",
    "cmd.toggle_messages",
    "cmd.toggle_io",
    "cmd.compile",
    "cmd.io_run",
    "cmd.io_save",
    "cmd.io_reload",
    "cmd.script_compile_run",
    "cmd.script_run",
    "cmd.run_jar",
    "cmd.run_applet",
    "cmd.build_jar",
    "cmd.jar_extra_files",
    "cmd.create_manifest",
    "cmd.write_launcher_settings",
    "cmd.copy_launcher",
    "cmd.jdeps",
    "cmd.export_html",
    "cmd.convert_cp1251",
    "cmd.font_larger",
    "cmd.font_smaller",
    "cmd.jshell",
    "cmd.settings",
    "cmd.desktop_entry",
    "cmd.keywords",
    "cmd.cheat_sheet",
    "cmd.about",
    "cmd.author",
    "cmd.insert_stop",
};

const char* const kPanelIds[] = {"cmd.compile", "cmd.io_run", "cmd.io_save", "cmd.io_reload"};

// Must stay an id without a picture, since its icon is the measure of what "generic" looks like.
const char* const kUnknownId = "cmd.no_such_command";

QImage picture(const QIcon& icon, QSize size) {
    // QImage finds images of different formats unequal, so pictures are brought to one format
    // before they are compared.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

std::string testName(const ::testing::TestParamInfo<const char*>& info) {
    // Test names may hold only letters, digits and underscores, so the "cmd." in front is cut off:
    // "cmd.save_as" becomes "save_as".
    return QString(info.param).mid(4).toStdString();
}

class CommandIconTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandIconTest, DrawnAndUnlikeTheGenericIcon) {
    const QIcon icon = Icons::command(GetParam());
    ASSERT_FALSE(icon.isNull());
    const QImage image = picture(icon, QSize(20, 20));
    EXPECT_EQ(image.size(), QSize(20, 20));
    // 20 of 400 pixels, a twentieth of the area, is enough to tell a drawing from an empty pixmap.
    EXPECT_GT(opaquePixels(image), 20);
    EXPECT_NE(image, picture(Icons::command(kUnknownId), QSize(20, 20)));
}

TEST_P(CommandIconTest, HasASharpDoubleSizeCopy) {
    const QIcon icon = Icons::command(GetParam());
    // Asks for the size by name, because a pixmap request alone would not show whether a large
    // drawing really exists.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(40, 40)));
    const QImage large = picture(icon, QSize(40, 40));
    EXPECT_EQ(large.size(), QSize(40, 40));
    // Double size has four times the pixels, so the threshold grows by four as well.
    EXPECT_GT(opaquePixels(large), 4 * 20);
}

INSTANTIATE_TEST_SUITE_P(Ids, CommandIconTest, ::testing::ValuesIn(kCommandIds), testName);

class PanelIconTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PanelIconTest, FortyByThirtyAndUnlikeTheGenericIcon) {
    const QIcon icon = Icons::panel(GetParam());
    ASSERT_FALSE(icon.isNull());
    // The size on the panel is 40 by 30; this is its double for dense screens.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(80, 60)));
    const QImage image = picture(icon, QSize(40, 30));
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_GT(opaquePixels(image), 40);
    EXPECT_NE(image, picture(Icons::panel(kUnknownId), QSize(40, 30)));
}

INSTANTIATE_TEST_SUITE_P(Ids, PanelIconTest, ::testing::ValuesIn(kPanelIds), testName);

TEST(IconsTest, NoTwoCommandsShareAPicture) {
    const int n = std::size(kCommandIds);
    QList<QImage> images;
    for (const char* id : kCommandIds)
        images << picture(Icons::command(id), QSize(20, 20));
    // Starting j after i visits each pair once and keeps a picture from being compared with
    // itself.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            EXPECT_NE(images[i], images[j]) << kCommandIds[i] << " and " << kCommandIds[j];
}

TEST(IconsTest, UnknownIdGivesTheVisibleGenericIcon) {
    const QIcon icon = Icons::command(kUnknownId);
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(opaquePixels(picture(icon, QSize(20, 20))), 20);
    // The second id lacks even the "cmd." beginning and must still give the same picture.
    EXPECT_EQ(picture(icon, QSize(20, 20)), picture(Icons::command("other"), QSize(20, 20)));
}

TEST(IconsTest, EachIconIsMadeOnce) {
    // Copies of one icon share a cache key, while two icons made separately differ even if they
    // look alike. So equal keys prove that the second call reused the first icon.
    EXPECT_EQ(Icons::command("cmd.save").cacheKey(), Icons::command("cmd.save").cacheKey());
    EXPECT_EQ(Icons::panel("cmd.io_run").cacheKey(), Icons::panel("cmd.io_run").cacheKey());
    EXPECT_NE(Icons::command("cmd.io_run").cacheKey(), Icons::panel("cmd.io_run").cacheKey());
}

// Icons are drawn when first shown; at every size, mode and pixel ratio they must give what a
// plain icon holding their two drawn pixmaps gives, which is what the widgets used to get.
TEST(IconsTest, DrawnOnFirstUseLikeAnIconOfItsTwoPixmaps) {
    const struct {
        QIcon icon;
        QSize base;
    } cases[] = {{Icons::command("cmd.save"), QSize(20, 20)},
                 {Icons::command("cmd.about"), QSize(20, 20)},
                 {Icons::panel("cmd.io_run"), QSize(40, 30)}};
    for (const auto& c : cases) {
        QIcon plain;
        // Ratio 1.0 is passed so that the pixmaps have exactly the base size and its double,
        // whatever screen the test runs on.
        plain.addPixmap(c.icon.pixmap(c.base, 1.0));
        plain.addPixmap(c.icon.pixmap(c.base * 2, 1.0));
        ASSERT_EQ(plain.availableSizes(), c.icon.availableSizes());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            for (const QSize size : {QSize(16, 16), c.base, QSize(24, 24), c.base * 2})
                for (const qreal ratio : {1.0, 2.0}) {
                    SCOPED_TRACE(testing::Message() << size.width() << " " << ratio << " " << mode);
                    const QPixmap got = c.icon.pixmap(size, ratio, mode);
                    const QPixmap want = plain.pixmap(size, ratio, mode);
                    EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
                    EXPECT_EQ(got.toImage(), want.toImage());
                    EXPECT_EQ(c.icon.actualSize(size, mode), plain.actualSize(size, mode));
                }
        QImage painted(c.base * 2, QImage::Format_ARGB32), expected = painted;
        // A new QImage has undefined contents, so both are filled before painting or the
        // comparison would be between leftovers.
        painted.fill(Qt::white);
        expected.fill(Qt::white);
        QPainter onPainted(&painted), onExpected(&expected);
        // The offset shows whether the place of the rectangle is respected; at (0, 0) a mistake
        // there would go unseen.
        c.icon.paint(&onPainted, QRect(QPoint(3, 2), c.base));
        plain.paint(&onExpected, QRect(QPoint(3, 2), c.base));
        // The painters are ended before the images they draw on are compared.
        onPainted.end();
        onExpected.end();
        EXPECT_EQ(painted, expected);
    }
}

TEST(IconsTest, ApplicationLogoComesFromTheResource) {
    const QIcon icon = Icons::application();
    ASSERT_FALSE(icon.isNull());
    const QImage logo = picture(icon, QSize(256, 256));
    ASSERT_EQ(logo.size(), QSize(256, 256));
    // A clear corner and a solid centre show that the transparency survived loading.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(logo.pixel(128, 128)), 255);
}

// A base style that counts what it is asked for, to see when the arrow is really made.
class CountingStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Counted per kind of icon; the field is mutable because the overridden method is const.
        ++asked[which];
        return QProxyStyle::standardIcon(which, option, widget);
    }
    mutable QHash<int, int> asked;
};

TEST(IconsTest, MenuBarArrowIsReadWhenFirstShownAndOtherIconsAtOnce) {
    // The plain pointer is kept to read the counts after the style has been wrapped.
    auto* counting = new CountingStyle;
    const std::unique_ptr<QStyle> style(Icons::withDeferredArrows(counting));
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(arrow);
        const QIcon icon = style->standardIcon(arrow);
        EXPECT_FALSE(icon.isNull());
        // Creating the icon and asking whether it is null must not read the arrow yet.
        EXPECT_EQ(counting->asked.value(arrow), 0);
        const QImage shown = picture(icon, QSize(16, 16));
        EXPECT_EQ(counting->asked.value(arrow), 1);
        // The qualified call goes past the counting override, so this comparison does not raise
        // the count checked below.
        EXPECT_EQ(shown, picture(counting->QProxyStyle::standardIcon(arrow), QSize(16, 16)));
        EXPECT_GT(opaquePixels(shown), 0);
        // Another size must be served from what was already read.
        picture(icon, QSize(32, 32));
        EXPECT_EQ(counting->asked.value(arrow), 1);
    }
    // No picture is drawn from this one: the request by itself has to reach the base style.
    style->standardIcon(QStyle::SP_MessageBoxQuestion);
    EXPECT_EQ(counting->asked.value(QStyle::SP_MessageBoxQuestion), 1);
}

} // namespace
