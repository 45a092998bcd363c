// The physical floor for the start-up benchmark: the least a Java editor window built on the
// same libraries can cost. One QsciScintilla with QScintilla's own Java lexer fills a bare
// main window; no menu, toolbar, icon, translation or settings file. It opens the file named
// by argument 1 the way the editor does (all bytes, one SCI_APPENDTEXT), so that the figures
// of both can be set side by side.
//
// QsciLexerJava rather than the editor's own lexer: the floor must hold none of our code, so
// that whatever our lexer costs counts on our side of the ratio. The text gets the editor's
// font (a bold, non-antialiased "Courier New" at 16 pixels) and the window its size, because
// every editor has to draw code in some monospaced font and the painted area decides how much
// text is styled and drawn before the first frame.
//
// Usage: ombrel-floor [FILE]

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(974, 625);

    auto* editor = new QsciScintilla;
    editor->setUtf8(true);
    auto* lexer = new QsciLexerJava(editor);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPointSize(qMax(1, qRound(16 * 72.0 / editor->logicalDpiY())));
    lexer->setDefaultFont(font);
    lexer->setFont(font, -1);
    editor->setLexer(lexer);
    editor->SendScintilla(QsciScintillaBase::SCI_SETFONTQUALITY,
                          QsciScintillaBase::SC_EFF_QUALITY_NON_ANTIALIASED);
    window.setCentralWidget(editor);

    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, bytes.size(),
                                  bytes.constData());
            editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
        }
    }
    window.showMaximized();
    return app.exec();
}
