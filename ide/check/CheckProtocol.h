#pragma once

#include "app/HelperFraming.h"
#include "check/Diagnostic.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The line protocol between the editor and the compile checker (java/checker/): a request is
// one header line with the byte lengths of its fields, followed by the fields' raw bytes, so
// names with blanks, tabs or line ends and text in any encoding arrive unchanged; every
// answer is tab-separated lines ending with "done" or "fail", tagged with the request's
// number so an answer to an outdated request can be told apart.
struct CheckRequest {
    QString file;       // the file's own name decides which public class it may hold
    QString sourcePath; // where the program's other classes are found as sources
    QString classPath;
    QByteArray text;   // the editor's bytes, unsaved changes included
    QString outputDir; // '' : only check, write nothing; else compile into this folder
    // A rename instead of a check: the byte offset of the name in text, and the new name.
    int renameAt = -1;
    QString newName;
    // Only the text's tokens as javac's scanner reads them (the class check's similar works);
    // the other fields are not sent.
    bool tokensOnly = false;
    // What the name at this byte offset of text means, instead of a check.
    int symbolAt = -1;
    // A members request instead (see docs/error-check.md): "dot", "scope" or "call", and the
    // byte offset of the caret (of the call's bracket for "call").
    QString membersMode;
    int membersAt = -1;
};

// One name a members request offers at the place.
struct MemberEntry {
    QString kind; // method, constructor, field, variable or class
    QString name;
    QString parameters; // "int beginIndex, int endIndex"; types alone where the JDK keeps no names
    QString result;     // a method's result, a variable's type
    QString owner;      // the binary name of the declaring class
    QStringList parameterTypes; // erased, qualified: "int", "java.lang.String"
    QString import;             // the class's qualified name when it must be imported to be used
};

QByteArray EncodeCheckRequest(int id, const CheckRequest& request);

// One token of a "tokens" answer: javac's name of its kind (IDENTIFIER, INTLITERAL, LBRACE,
// PUBLIC...) and its bytes [start, end) in the text.
struct CheckToken {
    QByteArray kind;
    int start = 0, end = 0;
};

// A symbol request's answer: what the name means, as javac resolved it.
struct CheckSymbol {
    QString kind;  // "class", "method", "constructor", "field", "variable"; '' for nothing
    QString owner; // the declaring class's binary name ("java.util.Scanner"); '' for a local
    QString name;  // '' for a class
    QString signature;
    QStringList params; // erased, fully qualified ("java.lang.String", "int[]")
};

struct CheckAnswer {
    int id = 0;
    bool handled = false;  // false: the checker could not handle the request (see failure)
    bool compiled = false; // the text compiled (no error)
    QString failure;
    QList<Diagnostic> diagnostics;
    // A rename's answer: the byte ranges [start, end) of the symbol's declaration and uses in
    // ascending order, or why it is refused; and the symbol's name as the text has it.
    QList<QPair<int, int>> sites;
    QString refusal;
    QString symbol;
    QList<CheckToken> tokens; // a tokens request's answer, comments and blanks left out
    CheckSymbol element;
    QList<MemberEntry> members; // a members request's answer, in the checker's order
};

// Collects the checker's output as it arrives in pieces; hands out each answer once its
// last line is in.
class CheckAnswerReader {
public:
    QList<CheckAnswer> feed(const QByteArray& bytes);
    void reset();

private:
    void takeLine(const QByteArray& line, QList<CheckAnswer>& complete);

    AnswerLines m_lines;
    CheckAnswer m_current;
    bool m_open = false;
};

// One field of an answer line, its escapes undone.
QString UnescapeCheckField(const QByteArray& field);
