/*
 * Moves a user's desktop entry out of the way in a system install and returns the message about
 * it, or an empty string when nothing was renamed.
 */
#include "packaging/ShadowingEntry.h"

#include "app/UserFiles.h"
#include "packaging/PackagingTexts.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace ShadowingEntry {

QString RenameAside(const Environment& env) {
    if (UserFiles::IsPortable(env))
        return {};
    const QString entry = UserFiles::ShadowingEntryPath();
    const QFileInfo info(entry);
    // exists() follows links, so a link with a missing target is found only by isSymLink().
    if (entry.isEmpty() || (!info.exists() && !info.isSymLink()))
        return {};
    QString aside = entry + QStringLiteral(".old");
    // Tries .old, .old2, .old3 and so on, because rename would replace an existing file.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = entry + QStringLiteral(".old%1").arg(n);
    // rename(2) itself: a link is moved as a link, even one that leads nowhere.
    if (::rename(QFile::encodeName(entry).constData(), QFile::encodeName(aside).constData()) != 0)
        return {};
    return QString::fromUtf8(PackagingTexts::kShadowRenamed).arg(entry, aside);
}

} // namespace ShadowingEntry
