#pragma once

#include <QDialog>
#include <QStringList>

class JavaEditor;
class QLineEdit;
class QListWidget;
class QPushButton;
class QsciScintilla;

// Browses the sample projects: a filter over the titles, a read-only highlighted preview of
// the chosen sample, and "use" to append it to the main editor. Created once at start-up; it
// keeps its filter and preview between openings.
class TemplateWindow : public QDialog {
    Q_OBJECT
public:
    TemplateWindow(JavaEditor& mainEditor, QWidget* parent = nullptr);

    // Shows the window maximised and modally.
    void openMaximised();

    QLineEdit* filter() const { return m_filter; }
    QListWidget* titles() const { return m_titles; }
    QsciScintilla* preview() const { return m_preview; }
    QPushButton* useButton() const { return m_use; }
    QPushButton* copyButton() const { return m_copy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTitles(const QStringList& titles);
    void applyFilter();
    void showChosenSample();
    void useSample();
    void setUpPreview();

    JavaEditor& m_mainEditor;
    QLineEdit* m_filter;
    QListWidget* m_titles;
    QsciScintilla* m_preview;
    QPushButton* m_use;
    QPushButton* m_copy;
    bool m_refilling = false;
};
