/*
 * Builds the main window from the design table, finds by name each control it works on (stopping
 * the program if one is missing), connects the buttons, the menu action and the scroll bar to
 * their handlers, then hides the load-time controls, focuses the start box and centres the window.
 * Its remaining methods are the window operations the shared run and count code call back on,
 * passed `*this` by GuardedRun and GuardedCount. m_state is shared by the Start handler and
 * closeEvent, so closing mid-run ends the process through the terminator. The terminator defaults
 * to `std::_Exit(0)`, which ends the process at once without destructors or atexit handlers, and
 * can be replaced through SetTerminator.
 */
#include "ui/frmtripart.h"

#include "design/controltable.h"
#include "design/windowrules.h"
#include "ui/controlbuilder.h"
#include "ui/icon.h"
#include "ui/reportbox.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cstdlib>

frmtripart::frmtripart(QWidget* parent) : QMainWindow(parent), m_terminate([] { std::_Exit(0); })
{
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setWindowIcon(TriangleIcon());

    m_widgets.cmdinfo = menuBar()->addAction(QString::fromUtf8(kMenuCommandText));
    m_widgets.cmdinfo->setObjectName(QString::fromLatin1(kMenuCommandName));

    // Must come before the lookups below, which find the controls by the names the builder gives
    // them.
    BuildControls(*this);
    Widgets& w = m_widgets;
    w.txtN[0] = Required<QLineEdit>(*this, ControlName("txtN(0)"));
    w.Command1 = Required<QPushButton>(*this, ControlName("Command1"));
    w.Command2 = Required<QPushButton>(*this, ControlName("Command2"));
    w.Command3 = Required<QPushButton>(*this, ControlName("Command3"));
    w.Text1 = Required<QPlainTextEdit>(*this, ControlName("Text1"));
    w.Text2 = Required<QPlainTextEdit>(*this, ControlName("Text2"));
    w.Text4 = Required<QLineEdit>(*this, ControlName("Text4"));
    w.Text5 = Required<QLineEdit>(*this, ControlName("Text5"));
    w.Label2 = Required<QLabel>(*this, ControlName("Label2"));
    w.Check1 = Required<QCheckBox>(*this, ControlName("Check1"));
    w.VScroll1 = Required<QScrollBar>(*this, ControlName("VScroll1"));
    // Taken after every control is built, so the size covers the whole client area; the user
    // cannot resize the window.
    setFixedSize(sizeHint());

    connect(m_widgets.Command1, &QPushButton::clicked, this, &frmtripart::Command1_Click);
    connect(m_widgets.Command2, &QPushButton::clicked, this, &frmtripart::Command2_Click);
    connect(m_widgets.Command3, &QPushButton::clicked, this, &frmtripart::Command3_Click);
    connect(m_widgets.cmdinfo, &QAction::triggered, this, &frmtripart::cmdinfo_Click);
    // Connected after the initial value is set, so that loading does not write the start box.
    connect(m_widgets.VScroll1, &QScrollBar::valueChanged, this, &frmtripart::VScroll1_Change);

    // Runs after the connections so its hiding applies to fully wired controls.
    Form_Load();
    m_widgets.txtN[0]->setFocus();
    CentreOnScreen();
}

void frmtripart::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // Centres within the available area. For example, a 400×300 window on a 1920×1040 area gets
    // its top-left corner at (760, 370).
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()).topLeft());
}

void frmtripart::SetTerminator(std::function<void()> terminate) { m_terminate = std::move(terminate); }

QLineEdit* frmtripart::txtN(int index) const { return m_widgets.txtN.at(static_cast<std::size_t>(index)); }

void frmtripart::Form_Load()
{
    // Every name must exist, or Required stops the program here.
    for (const char* name : HiddenAtLoad()) {
        Required<QWidget>(*this, name)->setVisible(false);
    }
}

void frmtripart::Command1_Click() { GuardedRun(m_state, *this); }

// Ends the process whether or not a run is going on.
void frmtripart::Command2_Click() { m_terminate(); }

void frmtripart::Command3_Click() { GuardedCount(*this); }

void frmtripart::cmdinfo_Click()
{
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kInfoTitle), QString::fromUtf8(kInfoCredit),
                    QMessageBox::Ok, this);
    box.exec();
}

void frmtripart::VScroll1_Change()
{
    // The start box follows the bar's value through ScrollStartText.
    txtN(0)->setText(QString::fromStdString(ScrollStartText(m_widgets.VScroll1->value())));
}

void frmtripart::closeEvent(QCloseEvent* event)
{
    // The run would resume on controls that are gone; end as "Ende" does.
    if (m_state.running) {
        m_terminate();
    }
    event->accept();
}

// Lets pending clicks, repaints and a close reach the window during a run, so Command2_Click or
// closeEvent can arrive mid-run.
void frmtripart::Yield() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void frmtripart::SetBusy(bool visible)
{
    m_widgets.Label2->setVisible(visible);
#if QT_CONFIG(accessibility)
    if (visible && QAccessible::isActive()) {
        // Nothing takes the focus when the run starts; a screen reader hears of it this way.
        QAccessibleEvent shown(m_widgets.Label2, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
    }
#endif
}

std::string frmtripart::StartText() const { return txtN(0)->text().toStdString(); }

void frmtripart::SetStartText(const std::string& text) { txtN(0)->setText(QString::fromStdString(text)); }

// FromBox turns the box's paragraphs back into CR LF line breaks, so the text reads back as it was
// written.
std::string frmtripart::ListText() const { return FromBox(*m_widgets.Text2); }

void frmtripart::SetListText(const std::string& text) { SetBoxText(*m_widgets.Text2, text); }

std::string frmtripart::TableText() const { return FromBox(*m_widgets.Text1); }

void frmtripart::SetTableText(const std::string& text) { SetBoxText(*m_widgets.Text1, text); }

// The run sees the check box as 1 when checked and 0 otherwise.
int frmtripart::DegenerateState() const { return m_widgets.Check1->isChecked() ? 1 : 0; }

void frmtripart::ShowWarning(const std::string& message)
{
    QMessageBox::warning(this, QString::fromUtf8(kWarningTitle), QString::fromStdString(message));
}

void frmtripart::ShowFailure(const std::string& message)
{
    QMessageBox::critical(this, QString::fromUtf8(kFailureTitle), QString::fromStdString(message));
}

// Extends the box in place rather than rewriting it, and keeps no undo step for the piece.
void frmtripart::AppendListText(std::string_view piece) { AppendToBox(*m_widgets.Text2, piece); }

void frmtripart::AppendTableText(std::string_view piece) { AppendToBox(*m_widgets.Text1, piece); }

std::string frmtripart::InputText() const { return m_widgets.Text4->text().toStdString(); }

void frmtripart::SetInputText(const std::string& text) { m_widgets.Text4->setText(QString::fromStdString(text)); }

void frmtripart::SetResultText(const std::string& text) { m_widgets.Text5->setText(QString::fromStdString(text)); }
