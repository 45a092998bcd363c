#pragma once

#include <QStringList>
#include <QWidget>

class JavaEditor;
class QDialog;
class QLabel;
class QSpinBox;
class QTableWidget;
class SimilarWorks;

// "Похожие работы": the pairs of the class's works over a threshold the teacher sets (70 %
// at first), the most similar first; a double click shows both works side by side, each
// matching stretch in the same colour on both sides. It says the works are alike and shows
// why; it never says who copied.
class SimilarWorksTab : public QWidget {
    Q_OBJECT
public:
    explicit SimilarWorksTab(QWidget* parent = nullptr);

    // The comparing of a class has begun; names: its pupils in its order.
    void begin(const SimilarWorks* similar, const QStringList& names);
    // The pairs are known (or the comparing failed): the table is filled.
    void refresh();

    int threshold() const;
    QSpinBox* thresholdBox() const { return m_threshold; }
    QTableWidget* table() const { return m_table; }
    QLabel* status() const { return m_status; }
    // The side-by-side window of a row's pair.
    QDialog* showPair(int row);

private:
    const SimilarWorks* m_similar = nullptr;
    QStringList m_names;
    QLabel* m_status;
    QSpinBox* m_threshold;
    QTableWidget* m_table;
};

// The colours the matching stretches take in turn, light enough to read the code through.
inline constexpr int kStretchColours = 6;
// Marks the stretches' ranges of one side with the stretch colours, the n-th stretch in the
// n-th colour, so that both sides of one stretch have the same.
void MarkStretches(JavaEditor& editor, const QList<QPair<int, int>>& ranges);
