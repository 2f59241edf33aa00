/*
 * Builds the main window from the design tables: it sets the window font, installs a fixed-size
 * client area as the central widget, then creates one widget per ControlTable row with
 * MakeControl, names it, and places it in pixels converted from twips. A row's container is looked
 * up by name when the row is built, so it must come earlier in the table than the controls it
 * holds. After all rows exist, the tab chain is linked in tabIndex order, the two stacking lists
 * are applied with raise(), and accessible names, descriptions and label buddies are attached.
 */
#include "ui/controlbuilder.h"

#include "design/controltable.h"
#include "design/windowrules.h"
#include "ui/reportbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The window's client area; Line1 is drawn on it, behind every control.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A pen width of 0 is Qt's cosmetic pen, one device pixel wide at any scale. The line's ends
    // are converted from twips in the same way as every control's geometry.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
        painter.drawLine(TwipsToPixels(kLine1.x1), TwipsToPixels(kLine1.y1), TwipsToPixels(kLine1.x2),
                         TwipsToPixels(kLine1.y2));
    }
};

// Italic, underline and strike-out are switched off explicitly, so that none of them is carried
// over from the family's defaults.
QFont MakeFont(const ResolvedFont& f, std::uint32_t flags = kNone)
{
    QFont font(QString::fromUtf8(f.family));
    font.setPixelSize(f.pixels);
    font.setBold(f.bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    if (flags & kLongNumbers) {
        // Shaping a number of 200,000 digits costs more than all the rest of "="; digits
        // and the box's messages come out the same pixels without it.
        font.setStyleStrategy(QFont::PreferNoShaping);
    }
    // The TypeWriter hint makes Qt fall back to a monospaced face when the named family is not
    // installed.
    if (f.fixedPitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    return font;
}

// TextAlign::Left falls through to the return below, as does any value the switch does not list.
Qt::Alignment Alignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// A null colour keeps the palette the widget already has. Otherwise the name is parsed by QColor
// and set for this one role only.
void SetColour(QWidget& w, QPalette::ColorRole role, Colour colour)
{
    if (!colour) {
        return;
    }
    QPalette palette = w.palette();
    palette.setColor(role, QColor(QString::fromLatin1(colour)));
    w.setPalette(palette);
}

// Qt's vertical bar steps toward its minimum for the upper arrow and the track above the
// thumb, also where its inverted appearance puts the maximum at the top; the design's step
// decides instead.
void StepAsDesigned(QScrollBar& bar, int action)
{
    // Sub actions move by kScrollStepUp and Add actions by its negation. Inside actionTriggered,
    // Qt has already moved the slider position but not yet the value, so starting from value() and
    // overwriting the position replaces Qt's own step. Other actions, such as dragging the thumb,
    // return and keep Qt's handling.
    int step = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        step = kScrollStepUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        step = -kScrollStepUp;
        break;
    default:
        return;
    }
    // The clamp keeps the result inside the range; at the minimum, a step that would go below it
    // leaves the bar where it is.
    bar.setSliderPosition(std::clamp(bar.value() + step, bar.minimum(), bar.maximum()));
}

QWidget* MakeControl(const ControlRow& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Alignment(row.align) | Qt::AlignTop);
        label->setWordWrap(true);
        label->setMargin(0);
        label->setIndent(0);
        label->setAutoFillBackground(true);
        SetColour(*label, QPalette::Window, row.background);
        SetColour(*label, QPalette::WindowText, row.foreground);
        return label;
    }
    case ControlKind::TextBox:
        if (row.flags & kMultiLine) {
            auto* box = new ReportBox(parent);
            box->setPlainText(ToBoxText(row.text));
            box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setVerticalScrollBarPolicy((row.flags & kVScrollAlways) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
            // Tab moves the focus on instead of inserting a tab character into the report.
            box->setTabChangesFocus(true);
            box->document()->setDocumentMargin(2);
            SetColour(*box, QPalette::Base, row.background);
            SetColour(*box, QPalette::Text, row.foreground);
            return box;
        } else {
            auto* box = new QLineEdit(text, parent);
            // Qt cuts a line edit's text at 32,767 characters by default; these boxes must
            // hold numbers of any length, a count of 200,000 digits and a too long input
            // alike, so nothing typed, pasted or written is ever cut.
            box->setMaxLength(std::numeric_limits<int>::max());
            box->setAlignment(Alignment(row.align) | Qt::AlignVCenter);
            box->setReadOnly(row.flags & kReadOnly);
            box->setFocusPolicy(Qt::StrongFocus);
            // Starting at position 0 shows the beginning of a long text rather than its end.
            box->setCursorPosition(0);
            SetColour(*box, QPalette::Base, row.background);
            SetColour(*box, QPalette::Text, row.foreground);
            return box;
        }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        // With no default or auto-default button, Enter pressed in a line edit presses no button.
        button->setAutoDefault(false);
        button->setDefault(false);
        SetColour(*button, QPalette::Button, row.background);
        SetColour(*button, QPalette::ButtonText, row.foreground);
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked(false);
        SetColour(*box, QPalette::WindowText, row.foreground);
        return box;
    }
    case ControlKind::VScrollBar: {
        auto* bar = new QScrollBar(Qt::Vertical, parent);
        bar->setRange(kScrollMinimum, kScrollMaximum);
        // The arrows and the track both move by the same amount, the size of the design's step.
        bar->setSingleStep(std::abs(kScrollStepUp));
        bar->setPageStep(std::abs(kScrollStepUp));
        bar->setValue(kScrollInitial);
        // With a positive kScrollStepUp the maximum is drawn at the top, so the upper arrow is the
        // one that raises the value.
        bar->setInvertedAppearance(kScrollStepUp > 0);
        // Without tracking, valueChanged is sent only when a dragged thumb is released, not at
        // every position along the drag.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                         [bar](int action) { StepAsDesigned(*bar, action); });
        return bar;
    }
    case ControlKind::PictureBox: {
        auto* picture = new QFrame(parent);
        if (row.flags & kSunkenBorder) {
            picture->setFrameShape(QFrame::Panel);
            picture->setFrameShadow(QFrame::Sunken);
            picture->setLineWidth(TwipsToPixels(kSunkenBorderTwips));
        } else {
            picture->setFrameStyle(QFrame::NoFrame);
        }
        picture->setAutoFillBackground(true);
        picture->setFocusPolicy(Qt::StrongFocus);
        SetColour(*picture, QPalette::Window, row.background);
        return picture;
    }
    }
    // Reached only for a kind that none of the cases above lists.
    return nullptr;
}

} // namespace

void BuildControls(QMainWindow& window)
{
    window.setFont(MakeFont(ResolveFont(kDefaultFont)));
    auto* client = new ClientArea(&window);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
    window.setCentralWidget(client);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlRow& row : ControlTable()) {
        // A row without a container goes straight onto the client area.
        QWidget* container = row.container ? Required<QWidget>(*client, row.container) : client;
        QPoint inner(0, 0);
        // Controls inside a frame are positioned from the inner edge of its border, so the row's
        // coordinates do not include the frame's line width.
        if (auto* frame = qobject_cast<QFrame*>(container)) {
            inner = frame->contentsRect().topLeft();
        }
        QWidget* control = MakeControl(row, container);
        control->setObjectName(QString::fromLatin1(row.name));
        control->setFont(MakeFont(ResolveFont(row.font), row.flags));
        control->setGeometry(inner.x() + TwipsToPixels(row.left), inner.y() + TwipsToPixels(row.top),
                             TwipsToPixels(row.width), TwipsToPixels(row.height));
        // Labels do not take the focus by default, so they stay out of the tab chain.
        if (control->focusPolicy() != Qt::NoFocus) {
            tabOrder.emplace_back(row.tabIndex, control);
        }
    }

    // std::sort is not stable, so two controls with the same tabIndex come out in an unspecified
    // order.
    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        // Each control is linked to the one after it, so a chain of n controls takes n-1 calls.
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    }

    // raise() brings a control to the front, so go from back to front.
    for (const auto& stacking : {StackingOnWindow(), StackingInPicture2()}) {
        // The lists are read from their last entry to their first, so the first entry is raised
        // last and ends on top; for {A, B}, B is raised and then A, leaving A in front.
        for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
            Required<QWidget>(*client, *it)->raise();
        }
    }

    for (const AccessibleRow& row : AccessibleNames()) {
        QWidget* control = Required<QWidget>(*client, row.control);
        control->setAccessibleName(QString::fromUtf8(row.name));
        if (row.describedBy) {
            // The description copies the label's text as it stands now; a later change to the
            // label does not reach it.
            control->setAccessibleDescription(Required<QLabel>(*client, row.describedBy)->text());
        }
        if (row.label) {
            // The buddy makes the label's mnemonic move the focus to this control.
            Required<QLabel>(*client, row.label)->setBuddy(control);
        }
    }
}
