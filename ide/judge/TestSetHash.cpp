/*
 * Feeds each test's name, input and answer into one SHA-256 in list order, so putting different
 * tests in another order also changes the result.
 */
#include "judge/TestSetHash.h"

#include <QCryptographicHash>
#include <QFile>

namespace TestSetHash {

namespace {

// "<length>\n<bytes>", or "-\n" for a file that is not there.
void addFile(QCryptographicHash& hash, const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        hash.addData("-\n");
        return;
    }
    // An empty file gives the length 0, so it hashes differently from a missing one.
    hash.addData(QByteArray::number(file.size()) + '\n');
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        // A failed read returns nothing and may never reach the end, so the loop stops here.
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
    }
}

} // namespace

QString Of(const QList<TestCase>& tests) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const TestCase& test : tests) {
        if (test.own)
            continue;
        hash.addData(test.name.toUtf8() + '\n');
        addFile(hash, test.inputPath);
        addFile(hash, test.answerPath);
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace TestSetHash
