#pragma once

#include <QString>

// A problem package sent as a .zip: its entries are read from the archive's own central
// directory and checked before Debian's unzip writes a byte, so that nothing lands outside the
// folder it is unpacked into: no absolute names, no "..", no links or devices, a bounded number
// of entries and of bytes.
namespace PackageArchive {

inline constexpr qint64 kMostBytes = 512LL * 1024 * 1024;
inline constexpr int kMostEntries = 20000;

// '' when the archive may be unpacked; else why not, in Russian.
QString Refusal(const QString& zipFile);

// Unpacks zipFile into folder (made empty first); throws CommandError in Russian when the
// archive is refused or unzip fails. Returns the package's folder: folder itself, or its one
// subfolder when the archive holds the package inside a folder of its own.
QString Unpack(const QString& zipFile, const QString& folder);

// Packs folder's content into zipFile (replaced) with Debian's zip; throws CommandError.
void Pack(const QString& folder, const QString& zipFile);

} // namespace PackageArchive
