/*
 * Shows one variant of a call as rich text and redraws it whenever the variants, the argument or
 * the choice changes. setVariants picks the first variant by the argument already set, so
 * setArgument belongs before it; a later setArgument moves the bold but keeps the variant.
 */
#include "editing/ParameterHint.h"

#include "editing/MemberCompletionRules.h"

ParameterHint::ParameterHint(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName("parameterHint");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::RichText);
    setFrameShape(QFrame::Box);
    setMargin(3);
    setAutoFillBackground(true);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
}

void ParameterHint::setVariants(const QList<MemberEntry>& variants) {
    m_variants = variants;
    // The variant that takes at least as many arguments as already typed comes first.
    m_variant = 0;
    // With m_argument 1, variants of one and two parameters give the second, since 2 > 1. When
    // none is long enough the first stays.
    for (int i = 0; i < variants.size(); ++i)
        if (MemberCompletionRules::Parameters(variants[i]).size() > m_argument) {
            m_variant = i;
            break;
        }
    render();
}

void ParameterHint::setArgument(int argument) {
    m_argument = argument;
    render();
}

void ParameterHint::switchVariant(int step) {
    if (m_variants.isEmpty())
        return;
    // Adding the size keeps a step of -1 from going below zero: from 0 of 3 it gives 2.
    m_variant = (m_variant + step + int(m_variants.size())) % int(m_variants.size());
    render();
}

void ParameterHint::render() {
    if (m_variants.isEmpty()) {
        clear();
        return;
    }
    QString html = MemberCompletionRules::HintHtml(m_variants[m_variant], m_argument);
    if (m_variants.size() > 1)
        html = QStringLiteral("%1/%2 &nbsp;").arg(m_variant + 1).arg(m_variants.size()) + html;
    setText(html);
    adjustSize();
}
