#include "editing/TextSearch.h"

#include "editor/JavaEditor.h"

namespace TextSearch {

namespace {
// Clear of the editor's own indicators (selection frame, squiggles).
constexpr int kFoundMark = QsciScintillaBase::INDIC_CONTAINER + 8;

void setUpMark(JavaEditor& editor) {
    editor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kFoundMark,
                         QsciScintillaBase::INDIC_ROUNDBOX);
    editor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kFoundMark, QColor(255, 150, 0));
    editor.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kFoundMark, 90);
    editor.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kFoundMark, 200);
    editor.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kFoundMark, 1);
}
} // namespace

std::vector<TextMatch> FindAll(JavaEditor& editor, const QByteArray& needle,
                               SearchOptions options) {
    std::vector<TextMatch> matches;
    if (needle.isEmpty())
        return matches;
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    int flags = 0;
    if (options.matchCase)
        flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (options.wholeWord)
        flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
    long from = 0;
    while (from < length) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, length);
        const long found = editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                                needle.size(), needle.constData());
        if (found < 0)
            break;
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        matches.push_back({found, end});
        from = end > found ? end : found + 1;
    }
    return matches;
}

void Mark(JavaEditor& editor, const std::vector<TextMatch>& matches) {
    ClearMarks(editor);
    setUpMark(editor);
    for (const TextMatch& match : matches)
        editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, match.start,
                             match.end - match.start);
}

void ClearMarks(JavaEditor& editor) {
    editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kFoundMark);
    editor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0,
                         editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

bool IsMarked(JavaEditor& editor, long position) {
    return editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kFoundMark, position) != 0;
}

void ReplaceAll(JavaEditor& editor, const std::vector<TextMatch>& matches,
                const QByteArray& replacement) {
    editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // From the last to the first, so that each replacement leaves the places before it alone.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, match->start, match->end);
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(),
                             replacement.constData());
    }
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

} // namespace TextSearch
