#pragma once

#include "judge/AnswerComparison.h"

#include <QString>
#include <QStringList>

// The default output validator of problem packages and its flags, as one of our comparisons:
//   no flag                      -> Words, letters of either case alike
//   case_sensitive               -> letters compared as they are
//   space_change_sensitive       -> Exact (each blank and line end counts)
//   float_tolerance E            -> Numbers, E absolute or relative
//   float_absolute_tolerance E   -> Numbers, E absolute (relative 0 unless also given)
//   float_relative_tolerance E   -> Numbers, E relative (absolute 0 unless also given)
// Numbers keep their blanks free: space_change_sensitive beside a tolerance is not kept.
namespace ValidatorFlags {

// The comparison the flags ask for; what of them it cannot keep is added to *lost, one flag
// (with its value) per entry.
ComparisonRule ToRule(const QStringList& flags, QStringList* lost = nullptr);

// The flags of the default validator that judge as rule does; false when no set of them can
// (YesNo, Lines), and then the nearest flags are given.
bool FromRule(const ComparisonRule& rule, QStringList* flags);

} // namespace ValidatorFlags
