#pragma once

#include "check/CheckProtocol.h"

#include <QLabel>

// The tip under the line of a call: one variant of the method with the parameter the caret is
// in shown in bold, and which of how many variants it is; Up and Down switch the variant.
class ParameterHint : public QLabel {
    Q_OBJECT
public:
    explicit ParameterHint(QWidget* parent = nullptr);

    void setVariants(const QList<MemberEntry>& variants);
    const QList<MemberEntry>& variants() const { return m_variants; }
    void setArgument(int argument);
    void switchVariant(int step);
    int variant() const { return m_variant; }

private:
    void render();

    QList<MemberEntry> m_variants;
    int m_variant = 0;
    int m_argument = 0;
};
