#include "templates/TemplateWindow.h"

#include "editor/JavaEditor.h"
#include "editor/JavaLexer.h"
#include "templates/Snippets.h"
#include "templates/TemplateCatalogue.h"
#include "templates/TemplateTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace {
constexpr int kPreviewFontPixels = 16;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 650;
} // namespace

TemplateWindow::TemplateWindow(JavaEditor& mainEditor, QWidget* parent)
    : QDialog(parent), m_mainEditor(mainEditor), m_filter(new QLineEdit), m_titles(new QListWidget),
      m_preview(new QsciScintilla), m_use(new QPushButton(QString::fromUtf8(TemplateTexts::kUse))),
      m_copy(new QPushButton(QString::fromUtf8(TemplateTexts::kCopy))) {
    setObjectName("templateWindow");
    setWindowTitle(QString::fromUtf8(TemplateTexts::kCaption));
    resize(kWindowWidth, kWindowHeight);

    auto* filterLabel = new QLabel(QString::fromUtf8(TemplateTexts::kFilter));
    QFont bold = filterLabel->font();
    bold.setBold(true);
    filterLabel->setFont(bold);
    auto* bar = new QHBoxLayout;
    bar->addWidget(filterLabel);
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_use);
    bar->addWidget(m_copy);

    m_titles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_filter->setAccessibleName(QString::fromUtf8(TemplateTexts::kFilterName));
    m_titles->setAccessibleName(QString::fromUtf8(TemplateTexts::kTitlesName));
    m_preview->setAccessibleName(QString::fromUtf8(TemplateTexts::kPreviewName));
    setUpPreview();
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_titles);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    showTitles(TemplateCatalogue::filteredTitles(QString()));
    // Wide enough for the longest title, so that the kind in parentheses can be read.
    const int listWidth = m_titles->sizeHintForColumn(0) + 2 * m_titles->frameWidth() +
                          m_titles->verticalScrollBar()->sizeHint().width();
    splitter->setSizes({listWidth, kWindowWidth - listWidth});

    connect(m_filter, &QLineEdit::textChanged, this, &TemplateWindow::applyFilter);
    // A click anywhere on the list previews what it leaves selected (nothing, on the blank
    // below the titles); moving through the list with the keys previews as well.
    m_titles->viewport()->installEventFilter(this);
    connect(m_titles, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_refilling)
            showChosenSample();
    });
    connect(m_use, &QPushButton::clicked, this, &TemplateWindow::useSample);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (m_preview->hasSelectedText())
            m_preview->copy();
    });
    // Enter in the filter box must not press a button and close the window.
    m_use->setAutoDefault(false);
    m_copy->setAutoDefault(false);
}

void TemplateWindow::openMaximised() {
    // Filling the screen first also covers a desktop without a window manager, where the
    // maximised state alone changes nothing.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TemplateWindow::setUpPreview() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QScintilla sizes fonts in points; the preview's 16 pixels are converted for this screen.
    font.setPointSize(qMax(1, qRound(kPreviewFontPixels * 72.0 / logicalDpiY())));
    auto* lexer = new JavaLexer(m_preview);
    lexer->setDefaultFont(font);
    lexer->setFont(font, -1);
    m_preview->setUtf8(true);
    m_preview->setLexer(lexer);
    m_preview->setReadOnly(true);
    m_preview->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    m_preview->setMarginType(0, QsciScintilla::NumberMargin);
    m_preview->setMarginsFont(font);
    m_preview->setMarginWidth(0, QStringLiteral("0999"));
    m_preview->setMarginWidth(1, 0);
    m_preview->setFolding(QsciScintilla::NoFoldStyle);
    // The horizontal scroll bar follows the longest line rather than a fixed 2000 pixels.
    m_preview->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    m_preview->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
}

void TemplateWindow::showTitles(const QStringList& titles) {
    m_refilling = true;
    m_titles->clear();
    m_titles->addItems(titles);
    m_refilling = false;
}

void TemplateWindow::applyFilter() {
    showTitles(TemplateCatalogue::filteredTitles(m_filter->text()));
}

void TemplateWindow::showChosenSample() {
    m_preview->clear();
    const QList<QListWidgetItem*> chosen = m_titles->selectedItems();
    if (chosen.isEmpty())
        return;
    if (const QStringList* lines = TemplateCatalogue::linesOf(chosen.first()->text()))
        m_preview->setText(lines->join('\n'));
}

void TemplateWindow::useSample() {
    // The preview's lines as it shows them; before any choice that is one empty line.
    const QStringList lines = m_preview->text().split('\n');
    const QByteArray tail = Snippets::appendedLines(m_mainEditor.bytes(), lines);
    m_mainEditor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, tail.size(), tail.constData());
    accept();
}

bool TemplateWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_titles->viewport() && event->type() == QEvent::MouseButtonRelease)
        showChosenSample();
    return QDialog::eventFilter(watched, event);
}
