// The find bar on a large text: the time from the third letter of a word typed into "Найти"
// until the matches are found, marked and the window has drawn them, and the time of
// "Заменить все" over every match of another word. Prints key=value lines for
// scripts/bench.d/find_bench.py. Usage: ombrel-find-latency FILE WORD REPLACED RUNS
#include "editing/FindBar.h"
#include "editor/JavaEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FILE WORD REPLACED RUNS\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString word = QString::fromUtf8(argv[2]);
    const QString replaced = QString::fromUtf8(argv[3]);
    const int runs = std::max(1, atoi(argv[4]));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new JavaEditor;
    layout->addWidget(editor, 1);
    auto* bar = new FindBar(*editor);
    layout->addWidget(bar);
    window.resize(974, 625);
    const QByteArray text = file.readAll();
    editor->setBytes(text);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    std::vector<double> typed;
    int found = 0;
    for (int run = 0; run < runs; ++run) {
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
        bar->open(false);
        bar->findField()->clear();
        QTest::keyClicks(bar->findField(), word.left(word.size() - 1));
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(bar->findField(), word.right(1));
        QApplication::processEvents(); // the window draws the marks
        typed.push_back(clock.nsecsElapsed() / 1e6);
        found = bar->matchCount();
    }

    std::vector<double> replacing;
    int count = 0;
    for (int run = 0; run < runs; ++run) {
        editor->setBytes(text); // each run on the text as loaded
        QApplication::processEvents();
        bar->open(true);
        bar->findField()->setText(replaced);
        bar->replaceField()->setText(replaced + QStringLiteral("X"));
        QElapsedTimer clock;
        clock.start();
        bar->replaceAll();
        QApplication::processEvents();
        replacing.push_back(clock.nsecsElapsed() / 1e6);
        count = bar->resultLabel()->text().section(' ', -1).toInt();
    }
    std::printf("found=%d\ntype_ms=%.2f\nreplaced=%d\nreplace_ms=%.2f\n", found, median(typed),
                count, median(replacing));
    std::printf("type_runs=");
    for (double t : typed)
        std::printf("%.2f ", t);
    std::printf("\nreplace_runs=");
    for (double t : replacing)
        std::printf("%.2f ", t);
    std::printf("\n");
    return 0;
}
