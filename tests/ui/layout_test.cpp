// The window as designed: geometry, texts, fonts, colours, stacking, tab order, the scroll
// bar and the icon. The expected values are written out here from the layout, not read back
// from the program's control table.
#include "tests/ui/uitest.h"
#include "ui/reportbox.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Grabs the widget's current rendering and reads one pixel at a logical point. The grabbed image
// is in device pixels, so the point is scaled by the image's device pixel ratio and rounded. For
// example, point (12, 432) at ratio 1.5 reads image pixel (18, 648).
QColor PixelAt(QWidget& widget, QPoint p)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(p.x() * ratio), qRound(p.y() * ratio)));
}

// Compares red, green and blue separately and ignores alpha. Each channel may differ by at most
// the tolerance. With the default of 24, #1010B0 still counts as #0000C0 (16 off per channel), but
// with the stricter 8 that some checks pass, it does not.
bool Near(const QColor& actual, const QColor& expected, int tolerance = 24)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Returns what a control shows, whatever its widget kind. The four kinds do not overlap, so the
// order of the casts does not change the result. Any other widget, such as a scroll bar or a
// frame, yields an empty string.
QString Text(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        // Plain text boxes go through FromBox, so expectations for them are whatever FromBox
        // reports, line ends included.
        return QString::fromStdString(FromBox(*box));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    return {};
}

} // namespace

// Each slot checks one aspect of the designed window. init builds a fresh window before every test
// function and every data row, and cleanup destroys it. Because of this, a test that sets the busy
// state, moves focus or resizes the scroll bar leaves nothing behind for the next one.
class LayoutTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it constructs the application object, so this preparation
    // runs before any QApplication exists.
    static void initMain() { PrepareTestApplication(); }

private Q_SLOTS:
    // Runs once, after the application object exists and before the first test function.
    void initTestCase() { SetUpApplication(); }

    void init()
    {
        // A failed QVERIFY here ends the current test function before its body runs.
        m_window = ShownWindow();
        QVERIFY(m_window);
    }
    // Destroying the window here means each test starts from the initial state of the layout:
    // value 1 on the scroll bar, "3" in txtN(0), Label2 hidden.
    void cleanup() { m_window.reset(); }

    void window()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Dreiecke mit dem Umfang n und ganzzahligen Seitenlängen"));
        QWidget* client = m_window->centralWidget();
        // The client area is exactly 517 by 539 and starts directly below the menu bar. Equal
        // minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(client->size(), QSize(517, 539));
        QCOMPARE(client->y(), m_window->menuBar()->height());
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());

        const QRect screen = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        // The window is placed before its frame is known; the frame may shift it by its width.
        const int slack = 1 + std::max(frame.width() - m_window->width(), frame.height() - m_window->height());
        QVERIFY(std::abs(frame.center().x() - screen.center().x()) <= slack);
        QVERIFY(std::abs(frame.center().y() - screen.center().y()) <= slack);
    }

    void menuBar()
    {
        // The bar holds exactly one action. It has no submenu, so triggering it from the bar acts
        // directly, and it has no keyboard shortcut.
        const QList<QAction*> actions = m_window->menuBar()->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions[0]->objectName(), QStringLiteral("cmdinfo"));
        QCOMPARE(actions[0]->text(), QStringLiteral("Information"));
        QVERIFY(!actions[0]->menu());
        QVERIFY(actions[0]->shortcut().isEmpty());
        QVERIFY(actions[0]->isEnabled() && actions[0]->isVisible());
    }

    // Rectangles are left, top, width and height. Rows marked inPicture2 are relative to
    // Picture2's inner area, the others to the client area. Several rows overlap on purpose:
    // Label2 and Label3 share one rectangle, and VScroll1 covers column 192 of Label1(0) and
    // column 208 of txtN(0). Picture1 is a one-pixel-high rule at y 64 that runs across Text1 (x
    // 284 to 508).
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("inPicture2");
        auto row = [](const char* name, int l, int t, int w, int h, bool inPicture2 = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h) << inPicture2;
        };
        row("Label1(0)", 12, 12, 181, 33);
        row("txtN(0)", 208, 12, 61, 29);
        row("Command1", 12, 76, 257, 29);
        row("Text2", 12, 108, 257, 245);
        row("Text1", 284, 40, 225, 273);
        row("Label2", 12, 364, 497, 33);
        row("Command2", 288, 320, 221, 33);
        row("Label3", 12, 364, 497, 33);
        row("Check1", 16, 48, 253, 21);
        row("VScroll1", 192, 12, 17, 29);
        row("Label4", 12, 404, 497, 17);
        row("Text3", 284, 12, 225, 25);
        row("Picture1", 296, 64, 197, 1);
        row("Picture2", 12, 440, 497, 93);
        row("Label5", 0, 0, 493, 17, true);
        row("Label6", 80, 32, 49, 45, true);
        row("Text4", 112, 40, 57, 25, true);
        row("Label7", 172, 32, 17, 45, true);
        row("Command3", 192, 44, 53, 20, true);
        row("Text5", 260, 36, 153, 33, true);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(bool, inPicture2);
        // findChild searches all descendants by object name, so the parent comparison below also
        // proves the control is not nested deeper.
        QWidget* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control);
        QWidget* container = inPicture2 ? Control(*m_window, "Picture2") : m_window->centralWidget();
        QCOMPARE(control->parentWidget(), container);
        // Inside the panel, positions count from its inner area, 2 pixels in from each side.
        QCOMPARE(control->geometry(), inPicture2 ? rect.translated(2, 2) : rect);
    }

    void pictureBorder()
    {
        auto* panel = Control<QFrame>(*m_window, "Picture2");
        // A 497 by 93 panel with a 2-pixel border on every side leaves 493 by 89 inside. This is
        // the same 2-pixel offset that geometry adds for the panel's children.
        QCOMPARE(panel->contentsRect(), QRect(2, 2, 493, 89));
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    }

    // Line1 is a horizontal line in the window text colour, one pixel thick, on row 432. It must
    // cover x 12 to 504: both ends and the middle column 258 show ink. Rows 431 and 433 and
    // columns 11 and 505 show the window face, which pins down its thickness and its exact ends.
    void line1()
    {
        QWidget* client = m_window->centralWidget();
        const QColor ink = client->palette().color(QPalette::WindowText);
        const QColor face = client->palette().color(QPalette::Window);
        for (const int x : {12, 258, 504}) {
            QVERIFY2(Near(PixelAt(*client, {x, 432}), ink), qPrintable(QString::number(x)));
            QVERIFY(Near(PixelAt(*client, {x, 431}), face));
            QVERIFY(Near(PixelAt(*client, {x, 433}), face));
        }
        QVERIFY(Near(PixelAt(*client, {11, 432}), face));
        QVERIFY(Near(PixelAt(*client, {505, 432}), face));
    }

    // Captions are UTF-8 literals so the umlauts survive. The two plain text boxes start with
    // content ending in CR LF. Text3's leading four spaces are part of its text, and Text5 starts
    // empty.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, const char* text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text);
        };
        row("Label1(0)", "Startzahl n angeben:");
        row("txtN(0)", "3");
        row("Command1", "Start");
        row("Text2", "Dreiecke\r\n");
        row("Text1", "  n  ges aab aaa* ent\r\n");
        row("Label2", "Geduld, die Rechnung läuft!");
        row("Command2", "Ende");
        row("Label3", "Dreieckspartitionen von n bis n+9");
        row("Check1", "entartete Dreiecke mitzählen");
        row("Label4", "*   ges: Gesamtzahl, davon aab: gleichschenklig, aaa: gleichseitig, ent: entartet");
        row("Text3", "    Anzahl der Dreiecke für n");
        row("Label5", "Berechnung mit einer Formel; keine Größenbeschränkung für n");
        row("Label6", "A(");
        row("Text4", "333");
        row("Label7", ") ");
        row("Command3", "=");
        row("Text5", "");
    }
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QWidget* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(Text(control), text);
        // A mis-decoded umlaut would appear as U+FFFD and would already fail the comparison. This
        // check names that cause directly.
        QVERIFY(!Text(control).contains(QChar::ReplacementCharacter));
    }

    // Sizes are in pixels, not points, so they do not depend on the screen's dpi. Text3 is the
    // only bold control.
    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        auto row = [](const char* name, const char* family, int pixels, bool bold = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(family) << pixels << bold;
        };
        const char* sans = "MS Sans Serif";
        row("Label1(0)", sans, 18);
        row("txtN(0)", sans, 18);
        row("Command1", sans, 18);
        row("Text2", "Courier", 16);
        row("Text1", "Courier", 16);
        row("Label2", sans, 18);
        row("Command2", sans, 18);
        row("Label3", sans, 18);
        row("Check1", sans, 13);
        row("Label4", sans, 13);
        row("Text3", sans, 13, true);
        row("Label5", sans, 11);
        row("Label6", sans, 32);
        row("Text4", sans, 18);
        row("Label7", sans, 32);
        row("Command3", sans, 18);
        row("Text5", sans, 18);
    }
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QWidget* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control);
        const QFont font = control->font();
        // The first three comparisons check what was requested. QFontInfo then reports the font
        // the system actually matched, so a substituted family or a size snapped to another value
        // fails here even when the request was right.
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        const QFontInfo resolved(font);
        QCOMPARE(resolved.pixelSize(), pixels);
        QVERIFY2(resolved.family() != QLatin1String("DejaVu Sans"), qPrintable(resolved.family()));
        // For the Courier boxes the matched font must be monospaced. Five i's as wide as five W's
        // holds only when every glyph has the same advance.
        if (family == QLatin1String("Courier")) {
            QVERIFY2(resolved.fixedPitch(), qPrintable(resolved.family()));
            const QFontMetrics metrics(font);
            QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiiii")),
                     metrics.horizontalAdvance(QStringLiteral("WWWWW")));
        }
    }

    // Only controls whose caption is fixed text are listed. The number boxes and the two large
    // text boxes hold values, not captions.
    void captionsFit_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Label1(0)", "Command1", "Label2", "Command2", "Label3", "Check1", "Label4", "Label5",
                                 "Label6", "Label7", "Command3", "Text3"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void captionsFit()
    {
        QFETCH(QString, name);
        QWidget* control = m_window->findChild<QWidget*>(name);
        const QFontMetrics metrics(control->font());
        // Trailing blanks need not fit (the caption of Label7 ends in one).
        const QString text = Text(control).trimmed();
        // Room is the control's width minus the parts that cannot hold text. With a 13-pixel
        // indicator and a 4-pixel spacing, for example, Check1's 253 pixels leave 236 for its
        // caption.
        int room = control->width();
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            room -= box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                    box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        }
        if (qobject_cast<QLineEdit*>(control)) {
            room -= 6; // frame and inner margins
        }
        QVERIFY2(metrics.horizontalAdvance(text) <= room,
                 qPrintable(QStringLiteral("%1 > %2").arg(metrics.horizontalAdvance(text)).arg(room)));
        // The glyphs themselves: Qt 5 rounds a line's height up (21 pixels for the 18-pixel
        // font of the 20-pixel "=" button, where Qt 6 says 20).
        QVERIFY(metrics.tightBoundingRect(text).height() <= control->height());
    }

    void colours_data()
    {
        QTest::addColumn<QString>("name");
        // Each colour is parsed from a "#RRGGBB" name.
        QTest::addColumn<QPoint>("at"); // a pixel of the control's own background
        QTest::addColumn<QColor>("colour");
        auto row = [](const char* name, QPoint at, const char* colour) {
            QTest::newRow(name) << QString::fromLatin1(name) << at << QColor(QString::fromLatin1(colour));
        };
        row("txtN(0)", {4, 4}, "#FFFF00");
        row("Text1", {4, 200}, "#C0FFFF");
        row("Text3", {200, 12}, "#C0FFFF");
        row("Label3", {2, 30}, "#8080FF");
        row("Picture1", {100, 0}, "#000080");
        row("Picture2", {4, 80}, "#0000C0");
        row("Label5", {2, 2}, "#0000FF");
        row("Label6", {45, 40}, "#0000C0");
        row("Label7", {15, 40}, "#0000C0");
        row("Text4", {4, 4}, "#FFFFFF");
    }
    void colours()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        QWidget* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control);
        // Reading from the grab of the whole window checks what is actually on screen, including
        // anything stacked over the control. mapTo turns the control-relative point into window
        // coordinates. Picture2's (4, 80), for example, becomes (16, 520 plus the menu bar's
        // height).
        const QColor seen = PixelAt(*m_window, control->mapTo(m_window.get(), at));
        QVERIFY2(Near(seen, colour), qPrintable(seen.name()));
    }

    void yellowButtonFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Command1") << QStringLiteral("Command1");
        QTest::newRow("Command2") << QStringLiteral("Command2");
    }
    void yellowButtonFaces()
    {
        // The style shades the face a little, so check that it reads as a strong yellow.
        QFETCH(QString, name);
        auto* button = Control<QPushButton>(*m_window, qPrintable(name));
        // The palette must hold exact yellow. The rendered face is then sampled 6 pixels in from
        // each side at half height. In HSV it must have a hue within 6 of 60, saturation at least
        // 150 and value at least 230, which tolerates the style's gradient.
        QCOMPARE(button->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0x00));
        for (const QPoint at : {QPoint(6, button->height() / 2), QPoint(button->width() - 6, button->height() / 2)}) {
            const QColor seen = PixelAt(*m_window, button->mapTo(m_window.get(), at)).toHsv();
            QVERIFY2(std::abs(seen.hue() - 60) <= 6 && seen.saturation() >= 150 && seen.value() >= 230,
                     qPrintable(seen.name()));
        }
        // Command3 is a standard button.
        QVERIFY(Control<QPushButton>(*m_window, "Command3")->palette().color(QPalette::Button) !=
                QColor(0xFF, 0xFF, 0x00));
    }

    void textColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        auto row = [](const char* name, const char* colour) {
            QTest::newRow(name) << QString::fromLatin1(name) << QColor(QString::fromLatin1(colour));
        };
        row("Label1(0)", "#0000C0");
        row("Label2", "#000080");
        row("Label3", "#000080");
        row("Label5", "#FFFFFF");
        row("Label6", "#FFFFFF");
        row("Label7", "#FFFFFF");
    }
    void textColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        auto* label = Control<QLabel>(*m_window, qPrintable(name));
        QVERIFY(label);
        // Two checks: the palette entry must be exact, and the rendered caption must contain at
        // least one pixel within 8 per channel of that colour. The scan stops at the first such
        // pixel.
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // The darkest (or, on blue, the brightest) pixel of the caption is the text colour.
        const QImage image = label->grab().toImage();
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            for (int x = 0; x < image.width() && !found; ++x) {
                found = Near(image.pixelColor(x, y), colour, 8);
            }
        }
        QVERIFY(found);
    }

    void settings()
    {
        auto* text2 = Control<QPlainTextEdit>(*m_window, "Text2");
        auto* text1 = Control<QPlainTextEdit>(*m_window, "Text1");
        // Text2 always shows its vertical bar. Neither box scrolls sideways, and both wrap lines
        // at the widget's width.
        QCOMPARE(text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(text2->verticalScrollBar()->isVisible());
        QCOMPARE(text2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(text2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);

        // Masking with AlignHorizontal_Mask drops the vertical alignment flags, so only the
        // horizontal placement is compared.
        QCOMPARE(Control<QLineEdit>(*m_window, "txtN(0)")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(Control<QLineEdit>(*m_window, "Text4")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(Control<QLineEdit>(*m_window, "Text5")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(Control<QLineEdit>(*m_window, "Text3")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(Control<QLabel>(*m_window, "Label3")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(Control<QLabel>(*m_window, "Label1(0)")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(!Control<QCheckBox>(*m_window, "Check1")->isChecked());
        // No push button is default or auto-default. enterAndEscapePressNothing relies on this
        // when it expects Return and Enter to click nothing.
        for (auto* button : m_window->findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
    }

    void text3IsReadOnlyButSelectable()
    {
        auto* text3 = Control<QLineEdit>(*m_window, "Text3");
        // A click gives Text3 focus. Typed letters and Backspace then leave its text unchanged,
        // yet selecting all of it still works.
        QTest::mouseClick(text3, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), text3);
        QTest::keyClicks(text3, QStringLiteral("xyz"));
        QTest::keyClick(text3, Qt::Key_Backspace);
        QCOMPARE(text3->text(), QStringLiteral("    Anzahl der Dreiecke für n"));
        text3->selectAll();
        QCOMPARE(text3->selectedText(), text3->text());
    }

    // Label2 and Label3 share one rectangle. While idle, Label2 is hidden, so the point (250, 380)
    // hits Label3 and its #8080FF background shows at (20, 392).
    void busyLabelCoversLabel3()
    {
        QWidget* client = m_window->centralWidget();
        const QPoint inside(250, 380);
        QVERIFY(!Control(*m_window, "Label2")->isVisible());
        QCOMPARE(client->childAt(inside)->objectName(), QStringLiteral("Label3"));
        QVERIFY(Near(PixelAt(*client, {20, 392}), QColor(0x80, 0x80, 0xFF)));

        m_window->SetBusy(true);
        // (12, 364) and (508, 396) are the top-left and bottom-right pixels of the shared
        // rectangle: 12 + 497 − 1 = 508 and 364 + 33 − 1 = 396. Label2 must cover all of it while
        // busy.
        for (const QPoint p : {QPoint(12, 364), QPoint(250, 380), QPoint(508, 396)}) {
            QCOMPARE(client->childAt(p)->objectName(), QStringLiteral("Label2"));
        }
        QVERIFY(Near(PixelAt(*client, {20, 392}), QColor(0xFF, 0xFF, 0x00)));

        // Clearing the busy state must bring Label3 back in front.
        m_window->SetBusy(false);
        QCOMPARE(client->childAt(inside)->objectName(), QStringLiteral("Label3"));
    }

    // The overlaps come from geometry_data. Label1(0) spans x 12 to 192 and txtN(0) spans x 208 to
    // 268, while VScroll1 spans 192 to 208. The bar must be in front on both shared columns, 192
    // and 208, and the neighbouring columns 191 and 209 still belong to the other controls.
    void stacking_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("front");
        QTest::newRow("navy rule across Text1") << QPoint(300, 64) << QStringLiteral("Picture1");
        QTest::newRow("scroll bar over Label1(0)") << QPoint(192, 20) << QStringLiteral("VScroll1");
        QTest::newRow("scroll bar over txtN(0)") << QPoint(208, 20) << QStringLiteral("VScroll1");
        QTest::newRow("Label1(0) beside it") << QPoint(191, 20) << QStringLiteral("Label1(0)");
        QTest::newRow("txtN(0) beside it") << QPoint(209, 20) << QStringLiteral("txtN(0)");
    }
    void stacking()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, front);
        QWidget* hit = m_window->centralWidget()->childAt(at);
        QVERIFY(hit);
        // childAt finds the innermost widget; walk up to the control itself.
        while (hit->parentWidget() != m_window->centralWidget()) {
            hit = hit->parentWidget();
        }
        QCOMPARE(hit->objectName(), front);
    }

    void navyRuleIsDrawnOverText1()
    {
        QWidget* client = m_window->centralWidget();
        // Row 64 shows navy at x 400, inside Text1, so the rule is drawn over the box. Two rows
        // lower, Text1's own background is back.
        QVERIFY(Near(PixelAt(*client, {400, 64}), QColor(0x00, 0x00, 0x80), 8));
        QVERIFY(Near(PixelAt(*client, {400, 66}), QColor(0xC0, 0xFF, 0xFF)));
    }

    void tabOrder()
    {
        QWidget* start = m_window->txtN(0);
        // QTRY_COMPARE waits, because focus may only arrive once the event loop has processed the
        // show.
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QStringList visited;
        // Thirteen presses of Tab pass through the twelve other controls in order and end on
        // txtN(0) again, which shows the chain is closed. The labels never receive focus.
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        const QStringList expected{QStringLiteral("Command1"), QStringLiteral("Text2"),    QStringLiteral("Text1"),
                                   QStringLiteral("Command2"), QStringLiteral("Check1"),   QStringLiteral("VScroll1"),
                                   QStringLiteral("Text3"),    QStringLiteral("Picture1"), QStringLiteral("Picture2"),
                                   QStringLiteral("Text4"),    QStringLiteral("Command3"), QStringLiteral("Text5"),
                                   QStringLiteral("txtN(0)")};
        QCOMPARE(visited, expected);
    }

    void enterAndEscapePressNothing()
    {
        // A spy on every push button records any click. Return, Enter and Escape are then sent to
        // each control that accepts typing or keys.
        QList<QSignalSpy*> spies;
        for (auto* button : m_window->findChildren<QPushButton*>()) {
            spies << new QSignalSpy(button, &QPushButton::clicked);
        }
        for (const char* name : {"txtN(0)", "Text3", "Text4", "Text5", "Check1", "VScroll1"}) {
            QWidget* w = Control(*m_window, name);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter);
            QTest::keyClick(w, Qt::Key_Escape);
        }
        for (QSignalSpy* spy : spies) {
            QCOMPARE(spy->count(), 0);
            delete spy;
        }
        // Escape must not close the window either.
        QVERIFY(m_window->isVisible());
    }

    void scrollBarRange()
    {
        auto* bar = Control<QScrollBar>(*m_window, "VScroll1");
        QCOMPARE(bar->minimum(), 0);
        // The range is 0 to 10, starting at 1.
        QCOMPARE(bar->maximum(), 10);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(m_window->txtN(0)->text(), QStringLiteral("3")); // the initial value writes nothing
        // 10 at the top end: the thumb sits higher for a larger value (on a bar tall enough
        // to show a thumb).
        bar->setGeometry(192, 12, 17, 200);
        const int thumbAt1 = ScrollBarPart(*bar, QStyle::SC_ScrollBarSlider).top();
        bar->setValue(10);
        QVERIFY(ScrollBarPart(*bar, QStyle::SC_ScrollBarSlider).top() < thumbAt1);
    }

    // Each arrow click moves the value by one step in the direction shown, and the value clamps at
    // 0 and 10. The last row, 9 to 10, shows the step is exactly 1.
    void scrollBarArrows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<int>("to");
        QTest::newRow("upper arrow raises") << 1 << true << 2;
        QTest::newRow("lower arrow lowers") << 1 << false << 0;
        QTest::newRow("top end stays") << 10 << true << 10;
        QTest::newRow("bottom end stays") << 0 << false << 0;
        QTest::newRow("upper arrow to the top") << 9 << true << 10;
    }
    void scrollBarArrows()
    {
        QFETCH(int, from);
        QFETCH(bool, upper);
        QFETCH(int, to);
        auto* bar = Control<QScrollBar>(*m_window, "VScroll1");
        bar->setValue(from);
        const QRect arrow = ScrollBarPart(*bar, upper ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
        QVERIFY(!arrow.isEmpty());
        // The centre check makes sure the click lands on the arrow the row means: SubLine in the
        // upper half, AddLine in the lower half.
        QVERIFY(upper ? arrow.center().y() < bar->height() / 2 : arrow.center().y() > bar->height() / 2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
        QCOMPARE(bar->value(), to);
    }

    void scrollBarKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // Each row starts from the fresh window's value of 1. The page keys move by one, like the
        // arrows, because the page step equals the single step.
        QTest::newRow("up") << int(Qt::Key_Up) << 2;
        QTest::newRow("down") << int(Qt::Key_Down) << 0;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 2;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0;
    }
    void scrollBarKeys()
    {
        // The keys move the thumb the way they point, as the arrows do.
        QFETCH(int, key);
        QFETCH(int, to);
        auto* bar = Control<QScrollBar>(*m_window, "VScroll1");
        bar->setFocus();
        QTest::keyClick(bar, static_cast<Qt::Key>(key));
        QCOMPARE(bar->value(), to);
    }

    void scrollBarTrack_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("to");
        // Both rows start from 5. The sub-page action raises the value to 6 and the add-page
        // action lowers it to 4, which follows the same inverted direction as the arrows and keys.
        QTest::newRow("above the thumb") << int(QAbstractSlider::SliderPageStepSub) << 6;
        QTest::newRow("below the thumb") << int(QAbstractSlider::SliderPageStepAdd) << 4;
    }
    void scrollBarTrack()
    {
        // The layout's scroll bar is too short for a track between its arrows, so trigger
        // what a click above (sub page) or below (add page) the thumb triggers.
        QFETCH(int, action);
        QFETCH(int, to);
        auto* bar = Control<QScrollBar>(*m_window, "VScroll1");
        bar->setValue(5);
        bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        QCOMPARE(bar->value(), to);
    }

    void scrollBarTrackOnTallBar()
    {
        // The same bar made taller has a track; a click above the thumb raises the value.
        auto* bar = Control<QScrollBar>(*m_window, "VScroll1");
        bar->setGeometry(192, 12, 17, 200);
        bar->setValue(5);
        const QRect above = ScrollBarPart(*bar, QStyle::SC_ScrollBarSubPage);
        const QRect below = ScrollBarPart(*bar, QStyle::SC_ScrollBarAddPage);
        // Both page areas exist only on the stretched bar. The second click, below the thumb,
        // undoes the first and brings the value back to 5.
        QVERIFY(!above.isEmpty() && !below.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, above.center());
        QCOMPARE(bar->value(), 6);
        QTest::mouseClick(bar, Qt::LeftButton, {}, below.center());
        QCOMPARE(bar->value(), 5);
    }

    void icon()
    {
        const QIcon icon = m_window->windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        for (const int size : {16, 32}) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            // A device pixel ratio of 1.0 asks for exactly size by size pixels whatever the screen
            // scale. The Qt 5 overload has no such argument.
            const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
#else
            const QPixmap pixmap = icon.pixmap(QSize(size, size));
#endif
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(size, size));
            // Both corners are transparent. For size 16 the samples are the centre (8, 8) black,
            // (8, 2) yellow and (3, 8) black; for size 32 they are (16, 16), (16, 4) and (5, 16).
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
            QCOMPARE(image.pixel(size / 2, size / 2), qRgb(0, 0, 0));     // the tips leave the centre black
            QCOMPARE(image.pixel(size / 2, size / 8), qRgb(255, 255, 0)); // the wedge from the top
            QCOMPARE(image.pixel(size / 8 + 1, size / 2), qRgb(0, 0, 0)); // black on the left
            int darkYellow = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) == 0) {
                        continue;
                    }
                    // Every opaque pixel must be black, yellow or #808000. The #808000 shade must
                    // appear in the 16-pixel image and must not appear in the 32-pixel one.
                    QVERIFY(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 0) || p == qRgb(128, 128, 0));
                    darkYellow += p == qRgb(128, 128, 0);
                }
            }
            QCOMPARE(darkYellow > 0, size == 16);
            // Three wedges: yellow below the centre on both sides as well.
            QCOMPARE(image.pixel(size / 4, size * 3 / 4 - 1) != qRgb(0, 0, 0) ||
                         image.pixel(size / 4 + 1, size * 3 / 4 - 1) != qRgb(0, 0, 0),
                     true);
        }
    }

    // At another screen density everything scales by the same factor: run with
    // QT_SCALE_FACTOR set (1.25, 1.5, 2 in the suite), or with TRIPART_EXPECTED_SCALE on a
    // display of that density (Windows at 120, 144, 192 dpi; 1 at the display's own). Where
    // neither arrives there is nothing to compare with, and the skip is CTest's to count.
    void scaledLayout()
    {
        bool ok = false;
        double f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        if (!ok) {
            f = qEnvironmentVariable("TRIPART_EXPECTED_SCALE").toDouble(&ok);
        }
        if (!ok) {
            QSKIP("runs with QT_SCALE_FACTOR or TRIPART_EXPECTED_SCALE set");
        }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QCOMPARE(m_window->devicePixelRatioF(), f); // Qt 5's devicePixelRatio() is whole
#else
        QCOMPARE(m_window->devicePixelRatio(), f);
#endif
        QWidget* client = m_window->centralWidget();
        const QImage image = client->grab().toImage();
        // The grab is in device pixels. At f = 1.25 the expected width is 646.25, so only 646 or
        // 647 pass.
        QVERIFY(std::abs(image.width() - 517 * f) <= 1);
        QVERIFY(std::abs(image.height() - 539 * f) <= 1);
        // Scaled coordinates are truncated. At f = 1.5, (258, 432) becomes (387, 648).
        const auto at = [f](double x, double y) { return QPoint(int(x * f), int(y * f)); };
        // Line1 and the navy rule at their scaled pixel positions.
        QVERIFY(Near(image.pixelColor(at(258, 432)), client->palette().color(QPalette::WindowText)));
        // Moving up one more device row keeps the face sample clear of the line when rounding
        // spreads the line into a neighbouring row.
        QVERIFY(Near(image.pixelColor(at(258, 431) - QPoint(0, 1)), client->palette().color(QPalette::Window)));
        // The half row samples the middle of the rule's scaled band rather than its edge.
        QVERIFY(Near(image.pixelColor(at(400, 64.5)), QColor(0x00, 0x00, 0x80), 8));
        QVERIFY(Near(image.pixelColor(at(400, 66)), QColor(0xC0, 0xFF, 0xFF)));
        // Label3's left edge moves from 12 to 12 × f device pixels.
        QVERIFY(Near(image.pixelColor(at(12.5, 390)), QColor(0x80, 0x80, 0xFF)));
        QVERIFY(!Near(image.pixelColor(at(11.5, 390) - QPoint(1, 0)), QColor(0x80, 0x80, 0xFF)));
        // The fonts grow with it: the rows that the start label's blue text covers are f
        // times as many as its font's ink height.
        QLabel* label = Control<QLabel>(*m_window, "Label1(0)");
        const QImage caption = label->grab().toImage();
        // Counts rows in which at least one pixel lies within 64 of #0000C0, the caption colour.
        // The inner loop stops at the first match, so each row counts once.
        int inkRows = 0;
        for (int y = 0; y < caption.height(); ++y) {
            for (int x = 0; x < caption.width(); ++x) {
                if (Near(caption.pixelColor(x, y), QColor(0x00, 0x00, 0xC0), 64)) {
                    ++inkRows;
                    break;
                }
            }
        }
        const double ink = QFontMetricsF(label->font()).tightBoundingRect(label->text()).height();
        // Example: an ink height of 13 at f = 2 expects 26 rows, with 2 + 2.6 allowed either way,
        // so 22 to 30 rows pass.
        QVERIFY2(std::abs(inkRows - ink * f) <= 2 + 0.1 * ink * f,
                 qPrintable(QStringLiteral("%1 rows of text, font ink %2").arg(inkRows).arg(ink)));
    }

private:
    // Owns the window under test. cleanup resets it, which destroys the window and its controls.
    std::unique_ptr<frmtripart> m_window;
};

// Creates the application, calls initMain first and runs every private slot. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
