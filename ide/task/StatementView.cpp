#include "task/StatementView.h"

#include "task/TaskFolder.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

constexpr qint64 kMaxStatementBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxResourceBytes = 16 * 1024 * 1024;

QString decodedHtml(const QByteArray& bytes) {
    const auto encoding = QStringConverter::encodingForHtml(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

} // namespace

StatementView::StatementView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

QString StatementView::Defused(const QString& html) {
    // The rich-text engine runs no script, but it would show a script's or a style's text;
    // frames, objects and forms it cannot show at all.
    static const QRegularExpression blocks(
        QStringLiteral("<\\s*(script|noscript|iframe|object|template|applet)\\b.*?"
                       "(<\\s*/\\s*\\1\\s*>|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression single(
        QStringLiteral("<\\s*/?\\s*(script|iframe|object|embed|applet|meta|base)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = html;
    result.remove(blocks);
    result.remove(single);
    return result;
}

void StatementView::showStatement(const QString& folder, const QString& path, bool html) {
    m_folder = folder;
    document()->clear();
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + '/'));
    QByteArray bytes;
    try {
        if (!TaskFolders::StaysInside(folder, path))
            throw CommandError(path);
        bytes = TextFiles::readStart(path, kMaxStatementBytes);
    } catch (const CommandError&) {
        showNothing(path);
        return;
    }
    if (html)
        setHtml(Defused(decodedHtml(bytes)));
    else
        setMarkdown(Defused(QString::fromUtf8(bytes)));
}

void StatementView::showNothing(const QString& message) {
    m_folder.clear();
    document()->clear();
    setPlainText(message);
}

QVariant StatementView::loadResource(int type, const QUrl& name) {
    // A refusal is never a null value: on one the document would read a local file itself,
    // or decode a data address. A picture is refused with a picture: on undecodable bytes the
    // text layout would load the address itself, relative to the working folder, from a
    // pipe or a device too, and wait there for ever.
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    const QVariant refused =
        type == QTextDocument::ImageResource ? QVariant(nothing) : QVariant(QByteArray());
    if (m_folder.isEmpty())
        return refused;
    const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
    if (!url.isLocalFile() || url.hasQuery())
        return refused;
    const QString path = url.toLocalFile();
    if (!TaskFolders::StaysInside(m_folder, path))
        return refused;
    QByteArray bytes;
    try {
        bytes = TextFiles::readBytes(path, kMaxResourceBytes);
    } catch (const CommandError&) {
        return refused; // a folder, a pipe, a device, a socket or a file too large
    }
    if (type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    if (type == QTextDocument::ImageResource) {
        const QImage image = QImage::fromData(bytes);
        return image.isNull() ? refused : QVariant(image);
    }
    return bytes;
}
