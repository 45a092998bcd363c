/*
 * Pins down the text exchanged with the stepper, without starting a process. Requests go out as a
 * verb, a number and the byte length of each field, followed by the raw fields. Answers come in as
 * lines with fields divided by tabs; StepperReader collects frame, var and more lines until the
 * stop line with the same number completes them into one message.
 */
#include "debug/StepperProtocol.h"
#include "debug/DebugTexts.h"

#include <gtest/gtest.h>

namespace {

using Kind = StepperMessage::Kind;

TEST(StepperProtocolTest, RequestFieldsTravelAsRawBytesAfterTheirLengths) {
    EXPECT_EQ(EncodeStepperRequest("over", 7), QByteArray("over 7\n"));
    const QByteArray text = QString("Мир\tи\nвсё").toUtf8();
    // Lengths count bytes, not letters: seven Cyrillic letters take two each, so 14 bytes plus a
    // tab and a newline make 16, and the header reads "input 12 16 0". The fields need no escapes
    // because the lengths say where they end.
    EXPECT_EQ(EncodeStepperRequest("input", 12, {text, ""}),
              "input 12 " + QByteArray::number(text.size()) + " 0\n" + text);
}

TEST(StepperProtocolTest, StopBlockArrivesWholeWithOutputAndStrayLinesAroundIt) {
    const QByteArray stream = "Listening for transport dt_socket\n"
                              "frame 4\t0\tfact(n = 1)\t3\tMain.java\n"
                              "out 1\tпривет\\n\n"
                              "frame 4\t1\tmain\t12\tMain.java\n"
                              "var 4\t0\tlocal\t0\t1\tname\t\"a\\tb\\\\\"\t-1\n"
                              "more 4\t0\tlocal\t1\t50\n"
                              "var 4\t0\tstatic\t0\t0\tlist\tArrayList\t3\n"
                              "stop 4\texception\t3\tMain.java\t0\tjava.lang.X\tплохо\n"
                              "exit 1\t3\n";
    // Any split of the bytes gives the same messages.
    for (int cut : {0, 1, 20, 60, int(stream.size()) - 1}) {
        // The cuts fall before the first byte, inside the stray line, inside the first frame and
        // just before the last newline. In the last case exit must wait for that newline.
        StepperReader reader;
        QList<StepperMessage> got = reader.feed(stream.left(cut));
        got += reader.feed(stream.mid(cut));
        ASSERT_EQ(got.size(), 3) << cut;
        EXPECT_EQ(got[0].kind, Kind::Output);
        EXPECT_EQ(got[0].text, "привет\n");
        const StepperMessage& stop = got[1];
        EXPECT_EQ(stop.kind, Kind::Stop);
        EXPECT_EQ(stop.id, 4);
        EXPECT_EQ(stop.reason, "exception");
        EXPECT_EQ(stop.line, 3);
        EXPECT_EQ(stop.exceptionClass, "java.lang.X");
        EXPECT_EQ(stop.exceptionMessage, "плохо");
        ASSERT_EQ(stop.frames.size(), 2);
        EXPECT_EQ(FrameText(stop.frames[0]), "fact(n = 1), строка 3");
        EXPECT_EQ(FrameText(stop.frames[1]), "main, строка 12");
        ASSERT_EQ(stop.rows.size(), 3);
        // The value is escaped on its way, so \t becomes a tab and a doubled backslash a single
        // one; the 1 before the name marks it as changed.
        EXPECT_EQ(RowText(stop.rows[0]), "name = \"a\tb\\\"");
        EXPECT_TRUE(stop.rows[0].changed);
        EXPECT_EQ(RowText(stop.rows[1]), "… ещё 50");
        EXPECT_EQ(stop.rows[1].depth, 1);
        EXPECT_EQ(RowText(stop.rows[2]), "list = ArrayList, элементов: 3");
        EXPECT_EQ(stop.rows[2].section, "static");
        EXPECT_EQ(got[2].kind, Kind::Exit);
        EXPECT_EQ(got[2].exitCode, 3);
    }
}

TEST(StepperProtocolTest, RefusalCarriesItsReasonAndDropsNothingAfterIt) {
    StepperReader reader;
    const QList<StepperMessage> got =
        reader.feed("fail 2\tlaunch\tno such folder\ndone 3\nerr 1\toops\n");
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].kind, Kind::Fail);
    EXPECT_EQ(got[0].reason, "launch");
    EXPECT_EQ(got[0].detail, "no such folder");
    EXPECT_EQ(got[1].kind, Kind::Done);
    EXPECT_EQ(got[1].id, 3);
    EXPECT_TRUE(got[1].rows.isEmpty());
    EXPECT_EQ(got[2].kind, Kind::ErrorOutput);
    // The newline that ends a protocol line is not part of the text; one that the program printed
    // arrives escaped.
    EXPECT_EQ(got[2].text, "oops");
}

} // namespace
