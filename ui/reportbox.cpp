#include "ui/reportbox.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace {

class ReportLayout : public QPlainTextDocumentLayout {
public:
    ReportLayout(QTextDocument* document, const ReportBox& box) : QPlainTextDocumentLayout(document), m_box(box) {}

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        const QSizeF sizeBefore = documentSize();
        {
            // The base lays the change out and asks for a repaint of everything; that request
            // is replaced by a narrower one below.
            const QSignalBlocker quiet(this);
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        }
        // The document counts the new blocks' lines before the layout hears of them, so the
        // size alone does not tell whether the scroll bar must follow.
        const int blocks = document()->blockCount();
        if (blocks != m_blocks || documentSize() != sizeBefore) {
            Q_EMIT documentSizeChanged(documentSize());
        }
        m_blocks = blocks;

        // Lines above the change keep their place as long as the change starts at or below
        // the first line shown; everything from the changed block down may have moved.
        const QTextBlock changed = document()->findBlock(from);
        const QTextBlock top = m_box.FirstShownBlock();
        const QRectF geometry = changed.isValid() && top.isValid() && changed.blockNumber() >= top.blockNumber()
                                    ? m_box.BlockGeometry(changed)
                                    : QRectF();
        if (geometry.isValid()) {
            Q_EMIT update(QRectF(0., geometry.top(), 1e9, 1e9));
        } else {
            requestUpdate();
        }
    }

private:
    const ReportBox& m_box;
    int m_blocks = 1;
};

// Every line a run adds changes the bar's range. Once the thumb is down to its smallest size
// the bar looks the same before and after, and repainting it costs more than the lines.
class ReportScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderRangeChange && m_painted && *m_painted == Current()) {
            return;
        }
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override
    {
        m_painted = Current();
        QScrollBar::paintEvent(event);
    }

private:
    struct Look {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool enabled = false;
        bool operator==(const Look&) const = default;
    };

    Look Current() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum(), isEnabled()};
    }

    std::optional<Look> m_painted;
};

} // namespace

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent)
{
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new ReportLayout(doc, *this));
    setDocument(doc);
    setVerticalScrollBar(new ReportScrollBar(Qt::Vertical, this));
}

QString ToBoxText(std::string_view text)
{
    QString box = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    box.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A lone CR breaks the line as well: the box has no other way to keep it.
    box.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return box;
}

std::string FromBox(const QPlainTextEdit& box)
{
    // The raw text rather than toPlainText(), which turns no-break spaces into blanks.
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    // Shift+Enter puts a line separator inside a paragraph; to the user it is a line break.
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text.toStdString();
}

void AppendToBox(QPlainTextEdit& box, std::string_view piece)
{
    // Extends the text in place: a rewrite of the whole box for every piece grows with the
    // square of the text's length. Like a rewrite, it is nothing the user can undo; keeping
    // undo steps for thousands of lines would only cost time.
    QTextDocument* doc = box.document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(ToBoxText(piece));
    doc->setUndoRedoEnabled(undo);
}

void SetBoxText(QPlainTextEdit& box, std::string_view text)
{
    // A run starts by writing the texts a fresh window already shows; when the box holds
    // exactly that, from its top, with the cursor at the start, writing it changes nothing
    // the user could see, and repainting it would only cost time.
    const QString boxText = ToBoxText(text);
    const QTextCursor cursor = box.textCursor();
    if (box.document()->blockCount() == boxText.count(QLatin1Char('\n')) + 1 && cursor.position() == 0 &&
        !cursor.hasSelection() && box.verticalScrollBar()->value() == 0 && FromBox(box) == text) {
        return;
    }
    box.setPlainText(boxText);
}
