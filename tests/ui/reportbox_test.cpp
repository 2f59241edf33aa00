// What the report box promises the run: an append repaints only what it can have changed, the
// scroll bar repaints only when it looks different, and the text comes back as written. The
// window tests see only the final texts; these fail where a Qt update changes what the box
// relies on.
#include "tests/ui/uitest.h"
#include "ui/reportbox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>
#include <string>

namespace {

// Everything a widget paints, from when it is watched.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

std::string Lines(int count)
{
    std::string text = "Dreiecke";
    for (int i = 1; i < count; ++i) {
        text += "\r\n" + std::to_string(i);
    }
    return text;
}

} // namespace

class ReportBoxTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { PrepareTestApplication(); }

private Q_SLOTS:
    void initTestCase() { SetUpApplication(); }

    void init()
    {
        m_box = std::make_unique<ReportBox>();
        // A blinking cursor would repaint its line at moments of its own.
        m_box->setFocusPolicy(Qt::NoFocus);
        m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_box->resize(250, 240);
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    }

    void cleanup() { m_box.reset(); }

    // State: three lines, all in view. Action: append. Expected: the lines above the one the
    // piece extends are not repainted; that line is.
    void appendRepaintsFromTheChangedLineDown_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::newRow("extends_the_last_line") << QStringLiteral("  aab");
        QTest::newRow("adds_lines") << QStringLiteral("\r\nUmfang 12\r\n 2  4  6");
    }
    void appendRepaintsFromTheChangedLineDown()
    {
        QFETCH(QString, piece);
        SetBoxText(*m_box, Lines(3));
        QCoreApplication::processEvents();
        const QTextBlock last = m_box->document()->lastBlock();
        const QRect changed = m_box->cursorRect(QTextCursor(last));
        const QRect above = m_box->cursorRect(QTextCursor(last.previous()));
        PaintLog log(*m_box->viewport());

        AppendToBox(*m_box, piece.toStdString());
        QCoreApplication::processEvents();

        QVERIFY(log.painted.intersects(changed));
        // The cursor's rectangle reaches a pixel into the next line.
        QVERIFY(!log.painted.intersects(QRect(0, 0, m_box->viewport()->width(), above.bottom())));
    }

    void appendBelowTheShownLinesRepaintsNothing()
    {
        SetBoxText(*m_box, Lines(200));
        QCoreApplication::processEvents();
        PaintLog log(*m_box->viewport());

        AppendToBox(*m_box, "\r\nUmfang 12");
        QCoreApplication::processEvents();

        QVERIFY(log.painted.isEmpty());
        QCOMPARE(m_box->verticalScrollBar()->value(), 0);
    }

    // A line more either changes the thumb (a short text) or leaves it at its smallest (a long
    // one); only the first may repaint the bar.
    void scrollBarRepaintsOnlyWhenItLooksDifferent_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("repainted");
        QTest::newRow("thumb_shrinks") << 16 << true;
        QTest::newRow("thumb_at_its_smallest") << 5000 << false;
    }
    void scrollBarRepaintsOnlyWhenItLooksDifferent()
    {
        QFETCH(int, lines);
        QFETCH(bool, repainted);
        SetBoxText(*m_box, Lines(lines));
        QCoreApplication::processEvents();
        QScrollBar& bar = *m_box->verticalScrollBar();
        const QRect thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
        PaintLog log(bar);

        AppendToBox(*m_box, "\r\nUmfang 12");
        QCoreApplication::processEvents();

        QCOMPARE(ScrollBarPart(bar, QStyle::SC_ScrollBarSlider) != thumb, repainted);
        QCOMPARE(!log.painted.isEmpty(), repainted);
    }

    void textReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QString>("read");
        QTest::newRow("report_lines") << QStringLiteral("Dreiecke\r\n") << QStringLiteral("Umfang 3\r\n  1  1  1  aaa")
                                      << QStringLiteral("Dreiecke\r\nUmfang 3\r\n  1  1  1  aaa");
        QTest::newRow("no_break_spaces") << QStringLiteral("a\u00a0b") << QStringLiteral("\u00a0\r\n\u00a0")
                                         << QStringLiteral("a\u00a0b\u00a0\r\n\u00a0");
        QTest::newRow("umlauts_and_symbols")
            << QStringLiteral("Grüße ß") << QStringLiteral(" € \U0001F600") << QStringLiteral("Grüße ß € \U0001F600");
        QTest::newRow("lone_cr_breaks_the_line")
            << QStringLiteral("1\r2") << QStringLiteral("\r") << QStringLiteral("1\r\n2\r\n");
        QTest::newRow("line_separator_reads_as_a_break")
            << QStringLiteral("1\u20282") << QString() << QStringLiteral("1\r\n2");
    }
    void textReadBackAsWritten()
    {
        QFETCH(QString, written);
        QFETCH(QString, appended);
        QFETCH(QString, read);
        SetBoxText(*m_box, written.toStdString());
        AppendToBox(*m_box, appended.toStdString());
        QCOMPARE(QString::fromStdString(FromBox(*m_box)), read);
    }

private:
    std::unique_ptr<ReportBox> m_box;
};

QTEST_MAIN(ReportBoxTest)
#include "reportbox_test.moc"
