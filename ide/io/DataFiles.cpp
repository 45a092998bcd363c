#include "io/DataFiles.h"

#include "app/TextFiles.h"
#include "io/IoTexts.h"

#include <cmath>

namespace DataFiles {

namespace {

// Where a cut falls: after the last line end, else before a character that the limit split.
qsizetype cutPosition(const QByteArray& bytes) {
    const qsizetype lineEnd = qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    if (lineEnd >= 0)
        return lineEnd + 1;
    qsizetype start = bytes.size();
    while (start > 0 && bytes.size() - start < 4 && (uchar(bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return bytes.size();
    const uchar lead = uchar(bytes[start - 1]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return start - 1 + length > bytes.size() ? start - 1 : bytes.size();
}

} // namespace

Page Read(const QString& path, qint64 limit) {
    Page page;
    QByteArray bytes = TextFiles::readStart(path, limit, &page.fileSize);
    page.cut = page.fileSize > bytes.size();
    if (page.cut)
        bytes.truncate(cutPosition(bytes));
    QStringList lines = TextFiles::splitLines(QString::fromUtf8(bytes));
    if (page.cut)
        lines << CutNotice(limit, page.fileSize);
    page.text = lines.join('\n');
    return page;
}

QString CutNotice(qint64 shownBytes, qint64 fileSize) {
    return QString::fromUtf8(IoTexts::kCutNotice).arg(SizeText(shownBytes), SizeText(fileSize));
}

QString SizeText(qint64 bytes) {
    const double megabytes = double(bytes) / (1024 * 1024);
    // Tenths below 10 MB, whole megabytes above, rounded up either way, so a file never reads
    // as smaller than it is nor as the same size as the part of it shown.
    const double shown = megabytes < 10 ? std::ceil(megabytes * 10) / 10 : std::ceil(megabytes);
    QString number = QString::number(shown, 'f', shown < 10 ? 1 : 0);
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    number.replace('.', ',');
    return QString::fromUtf8(IoTexts::kSizeInMegabytes).arg(number);
}

} // namespace DataFiles
