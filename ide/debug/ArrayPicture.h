#pragma once

#include "debug/StepperProtocol.h"

#include <QWidget>

// An opened array of numbers, characters or booleans drawn as a pupil draws it in a sorting
// lesson: a row of boxes with their indices above, the elements changed at the last step
// highlighted, and under each box the names of the int variables that hold its index ("i",
// "j", "left"); a two-dimensional array as a table. Each box names itself to a screen reader
// as its row does: "a[3] = 7".
class ArrayPicture : public QWidget {
    Q_OBJECT
public:
    // The array's row, its elements' rows (for a two-dimensional array the inner arrays' rows,
    // each followed by its elements), and the variables that may index it.
    ArrayPicture(const StepperRow& array, const QList<StepperRow>& elements,
                 const QList<StepperRow>& indexVariables, QWidget* parent = nullptr);

    // Whether a row is an array drawn so: numbers, characters or booleans, at most 100
    // elements (and 100 per inner array), one or two dimensions.
    static bool draws(const StepperRow& row);
};
