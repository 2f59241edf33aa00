// The multi-line boxes of the reports, and their texts read and written as the run sees them.
//
// What for: bench/window_bench's ratio of the largest Start run in the window to writing its
// final texts once (goal 1.5; 1.24 with this box). Qt's own box repaints all of itself for
// every piece a run appends, and its scroll bar for every line, 2.2 times the texts' cost;
// holding the boxes' updates between two yields (setUpdatesEnabled) still costs that much,
// since each yield then repaints the whole box. So this box repaints from the first changed
// line down, nothing when that line is out of view, and its scroll bar only when it looks
// different.
//
// What it relies on in Qt (5.15 and 6 alike; tests/ui/reportbox_test.cpp holds it to it):
// QPlainTextDocumentLayout::documentChanged lays out the change and then asks, by its update
// signal, for a repaint of everything; the document already counts the new blocks when the
// layout hears of the change, so the layout's size alone does not tell whether it grew; and
// QScrollBar repaints on every change of its range.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>

#include <string>
#include <string_view>

class ReportBox : public QPlainTextEdit {
public:
    explicit ReportBox(QWidget* parent = nullptr);

    // The block's rectangle in the coordinates the box's repaint requests use.
    QRectF BlockGeometry(const QTextBlock& block) const { return blockBoundingGeometry(block); }
    QTextBlock FirstShownBlock() const { return firstVisibleBlock(); }
};

// A box stores paragraphs; the report texts break lines with CR LF. These turn one into the
// other so that what was written is read back exactly.
QString ToBoxText(std::string_view text);
std::string FromBox(const QPlainTextEdit& box);
void AppendToBox(QPlainTextEdit& box, std::string_view piece);
// Replaces the box's text, showing it from its top, as setPlainText does.
void SetBoxText(QPlainTextEdit& box, std::string_view text);
