/*
 * Sets an environment variable on construction and puts its earlier state back once, in restore()
 * or at the latest in the destructor.
 */
#include "app/GtkBridgeBlock.h"

#include <QtGlobal>

namespace {
constexpr char kVariable[] = "NO_AT_BRIDGE";
}

GtkBridgeBlock::GtkBridgeBlock() {
    // A variable set to an empty value is kept apart from an unset one.
    if (qEnvironmentVariableIsSet(kVariable))
        m_before = qgetenv(kVariable);
    qputenv(kVariable, QByteArrayLiteral("1"));
}

GtkBridgeBlock::~GtkBridgeBlock() {
    restore();
}

void GtkBridgeBlock::restore() {
    if (m_restored)
        return;
    m_restored = true;
    if (m_before)
        qputenv(kVariable, *m_before);
    else
        qunsetenv(kVariable);
}
