// A careless user, reproducible from a seed: thousands of random clicks anywhere in the
// window, typing (beyond ASCII too), long pastes, Enter, Escape, Tab, scroll bar moves and the
// menu, many of them while a run yields. "Ende" and closing during a run are recorded rather
// than ending the test. Set TRIPART_MONKEY_SEED and TRIPART_MONKEY_ACTIONS to vary the run.
#include "calc/run.h"
#include "tests/support/stringwindow.h"
#include "tests/ui/uitest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <random>

namespace {

// Counts runs by watching yields. A run is counted at the first outermost yield seen while
// State().running, and m_inRun keeps the later yields of that run from counting it again. depth
// and deepest record how far yields nest, so that the test can check that the monkey's actions
// never start another yield of their own.
class MonkeyWindow : public frmtripart {
public:
    std::function<void()> atYield; // the monkey's chance to act inside a yield
    int depth = 0;                 // yields in progress
    int deepest = 0;
    int runs = 0;

    void Yield() override
    {
        // Only a yield at depth 0 can count a run. RunEnded must be called after each run, or the
        // next run would go uncounted.
        if (depth == 0 && State().running && !m_inRun) {
            m_inRun = true;
            ++runs;
        }
        ++depth;
        deepest = std::max(deepest, depth);
        // The hook runs while depth is already raised. Any yield that an action inside it brings
        // about therefore pushes deepest to 2.
        if (atYield) {
            atYield();
        }
        frmtripart::Yield();
        --depth;
    }

    void RunEnded() { m_inRun = false; }

private:
    bool m_inRun = false;
};

// Typed and pasted text is drawn from these characters: digits, signs, separators, a tab, letters
// beyond ASCII, a no-break space and a character outside the Basic Multilingual Plane.
const QString kAlphabet = QStringLiteral("0123456789012345+- .,eE3x\tabcäöüß€\u00a0\U0001F600");

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object.
    static void initMain() { PrepareTestApplication(); }

private Q_SLOTS:
    void randomUser()
    {
        // The seed is logged, so a failing run can be repeated by setting the same values.
        const unsigned seed = qEnvironmentVariableIsSet("TRIPART_MONKEY_SEED")
                                  ? qEnvironmentVariableIntValue("TRIPART_MONKEY_SEED")
                                  : 20261208u;
        const int total = qEnvironmentVariableIsSet("TRIPART_MONKEY_ACTIONS")
                              ? qEnvironmentVariableIntValue("TRIPART_MONKEY_ACTIONS")
                              : 10000;
        qInfo("seed %u, %d actions", seed, total);
        m_random.seed(seed);

        m_window = ShownWindow<MonkeyWindow>();
        QVERIFY(m_window);
        // Replaces ShownWindow's QFAIL, so that an ending is counted rather than failing the test.
        m_window->SetTerminator([this] { ++m_terminations; });

        // Every box that opens (information, invalid start) is closed again at once.
        QTimer closer;
        // An interval of 0 fires whenever the event loop processes timers, and that includes the
        // loop a modal box runs while it is open.
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++m_boxes;
                box->done(QMessageBox::Ok);
            }
        });
        closer.start();

        m_window->atYield = [this, total] {
            // Half the runs are left alone, so that their texts can be checked; in the others
            // the user goes on clicking and typing.
            if (m_window->runs != m_runSeen) {
                m_runSeen = m_window->runs;
                m_quietRun = Chance(0.5);
            }
            // For each yield, a busy run acts with a 30% chance, taking 1 to 3 actions and never
            // going past the total.
            if (!m_quietRun && m_actions < total && Chance(0.3)) {
                m_actedDuringRun = true;
                ++m_actionsInRuns;
                for (int i = Pick(1, 3); i > 0 && m_actions < total; --i) {
                    Act();
                }
            }
        };

        while (m_actions < total) {
            // The start text and the degenerate state are taken before the action, so that a run
            // this action starts can be replayed from the same inputs.
            const QString start = m_window->txtN(0)->text();
            const int degenerate = m_window->DegenerateState();
            const int runsBefore = m_window->runs;
            m_actedDuringRun = false;
            Act();
            // The check at the end of the loop requires every run to be over once Act returns, so
            // a changed count means exactly one run started and finished during this action.
            if (m_window->runs != runsBefore) {
                m_window->RunEnded();
                QCOMPARE(m_window->runs, runsBefore + 1);
                // Only runs the monkey left alone are compared, because its actions during a run
                // change what the run writes.
                if (!m_actedDuringRun) {
                    CheckFreshRun(start, degenerate);
                }
            }
            // Checked after every action: no run is still going, Label2 is hidden, and yields
            // never nested.
            QVERIFY2(!m_window->State().running, qPrintable(Where()));
            QVERIFY2(!Control<QLabel>(*m_window, "Label2")->isVisible(), qPrintable(Where()));
            QVERIFY2(m_window->deepest <= 1, qPrintable(Where()));
            if (!m_window->isVisible()) {
                // Closed while idle: as if the program were started again.
                m_window->show();
                QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
            }
        }
        qInfo("%d actions (%d of them during runs), %d runs (%d checked against a fresh run), %d boxes closed, "
              "%d endings recorded",
              m_actions, m_actionsInRuns, m_window->runs, m_checkedRuns, m_boxes, m_terminations);
        // Without at least one run and one compared run, this seed would have tested nothing about
        // runs.
        QVERIFY(m_window->runs > 0);
        QVERIFY(m_checkedRuns > 0);
    }

private:
    // Every random choice is drawn from m_random, so the seed fixes which actions are chosen. Pick
    // includes both of its bounds.
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    QString Where() const { return QStringLiteral("after action %1").arg(m_actions); }

    QString RandomText(int length)
    {
        QString text;
        for (int i = 0; i < length; ++i) {
            const QChar ch = kAlphabet.at(Pick(0, int(kAlphabet.size()) - 1));
            text += ch;
        }
        return text;
    }

    // Replays the run on a StringWindow, starting from the texts Act saved before the action, and
    // requires the window to show the same table and list.
    void CheckFreshRun(const QString& start, int degenerate)
    {
        StringWindow expected;
        expected.start = start.toStdString();
        expected.degenerate = degenerate;
        expected.list = m_listBefore;
        expected.table = m_tableBefore;
        RunState state;
        RunPerimeters(state, expected);
        // An invalid start leaves the texts as they were; the fresh run says so too.
        QCOMPARE(m_window->TableText(), expected.table);
        QCOMPARE(m_window->ListText(), expected.list);
        ++m_checkedRuns;
    }

    // kind splits into 100 slots: 30 random clicks, 10 run buttons, 20 typing, 5 retyping a
    // number, 3 pastes, 8 keys, 8 scroll bar clicks, 6 Check1, 3 menu, 3 Command2, 2 closes and 2
    // pagings. The keyboard branches need a focus widget; without one, kind 45 skips them and
    // lands on the scroll bar.
    void Act()
    {
        ++m_actions;
        // Inside a run the texts are only partly written, so they are saved only at depth 0.
        if (m_window->depth == 0) {
            m_listBefore = m_window->ListText();
            m_tableBefore = m_window->TableText();
        }
        const int kind = Pick(0, 99);
        QWidget* focus = QApplication::focusWidget();
        if (kind < 30) {
            ClickSomewhere();
        } else if (kind < 40) {
            ClickNamed(Chance(0.7) ? "Command1" : "Command3");
        } else if (kind < 60 && focus) {
            const QString text = RandomText(Pick(1, 6));
            for (const QChar ch : text) {
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        } else if (kind < 65 && focus) {
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Backspace);
            // Replaces all of the text with one number from -20 to 160, including negative values
            // and values above 100.
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString::number(Pick(-20, 160)), Qt::NoModifier);
        } else if (kind < 68 && focus) {
            // A long paste, with line breaks of every kind.
            QString paste = RandomText(Pick(100, 20000));
            for (int i = 0; i < 20; ++i) {
                // The breaks cycle through CRLF, LF and CR, so the 20 inserts add 7, 7 and 6 of
                // each.
                paste.insert(Pick(0, int(paste.size())), i % 3 == 0   ? QStringLiteral("\r\n")
                                                         : i % 3 == 1 ? QStringLiteral("\n")
                                                                      : QStringLiteral("\r"));
            }
            QGuiApplication::clipboard()->setText(paste);
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        } else if (kind < 76 && focus) {
            const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab,
                                    Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Space,  Qt::Key_End, Qt::Key_Home};
            QTest::keyClick(focus, keys[Pick(0, 9)]);
        } else if (kind < 84) {
            auto* bar = Control<QScrollBar>(*m_window, "VScroll1");
            const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                                QStyle::SC_ScrollBarSlider};
            QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(*bar, parts[Pick(0, 2)]).center());
        } else if (kind < 90) {
            ClickNamed("Check1");
        } else if (kind < 93) {
            auto* menu = m_window->menuBar();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        } else if (kind < 96) {
            ClickNamed("Command2");
        } else if (kind < 98) {
            // A close during a run is recorded by the terminator; a close while idle is undone by
            // the main loop, which shows the window again.
            m_window->close();
        } else {
            auto* box = Control<QPlainTextEdit>(*m_window, Chance(0.5) ? "Text1" : "Text2");
            box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
    }

    void ClickSomewhere()
    {
        if (!m_window->isVisible()) {
            return;
        }
        // Both coordinates are drawn in window coordinates. childAt returns the deepest child at
        // that point; where there is none, the click goes to the window itself.
        const QPoint at(Pick(0, m_window->width() - 1), Pick(0, m_window->height() - 1));
        QWidget* target = m_window->childAt(at);
        if (!target) {
            target = m_window.get();
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_window.get(), at));
    }

    void ClickNamed(const char* name)
    {
        // A window closed during a run stays hidden until the loop shows it again, and no clicks
        // are sent to it in the meantime.
        if (m_window->isVisible()) {
            QTest::mouseClick(Control<QWidget>(*m_window, name), Qt::LeftButton);
        }
    }

    std::mt19937 m_random;
    std::unique_ptr<MonkeyWindow> m_window;
    int m_actions = 0;
    int m_checkedRuns = 0;
    int m_actionsInRuns = 0;
    int m_boxes = 0;
    int m_terminations = 0;
    bool m_actedDuringRun = false;
    bool m_quietRun = false;
    // The run count for which m_quietRun was last chosen.
    int m_runSeen = 0;
    std::string m_listBefore;
    std::string m_tableBefore;
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
