#include "editing/TextSearch.h"

#include "editor/JavaEditor.h"

#include <cctype>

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
// Letters, digits, '_' and every byte of a character beyond ASCII, as the editor's word moves
// take them.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || u == '_';
}
} // namespace

QByteArray FoldCase(const QByteArray& utf8) {
    QByteArray folded = utf8;
    const qsizetype size = folded.size();
    char* data = folded.data();
    for (qsizetype i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(data[i]);
        if (lead < 0x80) {
            if (lead >= 'A' && lead <= 'Z')
                data[i] = char(lead + ('a' - 'A'));
            ++i;
            continue;
        }
        // Two-byte characters only: every small letter with a capital of the same length that a
        // pupil's program holds is among them; longer ones are left as they are.
        if ((lead & 0xE0) == 0xC0 && i + 1 < size &&
            (static_cast<unsigned char>(data[i + 1]) & 0xC0) == 0x80) {
            const char16_t code = char16_t(((lead & 0x1F) << 6) | (data[i + 1] & 0x3F));
            char16_t lower = QChar::toLower(code);
            // A Russian reader writes ёлка as елка: ё counts as е (both two bytes long).
            if (lower == u'ё')
                lower = u'е';
            if (lower != code && lower >= 0x80 && lower < 0x800) {
                data[i] = char(0xC0 | (lower >> 6));
                data[i + 1] = char(0x80 | (lower & 0x3F));
            }
            i += 2;
            continue;
        }
        ++i;
    }
    return folded;
}

std::vector<TextMatch> FindAll(JavaEditor& editor, const QByteArray& needle,
                               SearchOptions options) {
    std::vector<TextMatch> matches;
    if (needle.isEmpty())
        return matches;
    // The component's own search folds the case of Latin letters only; ours folds every letter
    // whose small form is as long in UTF-8 as its capital (Cyrillic, Greek, Latin), so that
    // positions in the folded copy are positions in the text.
    const QByteArray text = options.matchCase ? editor.bytes() : FoldCase(editor.bytes());
    const QByteArray sought = options.matchCase ? needle : FoldCase(needle);
    for (qsizetype at = text.indexOf(sought); at >= 0; at = text.indexOf(sought, at + 1)) {
        const qsizetype end = at + sought.size();
        if (options.wholeWord &&
            ((at > 0 && isWordByte(text[at - 1])) || (end < text.size() && isWordByte(text[end]))))
            continue;
        matches.push_back({long(at), long(end)});
        at = end - 1;
    }
    return matches;
}

void Mark(JavaEditor& editor, const TextMatch* first, const TextMatch* last) {
    ClearMarks(editor);
    setUpMark(editor);
    for (const TextMatch* match = first; match != last; ++match)
        editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, match->start,
                             match->end - match->start);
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
    if (matches.empty())
        return;
    ClearMarks(editor);
    // One replacement of the stretch from the first match to the last, built here: each edit
    // of the component costs time in proportion to the text's length (10,000 single edits of a
    // 50,000-line text took minutes). The lines between the matches count as changed too.
    const QByteArray text = editor.bytes();
    const long from = matches.front().start;
    const long to = matches.back().end;
    QByteArray replaced;
    replaced.reserve(int(to - from));
    long at = from;
    for (const TextMatch& match : matches) {
        replaced.append(text.constData() + at, int(match.start - at));
        replaced.append(replacement);
        at = match.end;
    }
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replaced.size(),
                         replaced.constData());
}

} // namespace TextSearch
