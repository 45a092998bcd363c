#pragma once

#include <QIcon>
#include <QString>

class QStyle;

// Every icon is painted at run time so that no image file can go missing beside the program;
// only the logo comes from the compiled-in resources.
namespace Icons {

// Toolbar and main-menu icon for a command id, 20x20 with a 40x40 copy for HiDPI screens.
// An unknown id gives a neutral generic icon, never a null one.
QIcon command(const QString& commandId);

// The larger icon of an input/output panel button, 40x30 (80x60 for HiDPI).
QIcon panel(const QString& commandId);

// The application logo from ":/Ombrel.png"; the generic icon if the resource is missing.
QIcon application();

// The style `base` (taken over) with the arrow of a menu bar too narrow for its entries read
// from its file only when first shown; set as the application's style before any window.
QStyle* withDeferredArrows(QStyle* base);

} // namespace Icons
