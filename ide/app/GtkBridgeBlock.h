#pragma once

#include <QByteArray>
#include <optional>

// Keeps GTK's accessibility bridge out of the editor's process. Qt's GTK platform theme
// (picked on GNOME and Xfce desktops) starts GTK while the application object is made, and
// GTK would start an AT-SPI bridge of its own beside Qt's; a screen reader then hangs on
// the editor. GTK reads NO_AT_BRIDGE once, when it starts, so the variable is set for that
// moment only: made before the application object, restore() right after it puts back
// what the environment held, and every program the editor starts (terminals, the pupil's
// programs, the checker) inherits the environment as it was.
class GtkBridgeBlock {
public:
    GtkBridgeBlock();
    ~GtkBridgeBlock();
    GtkBridgeBlock(const GtkBridgeBlock&) = delete;
    GtkBridgeBlock& operator=(const GtkBridgeBlock&) = delete;

    // Puts NO_AT_BRIDGE back as it was; once is enough, later calls do nothing.
    void restore();

private:
    std::optional<QByteArray> m_before; // empty when the variable was not set
    bool m_restored = false;
};
