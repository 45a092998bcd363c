/*
 * Checks the program skeletons line by line against fixture files. One table drives both tests:
 * the first compares the whole text as bytes, the second makes sure that tabs occur just where
 * they belong.
 */
#include "templates/Skeletons.h"
#include "FixtureFiles.h"
#include "templates/Snippets.h"

#include <gtest/gtest.h>

namespace {

const struct {
    const char* name;
    // Holds the getter itself, which the tests call and also compare to recognise the Swing
    // skeleton.
    const QStringList& (*skeleton)();
    const char* fixture;
    int lines;
    // An empty last line counts in lines, so Shablon's 14 include it.
    bool endsWithEmptyLine;
} kSkeletons[] = {
    {"ConsoleSkeleton", Skeletons::ConsoleSkeleton, "skeletons/Shablon.java", 14, true},
    {"SwingSkeleton", Skeletons::SwingSkeleton, "skeletons/HelloWorldGUI.java", 29, true},
    {"FxSkeleton", Skeletons::FxSkeleton, "skeletons/HelloWorldApplicationFX.java", 36, false},
    {"InputOutputSkeleton", Skeletons::InputOutputSkeleton, "skeletons/Main.java", 24, false},
    {"AppletSkeleton", Skeletons::AppletSkeleton, "skeletons/BasicAppletExample.java", 18, false},
};

TEST(SkeletonsTest, EveryLineIsExactBlanksAndTabsIncluded) {
    for (const auto& s : kSkeletons) {
        const QStringList& lines = s.skeleton();
        EXPECT_EQ(lines.size(), s.lines) << s.name;
        EXPECT_EQ(lines.last().isEmpty(), s.endsWithEmptyLine) << s.name;
        EXPECT_EQ(Snippets::textOfLines(lines), fixtureBytes(s.fixture)) << s.name;
    }
}

TEST(SkeletonsTest, OnlyTheTwoSwingSizeLinesAreIndentedWithTabs) {
    for (const auto& s : kSkeletons) {
        const QStringList& lines = s.skeleton();
        for (int i = 0; i < lines.size(); ++i) {
            const bool tabbed = s.skeleton == Skeletons::SwingSkeleton && (i == 6 || i == 7);
            EXPECT_EQ(lines[i].startsWith("\t\tframe."), tabbed) << s.name << " line " << i + 1;
            EXPECT_EQ(lines[i].count('\t'), tabbed ? 2 : 0) << s.name << " line " << i + 1;
        }
    }
}

} // namespace
