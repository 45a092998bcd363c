/*
 * Draws a Java array of primitives as a grid of framed boxes, with indices in small print around
 * them. The array's value text decides everything: draws() parses it to tell whether a picture is
 * possible, and the constructor parses it again to choose between a single strip and a table. The
 * element rows must come in tree order, an inner array before its own elements, because position
 * in the list and depth alone place each box. The picture is built once and its labels are
 * children of the widget, so they are destroyed with it.
 */
#include "debug/ArrayPicture.h"

#include "debug/DebugTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace {

constexpr int kMostElements = 100;

// "int[5]" -> {"int", 5, 0}; "int[3][4]" -> {"int", 3, 2 dimensions}.
struct ArrayType {
    QString element;
    // Stays -1 when the text is not such an array, which draws() then rejects.
    int length = -1;
    int dimensions = 0;
};

ArrayType typeOf(const QString& value) {
    static const QRegularExpression form(
        QStringLiteral("^(int|long|short|byte|double|float|char|boolean)\\[(\\d+)\\]((\\[\\])*)$"));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return {};
    // Each trailing "[]" is two characters and one more dimension: "int[3][]" captures "[]", so 1
    // + 2 / 2 = 2.
    return {m.captured(1), m.captured(2).toInt(), 1 + int(m.captured(3).size()) / 2};
}

// The element as its box shows it: the char without its code, the number as it is.
QString boxText(const QString& value) {
    static const QRegularExpression character(QStringLiteral("^('.*') \\(\\d+\\)$"));
    const QRegularExpressionMatch m = character.match(value);
    return m.hasMatch() ? m.captured(1) : value;
}

QLabel* box(const StepperRow& element, QWidget* parent) {
    auto* label = new QLabel(boxText(element.value), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(28);
    label->setFrameShape(QFrame::Box);
    label->setAccessibleName(RowText(element));
    label->setToolTip(RowText(element));
    label->setObjectName(element.changed ? "debug.array_box_changed" : "debug.array_box");
    label->setStyleSheet(element.changed
                             ? QStringLiteral("background: rgb(255, 220, 90); font-weight: bold;")
                             : QStringLiteral("background: white;"));
    label->setAutoFillBackground(true);
    return label;
}

QLabel* small(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

} // namespace

bool ArrayPicture::draws(const StepperRow& row) {
    const ArrayType type = typeOf(row.value);
    // Also turns down empty arrays and lengths too big for int, which toInt() reads as 0. For a
    // table the limit applies to the outer length.
    return type.length > 0 && type.length <= kMostElements && type.dimensions <= 2;
}

ArrayPicture::ArrayPicture(const StepperRow& array, const QList<StepperRow>& elements,
                           const QList<StepperRow>& indexVariables, QWidget* parent)
    : QWidget(parent) {
    setObjectName("debug.array_picture");
    setAccessibleName(RowText(array));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(1);
    const ArrayType type = typeOf(array.value);
    if (type.dimensions == 1) {
        int column = 0;
        for (const StepperRow& e : elements) {
            if (e.depth != array.depth + 1 || e.more > 0)
                continue;
            grid->addWidget(small(QString::number(column), this), 0, column);
            grid->addWidget(box(e, this), 1, column);
            QStringList names;
            // Values are compared as text, so with i and j both "2" the box at index 2 gets "i, j"
            // beneath it.
            for (const StepperRow& v : indexVariables)
                if (v.value == QString::number(column))
                    names << v.name;
            if (!names.isEmpty()) {
                QLabel* under = small(names.join(QStringLiteral(", ")), this);
                under->setObjectName("debug.array_index");
                under->setStyleSheet(QStringLiteral("color: rgb(20, 60, 170); font-weight: bold;"));
                grid->addWidget(under, 2, column);
            }
            ++column;
        }
        // The empty column after the last box takes the spare width, keeping the boxes together at
        // the left.
        grid->setColumnStretch(column, 1);
        return;
    }
    // A table: the inner arrays as its rows, their indices down the left and across the top.
    int line = 0;
    int widest = 0;
    for (const StepperRow& e : elements) {
        if (e.depth == array.depth + 1) {
            ++line;
            grid->addWidget(small(QString::number(line - 1), this), line, 0);
        } else if (e.depth == array.depth + 2 && line > 0 && e.more == 0) {
            int column = 1;
            // The first free cell is the element's place: with columns 1 and 2 filled, the next
            // box goes to 3, under index 2.
            while (grid->itemAtPosition(line, column))
                ++column;
            // A top index is added only when a row outgrows all earlier ones, so rows of unequal
            // length share one heading.
            if (column - 1 >= widest)
                grid->addWidget(small(QString::number(column - 1), this), 0, column);
            widest = qMax(widest, column);
            grid->addWidget(box(e, this), line, column);
        }
    }
    grid->setColumnStretch(widest + 1, 1);
}
