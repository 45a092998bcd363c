/*
 * Translates between validator flag lists and a ComparisonRule, in both directions. ToRule walks
 * the flags once, gathering tolerances and the blank-sensitivity wish, and picks the comparison
 * kind only after the loop, so flag order does not decide it. FromRule writes flags that ToRule
 * reads back.
 */
#include "judge/ValidatorFlags.h"

#include <cmath>
#include <optional>

namespace ValidatorFlags {

namespace {

// A flag at the end of the list has no value: QStringList::value then gives an empty string, which
// fails to parse like any other bad number. Negative, infinite and NaN values are refused too.
std::optional<double> value(const QStringList& flags, qsizetype i) {
    bool ok = false;
    const double v = flags.value(i + 1).toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 ? std::optional<double>(v) : std::nullopt;
}

// Ten significant digits, where Qt's default of six would round a finer tolerance.
QString number(double v) {
    return QString::number(v, 'g', 10);
}

} // namespace

ComparisonRule ToRule(const QStringList& flags, QStringList* lost) {
    ComparisonRule rule;
    rule.ignoreCase = true;
    bool spaces = false;
    // Kept optional so that an explicit tolerance of 0 still selects Numbers.
    std::optional<double> absolute, relative;
    for (qsizetype i = 0; i < flags.size(); ++i) {
        const QString& flag = flags[i];
        if (flag == QLatin1String("case_sensitive")) {
            rule.ignoreCase = false;
        } else if (flag == QLatin1String("space_change_sensitive")) {
            spaces = true;
        } else if (flag == QLatin1String("float_tolerance") ||
                   flag == QLatin1String("float_absolute_tolerance") ||
                   flag == QLatin1String("float_relative_tolerance")) {
            const std::optional<double> v = value(flags, i);
            if (!v) {
                if (lost)
                    *lost << flag + QLatin1Char(' ') + flags.value(i + 1);
                // A word that is no flag was meant as the value.
                if (i + 1 < flags.size() && !flags[i + 1].contains(QLatin1Char('_')))
                    ++i;
                continue;
            }
            // Steps over the value, or the next turn would report it as an unknown flag.
            ++i;
            if (flag != QLatin1String("float_relative_tolerance"))
                absolute = *v;
            if (flag != QLatin1String("float_absolute_tolerance"))
                relative = *v;
        } else if (lost) {
            *lost << flag;
        }
    }
    if (absolute || relative) {
        rule.kind = Comparison::Numbers;
        rule.tolerance = std::min(1.0, absolute.value_or(0));
        rule.relative = std::min(1.0, relative.value_or(0));
        // Equal tolerances fold into -1, which FromRule writes as a single float_tolerance:
        // "float_tolerance 0.001" sets both to 0.001, so relative becomes -1. Values of 5 and 2
        // are both capped to 1 and fold too.
        if (rule.relative == rule.tolerance)
            rule.relative = -1;
        if (lost && (absolute.value_or(0) > 1 || relative.value_or(0) > 1))
            *lost << QStringLiteral("tolerance > 1");
        if (spaces && lost)
            *lost << QStringLiteral("space_change_sensitive");
    } else if (spaces) {
        rule.kind = Comparison::Exact;
    }
    return rule;
}

bool FromRule(const ComparisonRule& rule, QStringList* flags) {
    flags->clear();
    if (!rule.ignoreCase)
        *flags << QStringLiteral("case_sensitive");
    switch (rule.kind) {
    case Comparison::Words:
        return true;
    case Comparison::Exact:
        *flags << QStringLiteral("space_change_sensitive");
        return true;
    case Comparison::Numbers:
        if (rule.relative < 0 || rule.relative == rule.tolerance) {
            *flags << QStringLiteral("float_tolerance") << number(rule.tolerance);
        } else {
            *flags << QStringLiteral("float_absolute_tolerance") << number(rule.tolerance)
                   << QStringLiteral("float_relative_tolerance") << number(rule.relative);
        }
        return true;
    case Comparison::Lines:
        *flags << QStringLiteral("space_change_sensitive");
        return false;
    case Comparison::YesNo:
        // Drops the flag added above, so YesNo leaves the list empty.
        flags->removeAll(QStringLiteral("case_sensitive"));
        return false;
    }
    return false;
}

} // namespace ValidatorFlags
