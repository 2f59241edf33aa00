#!/usr/bin/python3
"""The web page in a browser engine (browser.py), opened from its file: the report texts and
"=" against the native library's, the layout against the control table at 100 % and at a larger
scale, the accessible names and roles, the keyboard, the report boxes' line spacing, the list
box's drawn scroll bar, that the page starts only when it implements every window operation the
library calls, and that every failure (a refused module, an abort, a script's error or rejected
promise, memory running out) ends in the page's German message; in Chromium also taps, phones and printing (DevTools). The native tools come
from a native build:
    page_test.py NATIVE_BUILD_DIR chromium|firefox|webkit REPORT.xml [unittest options]
REPORT.xml gets each case's outcome in JUnit's format.
TRIPART_WEB_SHOTS=DIR leaves screenshots of the page at both scales there, and in Chromium on a
phone and the first two pages of its printout, and of the page on a device without the
design's fonts in a folder of its own.
Then the page's folder (dist/web) from nginx on 127.0.0.1 as a school's server has it (served.py):
in a subfolder and through its redirects, offline after the first visit, a new build copied onto
the server file by file and taken only whole, the window as in the single file with its faces
loaded, in every engine; installable, as an app of its own folder, with its manifest's icons in
Chromium."""
import base64
import hashlib
import json
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import browser
import served

NATIVE = None
ENGINE = None


def native(*args, text=None):
    # Decoded here: a pipe in text mode would turn the CRs of a quoted start text into line feeds.
    done = subprocess.run([os.path.join(NATIVE, 'tests', args[0]), *args[1:]],
                          input=None if text is None else text.encode(), capture_output=True)
    done.stdout, done.stderr = done.stdout.decode(), done.stderr.decode()
    return done


def native_reports(start, degenerate):
    """The native run's table and list, with line feeds, as a text area keeps them."""
    out = native('reporttexts', start, str(degenerate)).stdout.replace('\r\n', '\n')
    table, list_ = out[:-1].split('\n----\n')
    return table, list_


def shots_folder():
    """Where screenshots go (TRIPART_WEB_SHOTS), made where it is missing; None for none."""
    folder = os.environ.get('TRIPART_WEB_SHOTS')
    if folder:
        os.makedirs(folder, exist_ok=True)
    return folder


def design():
    controls, accessible = {}, {}
    for line in native('designtable').stdout.splitlines():
        kind, *fields = line.split('\t')
        if kind == 'control':
            name, container, *numbers = fields
            left, top, width, height, tab, focus = map(int, numbers)
            controls[name] = dict(container=container, rect=(left, top, width, height), tab=tab, focus=focus)
        elif kind == 'accessible':
            accessible[fields[0]] = fields[1]
    return controls, accessible


# Measures a control as the page shows it, the busy label as a run shows it.
def shown(measure):
    return '''
const control = document.getElementById(arguments[0]);
const hidden = control.hidden;
control.hidden = false;
try {
%s
} finally {
  control.hidden = hidden;
}''' % measure


# A control's outer box relative to its container's inner area, in CSS pixels.
BOX = shown('''
const container = control.parentElement;
const c = container.getBoundingClientRect();
const r = control.getBoundingClientRect();
return [r.left - c.left - container.clientLeft, r.top - c.top - container.clientTop, r.width, r.height];
''')

# Whether a caption fits its control: on one line, inside the box (trailing blanks aside).
CAPTION = shown('''
const box = control.getBoundingClientRect();

if (control.tagName === 'INPUT') {
  const style = getComputedStyle(control);
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const width = context.measureText(control.value.trimEnd()).width;
  const room = control.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  return {fits: width <= room, lines: 1, width, room};
}
const text = [...control.childNodes].find(n => n.nodeType === Node.TEXT_NODE && n.data.trim());
const range = document.createRange();
range.setStart(text, 0);
range.setEnd(text, text.data.trimEnd().length);
const lines = new Set([...range.getClientRects()].map(r => Math.round(r.top))).size;
const r = range.getBoundingClientRect();
return {fits: lines === 1 && r.left >= box.left - 1 && r.right <= box.right + 1 && r.height <= box.height + 1,
        lines, text: [r.left, r.right, r.height], box: [box.left, box.right, box.height]};
''')


# Runs before the page's own script: records what the page writes to the console as an error,
# and changes the window operations the page hands the library as `change` makes them, as if the
# page implemented others than the library calls.
CONTRACT_HOOK = '''
window.loggedErrors = [];
const logError = console.error.bind(console);
console.error = (...args) => { loggedErrors.push(args.join(' ')); logError(...args); };
const change = %s;
let page;
window.Module = {};
Object.defineProperty(Module, 'page', {
  get: () => page,
  set: value => {
    const draw = value.draw;
    value.draw = function (design) { return change(draw.call(this, design)); };
    page = value;
  },
});
'''

# The page's start-up failure, as a user reads it.
NOT_STARTED = 'Das Programm konnte nicht starten: '


def instantiate_fails(error):
    """A hook with which the browser fails to instantiate the module with `error`."""
    return ('WebAssembly.instantiate = WebAssembly.instantiateStreaming = '
            f'() => Promise.reject({error});')


def at_third_row(what):
    """A hook that does `what` in the window operation as it is to write the third table row."""
    return CONTRACT_HOOK % ('''operations => {
  const append = operations.appendTableText;
  let rows = 0;
  operations.appendTableText = piece => {
    if (++rows === 3) {
      %s;
    }
    return append(piece);
  };
  return operations;
}''' % what)


START = 'document.getElementById("Command1").click();'
# What the live region says now.
ANNOUNCED = 'return document.getElementById("announcement").textContent'
# Records in `said` what the live region holds, each time it changes.
RECORD_SAID = """window.said = [];
const region = document.getElementById('announcement');
new MutationObserver(() => said.push(region.textContent)).observe(region, {childList: true, characterData: true,
                                                                            subtree: true});"""

# axe-core, Deque's engine of accessibility rules, from npm (package-lock.json).
AXE = pathlib.Path(__file__).with_name('node_modules') / 'axe-core' / 'axe.min.js'
# The rules of WCAG 2.0 to 2.2, A and AA, and axe's best practice, on the whole page: each
# violation as its rule, the element's selector and its impact.
AXE_RUN = """const done = arguments[arguments.length - 1];
axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa',
                                                    'best-practice']}})
  .then(result => done(result.violations.flatMap(v => v.nodes.map(n => [v.id, n.target.join(' '), v.impact]))),
        error => done([['axe failed', String(error), '']]));"""
# Where the design answers a finding, not the page: (rule, element) and why. Nothing else is
# left out of axe's rules.
AXE_ANSWERED = {
    ('target-size', '#VScroll1'):
        'The design draws the scroll bar 17 pixels wide, overlapping the start box by one; the start box, '
        '61 × 29 pixels, sets the same start number beside it: the equivalent control that WCAG 2.2 '
        '(2.5.8, Target Size) allows instead.',
}
# Ends the WebAssembly memory's growth, then takes all of it that is free but for `arguments[0]`
# bytes, so that the next larger allocation fails.
FILL_MEMORY = '''
WebAssembly.Memory.prototype.grow = () => { throw new RangeError('no more memory here'); };
for (let size = 1 << 24; size >= 16; size >>= 1) {
  while (size > arguments[0] && Module._malloc(size)) {}
}
'''


class PageFixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.controls, cls.accessible = design()
        cls._engine = browser.engine(ENGINE)
        cls.browser = cls._engine.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._engine.__exit__(None, None, None)

    # Set by a case that makes the page break its own security policy.
    refusals_expected = False

    def setUp(self):
        self.browser.set_scale(1)
        self.browser.open()

    def tearDown(self):
        # Nothing the page did was refused under its security policy.
        if not self.refusals_expected:
            self.assertEqual(self.browser.run('return window.refusedByPolicy'), [])

    def value(self, name):
        return self.browser.run('return document.getElementById(arguments[0]).value', name)

    def displayed(self, name):
        return self.browser.run('return document.getElementById(arguments[0]).getClientRects().length > 0', name)

    def message_open(self):
        return self.browser.run('return document.getElementById("message").open')

    def type_into(self, name, text):
        self.browser.keys_into(name, Keys.CONTROL, 'a')
        self.browser.keys_into(name, Keys.DELETE)
        if text:
            self.browser.keys_into(name, text)

    # The list box, its drawn scroll bar's parts on the page (their boxes and centres), and the
    # design's line spacing.
    BAR = """
const area = document.getElementById('Text2');
const parts = Object.fromEntries(['bar', 'up', 'track', 'thumb', 'down'].map(
    part => [part, part === 'bar' ? document.getElementById('Text2.bar') : document.querySelector('.drawn .' + part)]));
const rect = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
return {...Object.fromEntries(Object.entries(parts).map(([k, e]) => [k, rect(e)])), area: rect(area),
        centre: Object.fromEntries(Object.entries(parts).map(([k, e]) => { const [x, y, w, h] = rect(e);
                                                                          return [k, [x + w / 2, y + h / 2]]; })),
        thumbShown: getComputedStyle(parts.thumb).display !== 'none', line: Module.design.reportLine,
        scrollTop: area.scrollTop, range: area.scrollHeight - area.clientHeight, view: area.clientHeight};"""

    def bar(self):
        return self.browser.run(self.BAR)

    def run_largest(self):
        self.type_into('txtN(0)', '100')
        self.browser.click('Check1.box')
        browser.run_start(self.browser)


class PageTest(PageFixture):
    def test_runs_write_the_native_reports(self):
        # The busy label shows only during a run.
        self.assertFalse(self.displayed('Label2'))
        # State: a fresh page; the switch is flipped only where the case needs it.
        cases = [('3', 0), ('20', 1), ('150', 0), ('-5', 1), ('100', 1), (' 12 ', 0)]
        for start, degenerate in cases:
            with self.subTest(start=start, degenerate=degenerate):
                # Action
                self.type_into('txtN(0)', start)
                if self.browser.run('return document.getElementById("Check1.box").checked') != bool(degenerate):
                    self.browser.click('Check1.box')
                browser.run_start(self.browser)
                # Expected
                table, list_ = native_reports(start, degenerate)
                self.assertEqual(self.value('Text1'), table)
                self.assertEqual(self.value('Text2'), list_)
                self.assertEqual(self.value('txtN(0)'), '100' if start == '150' else start)
                self.assertFalse(self.displayed('Label2'))
                self.browser.wait_until(lambda: self.browser.run(ANNOUNCED) == 'Die Rechnung ist fertig.')
        # Everything came from the page's own file: no other resource was asked for.
        fetched = self.browser.run('return performance.getEntriesByType("resource").map(e => e.name)')
        self.assertEqual([name for name in fetched if not name.startswith('data:')], [])

    def test_a_start_that_is_no_start_gets_the_message_and_loses_nothing(self):
        for start in ['abc', '', '3.7', '-', 'zwölf']:
            with self.subTest(start=start):
                self.setUp()
                self.type_into('txtN(0)', start)
                self.type_into('Text2', 'meine Notizen')
                self.browser.click('Command1')
                self.browser.wait_until(self.message_open)
                expected = native('reporttexts', start, '0')
                self.assertEqual(expected.returncode, 1)
                self.assertEqual(self.browser.run('return document.getElementById("message-text").textContent'),
                                 expected.stderr.strip())
                self.browser.click('message-ok')
                self.assertFalse(self.message_open())
                self.assertEqual(self.value('Text2'), 'meine Notizen')
                self.assertEqual(self.value('txtN(0)'), start)

    def paste_into(self, name, text, *keys):
        self.browser.put_on_clipboard(text)
        self.browser.keys_into(name, Keys.CONTROL, 'a')
        self.browser.keys_into(name, Keys.CONTROL, 'v')
        if keys:
            self.browser.keys_into(name, *keys)

    def test_pasted_line_breaks_stay_in_the_boxes_as_on_the_desktop(self):
        # The box holds the line break and shows it as a blank; an edit after the paste, or the
        # paste undone and done again, keeps it.
        cases = [('12\r\n', (), '12\r\n', '12  '), ('1\n2', (), '1\n2', '1 2'), ('3\r7', (), '3\r7', '3 7'),
                 ('1\n2', (Keys.ARROW_LEFT, '0'), '1\n02', '1 02'),
                 ('1\n2', (Keys.CONTROL, 'z', Keys.SHIFT, 'z'), '1\n2', '1 2')]
        for pasted, keys, held, shown in cases:
            with self.subTest(pasted=pasted, keys=keys):
                self.setUp()
                # What the browser learns of the paste once the box has handled it.
                self.browser.run('addEventListener("paste", event => { window.refused = event.defaultPrevented; })')
                self.paste_into('txtN(0)', pasted, *keys)
                self.assertEqual((self.value('txtN(0)'), self.browser.run('return refused')), (shown, False))
                expected = native('reporttexts', held, '0')
                if expected.returncode == 0:
                    browser.run_start(self.browser)
                    self.assertEqual((self.value('Text1'), self.value('Text2')), native_reports(held, 0))
                else:
                    self.browser.click('Command1')
                    self.browser.wait_until(self.message_open)
                    message = self.browser.run('return document.getElementById("message-text").textContent')
                    self.assertEqual(message, expected.stderr[:-1])
                    self.assertEqual(self.value('txtN(0)'), shown)
        # The formula box reads the number that leads, up to the break.
        self.setUp()
        self.paste_into('Text4', '25\n34')
        self.browser.click('Command3')
        box, result = native('reporttexts', '--formula', text='25\n34').stdout[:-1].split('\n----\n')
        self.assertEqual((self.value('Text4'), self.value('Text5')), (box, result))

    def test_during_a_run_the_window_works_and_ende_abandons_the_run(self):
        # State: a run that has given the browser its first turn.
        self.type_into('txtN(0)', '100')
        during = self.browser.run_async('''
            const done = arguments[arguments.length - 1];
            const table = document.getElementById('Text1');
            const header = table.value;
            // Where automation opened the tab, "Ende" closes it, at a moment of the browser's
            // choosing: before or after the frames below. The request to close is recorded
            // instead, so that what the page shows after it can be read in every engine.
            let closing = false;
            window.close = () => { closing = true; };
            document.getElementById('Command1').click();
            // A second "Start" meanwhile gets the run under way, not another.
            const refused = Module.page.start() === Module.page.start();
            // Action, in that turn: the scroll bar, "=", then "Ende".
            document.getElementById('VScroll1').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowUp'}));
            document.getElementById('Command3').click();
            const seen = [document.getElementById('txtN(0)').value, document.getElementById('Text5').value];
            document.getElementById('Command2').click();
            // Two frames: many more turns than the run needs to finish, had it resumed.
            requestAnimationFrame(() => requestAnimationFrame(() => done(seen.concat(
                [table.value === header, document.getElementById('frmtripart') === null,
                 document.getElementById('ended').hidden, closing, refused]))));''')
        # Expected: the scroll bar and "=" answered, the run never resumed to write its rows,
        # the window is gone, the page says so and asked the browser to close its tab.
        count = native('reporttexts', '--formula', text='333').stdout[:-1].split('\n----\n')[1]
        self.assertEqual(during, ['20', count, True, True, False, True, True])

    def test_formula_on_a_hundred_thousand_digits(self):
        digits = random.Random(21).choices('0123456789', k=100000)
        digits[0] = '7'
        number = ''.join(digits)
        self.browser.run('document.getElementById("Text4").value = arguments[0]', number)
        self.browser.click('Command3')
        box, result = native('reporttexts', '--formula', text=number).stdout[:-1].split('\n----\n')
        self.assertEqual(len(result), 200000)
        self.assertEqual(self.value('Text5'), result)
        self.assertEqual(self.value('Text4'), box)
        self.browser.wait_until(lambda: self.browser.run(ANNOUNCED) ==
                                f'Ergebnis: eine Zahl mit {len(result.strip())} Stellen')

    def test_layout_at_100_percent_and_a_larger_scale(self):
        for zoom in (1, self.browser.larger_scale):
            with self.subTest(zoom=zoom):
                self.browser.set_scale(zoom)
                self.browser.open()
                self.assertEqual(self.browser.run('return devicePixelRatio'), zoom)
                for name, control in self.controls.items():
                    box = self.browser.run(BOX, name)
                    for got, want in zip(box, control['rect']):
                        self.assertLessEqual(abs(got - want), 1, f'{name}: {box} != {control["rect"]}')
                for name in ['Label1(0)', 'Command1', 'Label2', 'Command2', 'Label3', 'Check1', 'Label4',
                             'Label5', 'Label6', 'Label7', 'Command3', 'Text3']:
                    fit = self.browser.run(CAPTION, name)
                    self.assertTrue(fit['fits'], f'{name} at {zoom}: {fit}')
                shots = shots_folder()
                if shots:
                    self.browser.screenshot(os.path.join(shots, f'web-{ENGINE}-{int(zoom * 100)}.png'))

    def hooked(self, folder, hook):
        """Opens the page with `hook` run ahead of all of the page's own scripts."""
        hooked = pathlib.Path(folder, 'tripart.html')
        page = browser.PAGE.read_text(encoding='utf-8')
        hooked.write_text(page.replace('<head>', f'<head><script>{hook}</script>', 1), encoding='utf-8')
        self.browser.navigate(hooked.as_uri())

    def message(self):
        return self.browser.run('return [document.getElementById("message-title").textContent, '
                                'document.getElementById("message-text").textContent]')

    def test_the_page_starts_only_with_every_window_operation_the_library_calls(self):
        cases = [
            ('as built', 'operations => operations', None),
            ('one the page lacks', 'operations => { delete operations.setBusy; return operations; }', 'missing setBusy'),
            ('one misspelt', 'operations => { operations.setbusy = operations.setBusy; delete operations.setBusy; '
                             'return operations; }', 'missing setBusy; not called by the library setbusy'),
        ]
        with tempfile.TemporaryDirectory(prefix='tripart-contract-') as folder:
            for case, change, problem in cases:
                with self.subTest(case):
                    # State: the page's operations changed on their way to the library, by a
                    # script ahead of all of the page's own. Action: the page opens.
                    self.hooked(folder, CONTRACT_HOOK % change)
                    self.browser.wait_until(lambda: self.browser.run(
                        'return document.documentElement.dataset.ready !== undefined || loggedErrors.length > 0'), 30)
                    ready, errors = self.browser.run(
                        'return [document.documentElement.dataset.ready !== undefined, loggedErrors]')
                    # Expected
                    if problem is None:
                        self.assertTrue(ready)
                        self.assertEqual(errors, [])
                    else:
                        self.assertFalse(ready)
                        self.assertFalse(self.displayed('frmtripart'))
                        self.assertEqual(errors[0], 'The page does not implement the window operations the library '
                                                    'calls: ' + problem)
                        self.assertEqual(self.message(), ['Fehler', NOT_STARTED + 'die Seite und ihr Programmcode '
                                                          'passen nicht zusammen. Neu laden kann helfen.'])

    def test_every_failure_ends_in_a_german_message_and_keeps_what_was_typed(self):
        # (case, run ahead of the page's scripts, run once the window is up with texts typed, or
        # None where it never comes up, the cause the message names)
        cases = [
            ('a module the browser refuses', instantiate_fails('new WebAssembly.CompileError("refused")'), None,
             NOT_STARTED + 'dieser Browser hat den Programmcode (WebAssembly) nicht angenommen.'),
            ('no memory for the module', instantiate_fails('new RangeError("Out of memory: forced")'), None,
             NOT_STARTED + 'dem Browser fehlt der Speicher dafür.'),
            ('a module of another build', instantiate_fails('new WebAssembly.LinkError("forced")'), None,
             NOT_STARTED + 'die Seite und ihr Programmcode passen nicht zusammen.'),
            ('an abort in the middle of a run', '',
             'document.getElementById("Command1").click(); try { abort("forced"); } catch (error) {}', 'Abbruch'),
            # Thrown by a script of the page's own: the browser tells a page nothing of what a
            # script of another origin, the driver's, throws.
            ('an uncaught exception', 'window.later = () => setTimeout(() => { throw new Error("forced"); });',
             'later();', 'Skriptfehler'),
            ('a rejected promise', 'window.later = () => setTimeout(() => Promise.reject(new Error("forced")));',
             'later();', 'Skriptfehler'),
            # A run broken off at its third row by an error that is no C++ exception: it passes
            # every C++ clean-up on its way out of the compiled code.
            ('a window operation that throws', at_third_row('throw new Error("forced")'), START, 'Skriptfehler'),
            # The allocator's free on an address beyond the memory reads a block's header there.
            ('a trap in the compiled code', at_third_row('Module._free(-16)'), START, 'Fehler im Programmcode'),
        ]
        with tempfile.TemporaryDirectory(prefix='tripart-failure-') as folder:
            for case, hook, action, cause in cases:
                with self.subTest(case):
                    self.hooked(folder, hook)
                    if action is not None:
                        self.browser.wait_until(lambda: self.browser.run(browser.READY) is not None, 30)
                        self.type_into('txtN(0)', '100')
                        self.type_into('Text5', 'meine Notizen')
                        self.browser.run(action)
                    self.browser.wait_until(self.message_open, 30)
                    title, text = self.message()
                    self.assertEqual(title, 'Fehler')
                    self.assertTrue(self.displayed('message-restart'))
                    if action is None:
                        self.assertEqual(text, cause + ' Neu laden kann helfen.')
                        self.assertEqual(self.browser.run('return document.getElementById("status").textContent'),
                                         'Das Programm konnte nicht starten.')
                        self.assertFalse(self.displayed('frmtripart'))
                        continue
                    self.assertEqual(text, f'Das Programm ist auf einen unerwarteten Fehler gestoßen ({cause}). Was in '
                                           'den Feldern steht, bleibt stehen und lässt sich kopieren. Neu laden kann '
                                           'helfen.')
                    self.assertFalse(self.displayed('Label2'))
                    self.assertEqual((self.value('txtN(0)'), self.value('Text5')), ('100', 'meine Notizen'))
                    if 'trap' in case and shots_folder():
                        self.browser.screenshot(os.path.join(shots_folder(), f'web-{ENGINE}-trap.png'))
                    # "Start" and "=" on the ended runtime show the message again, rather than
                    # nothing, and change nothing. (What the run wrote before it broke off reaches
                    # the table with the next frame.)
                    self.browser.run_async('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))')
                    table = self.value('Text1')
                    for control in ('Command1', 'Command3'):
                        self.browser.click('message-ok')
                        self.assertFalse(self.message_open())
                        self.browser.click(control)
                        self.browser.wait_until(self.message_open)
                        self.assertEqual(self.message(), [title, text])
                    self.assertEqual((self.value('Text1'), self.value('Text5')), (table, 'meine Notizen'))
                    self.assertNotEqual(self.browser.run(ANNOUNCED), 'Die Rechnung ist fertig.')
                    # "Ende" still ends the failed page.
                    self.browser.run('window.close = () => {};')
                    self.browser.click('message-ok')
                    self.browser.click('Command2')
                    self.assertTrue(self.displayed('ended'))

    def test_memory_running_out_in_a_count_gives_the_desktops_message(self):
        # State: the memory taken but for 64 KiB and not to grow. Action: "=" on ever longer
        # numbers, up to one whose count cannot fit. Expected: each counts exactly or ends in the
        # message a failed allocation gives on the desktop, never in an abort.
        self.browser.run(FILL_MEMORY, 1 << 16)
        outcomes = []
        for digits in (10, 1000, 30000):
            number = '7' * digits
            self.browser.run('document.getElementById("Text4").value = arguments[0]', number)
            self.browser.click('Command3')
            if self.message_open():
                outcomes.append(self.message())
                self.browser.click('message-ok')
            else:
                count = native('reporttexts', '--formula', text=number).stdout[:-1].split('\n----\n')[1]
                self.assertEqual(self.value('Text5'), count)
                outcomes.append('counted')
        self.assertEqual(outcomes[0], 'counted')
        self.assertEqual(outcomes[-1], ['Fehler', 'Die Rechnung ist abgebrochen: zu wenig Speicher.'])

    def test_memory_running_out_in_a_run_is_said_and_its_end_not_announced(self):
        # (memory left but for, the message): a run that cannot hold a perimeter's list breaks
        # off as on the desktop and the page goes on; one for which the runtime cannot hold its
        # pause ends the runtime. Neither is announced as done.
        cases = [(1 << 12, 'Die Rechnung ist abgebrochen: zu wenig Speicher.', '12', 'Ergebnis: 3'),
                 (1 << 11, 'Das Programm ist auf einen unerwarteten Fehler gestoßen (zu wenig Speicher). Was in den '
                           'Feldern steht, bleibt stehen und lässt sich kopieren. Neu laden kann helfen.', '12', None)]
        with tempfile.TemporaryDirectory(prefix='tripart-memory-') as folder:
            for left, message, formula, result in cases:
                with self.subTest(left=left):
                    # State: the memory full, no counts warming up in idle time to take a share.
                    self.hooked(folder, 'window.requestIdleCallback = () => 0;')
                    self.browser.wait_until(lambda: self.browser.run(browser.READY) is not None, 30)
                    self.browser.run(RECORD_SAID)
                    self.browser.run(FILL_MEMORY, left)
                    # Action: "Start" on the longest lists, then "=".
                    self.type_into('txtN(0)', '100')
                    self.browser.click('Check1.box')
                    self.browser.click('Command1')
                    self.browser.wait_until(self.message_open)
                    self.assertEqual(self.message(), ['Fehler', message])
                    self.browser.click('message-ok')
                    self.type_into('Text4', formula)
                    self.browser.click('Command3')
                    # Expected: a result where the page went on, and a run's end announced in neither.
                    if result:
                        self.browser.wait_until(lambda: self.browser.run('return said.at(-1)') == result)
                    else:
                        self.assertEqual(self.message(), ['Fehler', message])
                    self.assertNotIn('Die Rechnung ist fertig.', self.browser.run('return said'))

    # Each control's role, as the desktop's accessibility reports it for its kind of control.
    ROLES = {'txtN(0)': 'textbox', 'Command1': 'button', 'Text2': 'textbox', 'Text1': 'textbox', 'Command2': 'button',
             'Check1': 'checkbox', 'VScroll1': 'slider', 'Text3': 'textbox', 'Picture1': 'img',
             'Picture2': 'group', 'Text4': 'textbox', 'Command3': 'button', 'Text5': 'textbox'}

    def test_overlapping_controls_stack_as_designed(self):
        # Where two controls of one container overlap (both shown), the one the design puts in
        # front takes the middle of their overlap.
        stacked = self.browser.run("""const stacked = [];
for (const names of Object.values(Module.design.stacking)) {
  names.forEach((front, i) => names.slice(i + 1).forEach(back => {
    const [a, b] = [front, back].map(name => document.getElementById(name));
    a.hidden = b.hidden = false;
    const [ra, rb] = [a, b].map(e => e.getBoundingClientRect());
    const x = [Math.max(ra.left, rb.left), Math.min(ra.right, rb.right)];
    const y = [Math.max(ra.top, rb.top), Math.min(ra.bottom, rb.bottom)];
    if (x[0] < x[1] && y[0] < y[1]) {
      const hit = document.elementFromPoint((x[0] + x[1]) / 2, (y[0] + y[1]) / 2).closest('.control');
      stacked.push([front, back, hit && hit.id]);
    }
  }));
}
return stacked;""")
        self.assertTrue(stacked)
        self.assertEqual([(front, back, hit) for front, back, hit in stacked if hit != front], [])

    def test_accessible_names_and_roles(self):
        self.assertEqual(set(self.ROLES), set(self.accessible))
        for control, name in self.accessible.items():
            with self.subTest(control=control):
                target = self.browser.run('return (document.getElementById(arguments[0] + ".box") || '
                                          'document.getElementById(arguments[0])).id', control)
                self.assertEqual(self.browser.accessible(target, name, self.ROLES[control]),
                                 (name, self.ROLES[control]))
        # The scroll bar, a slider, says which box it sets and what that box reads, however it
        # came to read it.
        slider = ('const bar = document.getElementById("VScroll1"); return [bar.getAttribute("aria-controls"), '
                  'bar.getAttribute("aria-orientation"), bar.getAttribute("aria-valuetext")]')
        for step, reads in [('at load', '3'), ('txtN(0)', '42'), (Keys.ARROW_UP, '20'), (Keys.ARROW_LEFT, '10'),
                            (Keys.ARROW_RIGHT, '20'), (Keys.END, '100')]:
            if step == 'txtN(0)':
                self.type_into(step, reads)
            elif step != 'at load':
                self.browser.keys_into('VScroll1', step)
            self.assertEqual(self.browser.run(slider), ['txtN(0)', 'vertical', reads], step)

    def test_the_live_region_says_a_result_again(self):
        # State: what the live region holds, recorded as it changes.
        self.browser.run(RECORD_SAID)
        # Action: "=" twice on the same number.
        count = native('reporttexts', '--formula', text='333').stdout[:-1].split('\n----\n')[1]
        for times in (1, 2):
            self.browser.click('Command3')
            self.browser.wait_until(lambda: self.browser.run('return said.filter(text => text === arguments[0]).length',
                                                             f'Ergebnis: {count.strip()}') == times)
        # Expected: the second time from nothing to the whole text again, a change that a screen
        # reader reads.
        said = f'Ergebnis: {count.strip()}'
        self.assertEqual(self.browser.run('return said'), [said, '', said])

    def test_axe_finds_nothing_as_loaded_after_a_run_and_with_the_information_box(self):
        source = AXE.read_text(encoding='utf-8')
        for state, action in [('as loaded', lambda: None), ('after a Start run', lambda: browser.run_start(self.browser)),
                              ('with the information box open', lambda: self.browser.click('cmdinfo'))]:
            with self.subTest(state):
                self.setUp()
                action()
                self.browser.run(source)
                found = self.browser.run_async(AXE_RUN)
                self.assertEqual([f for f in found if tuple(f[:2]) not in AXE_ANSWERED], [])

    def test_after_ende_no_key_or_click_does_anything(self):
        with tempfile.TemporaryDirectory(prefix='tripart-ended-') as folder:
            # State: the page ended by "Ende", what it writes to the console as an error recorded;
            # the tab's closing recorded instead of done (automation opened it, so it would close).
            self.hooked(folder, CONTRACT_HOOK % 'operations => operations')
            self.browser.wait_until(lambda: self.browser.run(browser.READY) is not None, 30)
            self.browser.run('window.close = () => {};')
            self.browser.click('Command2')
            # The focus on the way to start again, the end said to a screen reader.
            self.assertEqual(self.browser.run('return [document.activeElement.id, '
                                              'document.getElementById("announcement").textContent]'),
                             ['restart', 'Das Programm ist beendet. Dieses Fenster kann jetzt geschlossen werden.'])
            # Action: the keys that reach the window's menu and controls, and a click on what is
            # left. The keys are the page's only, dispatched by a script: a browser's own F10 takes
            # the keys that follow to its own menu (Firefox's).
            self.browser.run('''for (const key of ['F10', 'Tab', 'Enter', ' ', 'ArrowUp', 'Escape']) {
  for (const type of ['keydown', 'keyup']) {
    (document.activeElement || document.body).dispatchEvent(new KeyboardEvent(type, {key, bubbles: true}));
  }
}''')
            self.browser.click('ended')
            # Expected: the page's last words and nothing else.
            self.assertEqual(self.browser.run('return [document.getElementById("frmtripart"), loggedErrors, '
                                              'document.getElementById("message").open, '
                                              'document.getElementById("ended").textContent]'),
                             [None, [], False, 'Das Programm ist beendet. Dieses Fenster kann jetzt geschlossen werden.'])
            self.assertTrue(self.displayed('ended'))
            if shots_folder():
                self.browser.screenshot(os.path.join(shots_folder(), f'web-{ENGINE}-ended-f10.png'))
            # "Neu starten" brings the window back: a page loaded anew (the ended one, marked, is
            # ready too until it goes).
            self.browser.run('window.endedPage = true;')
            self.browser.click('restart')
            self.browser.wait_until(lambda: self.browser.run(
                'return !window.endedPage && document.documentElement.dataset.ready !== undefined'), 30)
            self.assertTrue(self.displayed('frmtripart'))

    def test_a_page_whose_script_never_runs_says_so(self):
        shows = 'return ["status", "stalled"].map(id => getComputedStyle(document.getElementById(id)).visibility)'
        self.assertFalse(self.displayed('stalled'))
        with tempfile.TemporaryDirectory(prefix='tripart-stalled-') as folder:
            # State: the page's script made one that the browser cannot parse. Expected: the
            # loading line for 15 seconds, then the line that says the program did not start in
            # its place. The page's clock for its styles' animations is moved on, not waited for.
            page = pathlib.Path(folder, 'tripart.html')
            before, script, after = browser.PAGE.read_text(encoding='utf-8').rpartition('<script>')
            page.write_text(before + script + ')' + after, encoding='utf-8')
            # Its policy refuses it before it could fail to parse.
            self.refusals_expected = True
            self.browser.navigate(page.as_uri())
            at = 'document.getAnimations().forEach(a => { a.currentTime = arguments[0]; });' + shows
            self.assertEqual(self.browser.run(at, 14900), ['visible', 'hidden'])
            self.assertEqual(self.browser.run(at, 15000), ['hidden', 'visible'])
            self.assertEqual(self.browser.run('return document.getElementById("stalled").textContent'),
                             'Das Programm konnte nicht starten: dieser Browser hat sein Skript nicht ausgeführt.')

    def test_keyboard_goes_round_in_the_tab_order_and_works_the_controls(self):
        focusable = sorted((c['tab'], n) for n, c in self.controls.items() if c['focus'])
        order = [name for _, name in focusable]
        active = 'return document.activeElement.closest(".control").id'
        self.assertEqual(self.browser.run(active), order[0])
        visited = []
        for _ in order:
            self.browser.keys(Keys.TAB)
            visited.append(self.browser.run(active))
        self.assertEqual(visited, order[1:] + order[:1])

        # The scroll bar by its keys, then "Start" by the space bar, backwards through the order.
        self.browser.keys_into('VScroll1', Keys.ARROW_UP)
        self.assertEqual(self.value('txtN(0)'), '20')
        self.browser.keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN)
        self.assertEqual(self.value('txtN(0)'), '0')
        self.browser.keys(Keys.ARROW_UP, Keys.ARROW_UP, Keys.ARROW_UP)
        # The page keys step as the arrows do, Home and End go to the ends of its range.
        for key, shown in [(Keys.END, '100'), (Keys.ARROW_UP, '100'), (Keys.PAGE_DOWN, '90'), (Keys.HOME, '0'),
                           (Keys.ARROW_DOWN, '0'), (Keys.PAGE_UP, '10'), (Keys.ARROW_UP, '20'), (Keys.ARROW_UP, '30')]:
            self.browser.keys(key)
            # The slider steps by one where the box steps by ten.
            self.assertEqual([self.value('txtN(0)'), self.browser.run(
                'return document.getElementById("VScroll1").getAttribute("aria-valuenow")')],
                [shown, str(int(shown) // 10)], key)
        back = order.index('VScroll1') - order.index('Command1')
        self.browser.keys(Keys.SHIFT, Keys.TAB * back)
        self.assertEqual(self.browser.run(active), 'Command1')
        self.browser.keys(Keys.SPACE)
        table, list_ = native_reports('30', 0)
        self.browser.wait_until(lambda: self.value('Text1') == table)
        self.assertEqual(self.value('Text2'), list_)
        # Alt pressed and let go alone reaches the menu, as F10 does. Dispatched by a script: a
        # browser's own Alt may open its own menu.
        self.browser.run('''for (const type of ['keydown', 'keyup']) {
  document.activeElement.dispatchEvent(new KeyboardEvent(type, {key: 'Alt', bubbles: true}));
}''')
        self.assertEqual(self.browser.run('return document.activeElement.id'), 'cmdinfo')


    def test_report_boxes_space_and_wrap_their_lines_as_the_desktop(self):
        # Below 30 lines that fill the box: each line more adds the design's spacing; lines of up
        # to 23 characters (the reports' longest) fit, 25 do not (WebKitGTK rounds each character of
        # the 16-pixel face to 10 pixels, the others keep 9.6), none scrolls sideways.
        measure = """const box = document.getElementById(arguments[0]);
box.value = 'x\\n'.repeat(30) + arguments[1];
return [box.scrollHeight, box.scrollWidth <= box.clientWidth, Module.design.reportLine];"""
        for name, text, lines in [('Text1', 'x\nx', 2), ('Text1', 'x\n' * 9, 10), ('Text2', 'x\n' * 9, 10),
                                  ('Text2', '7' * 23, 1), ('Text2', '7' * 25, 2), ('Text2', '7' * 49, 3)]:
            with self.subTest(name=name, text=text):
                one, _, line = self.browser.run(measure, name, 'x')
                height, fits, _ = self.browser.run(measure, name, text)
                self.assertEqual((height - one, fits), ((lines - 1) * line, True))

    def test_list_box_scroll_bar_is_always_there_and_works_by_mouse_wheel_and_keys(self):
        # A fresh box: its own bar hidden, the drawn one inside its right border, nothing to scroll.
        bar = self.bar()
        left, top, width, height = bar['area']
        self.assertEqual(self.browser.run('const e = document.getElementById("Text2"); return e.offsetWidth - e.clientWidth'), 4)
        for got, want in zip(bar['bar'] + bar['up'][3:] + bar['down'][3:],
                             [left + width - 19, top + 2, 17, height - 4, 17, 17]):
            self.assertLessEqual(abs(got - want), 1, bar)
        self.assertFalse(bar['thumbShown'])
        # Filled: the thumb, the shortest, at the top; the box's keys move it to the bottom.
        self.run_largest()
        bar = self.bar()
        self.assertEqual((bar['thumbShown'], bar['thumb'][1], bar['thumb'][3]), (True, bar['track'][1], 8))
        # WebKit takes its time over that: 1.7 s from the key to the scroll on an idle machine
        # here (its editing code walks the 2,700 lines to find their end), over 5 s on a busy one.
        self.browser.keys_into('Text2', Keys.CONTROL, Keys.END)
        self.browser.wait_until(lambda: abs(sum(self.bar()['thumb'][1::2]) - sum(bar['track'][1::2])) <= 1, 30)
        # Clicks from the middle of the text, each from where the one before left the box, the
        # focus staying where it was: (part, where from its centre, scroll position after it).
        self.browser.click('txtN(0)')
        mid = self.browser.run('const e = document.getElementById("Text2"); e.scrollTop = arguments[0]; return e.scrollTop',
                               bar['range'] // 2)
        line, page, centre = bar['line'], bar['view'] // bar['line'] * bar['line'], bar['centre']
        for part, dy, expected in [('down', 0, mid + line), ('down', 0, mid + 2 * line), ('up', 0, mid + line),
                                   ('track', 100, mid + line + page), ('track', -100, mid + line)]:
            x, y = centre[part]
            self.browser.mouse(('move', x, y + dy), ('down',), ('up',))
            self.assertEqual(self.bar()['scrollTop'], expected, (part, dy))
        self.assertEqual(self.browser.run('return document.activeElement.id'), 'txtN(0)')
        # The thumb dragged: the text follows in proportion.
        x, y = self.bar()['centre']['thumb']
        self.browser.mouse(('move', x, y), ('down',), ('move', x, y + 50), ('up',))
        self.assertAlmostEqual(self.bar()['scrollTop'] - mid - line, 50 * bar['range'] / (bar['track'][3] - 8),
                               delta=bar['range'] / 100)
        # A held arrow goes on until let go; the wheel over the bar scrolls the box, not the page.
        held = self.bar()['scrollTop']
        x, y = centre['up']
        self.browser.mouse(('move', x, y), ('down',))
        self.browser.wait_until(lambda: self.bar()['scrollTop'] <= held - 5 * line)
        self.browser.mouse(('up',))
        held = self.bar()['scrollTop']
        self.browser.mouse(('pause', 0.5), ('wheel', *centre['track'], 200))
        self.browser.wait_until(lambda: self.bar()['scrollTop'] > held, 5)
        self.assertEqual(self.bar()['scrollTop'], held + 200)
        self.assertEqual(self.browser.run('return scrollY'), 0)


# Touch, a phone's screen and printing, through Chromium's DevTools.
class DevToolsTest(PageFixture):
    def setUp(self):
        super().setUp()
        self.driver = self.browser.driver

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def touch(self, kind, x, y, at):
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [] if kind == 'touchEnd' else [{'x': x, 'y': y}], 'timestamp': at})

    def tap(self, element, dy=0):
        """A finger on the element's centre, moved by dy in steps, at rest before it lifts as in a
        drag (a flick would leave the browser taking the next tap for stopping it)."""
        x, y = self.driver.execute_script(
            'const r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]',
            element)
        start = time.time()
        self.touch('touchStart', x, y, start)
        for step in range(1, 4) if dy else ():
            self.touch('touchMove', x, y + dy * step / 3, start + 0.1 * step)
        self.touch('touchEnd', x, y + dy, start + (0.6 if dy else 0.05))

    def test_taps_work_the_controls(self):
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1})
        try:
            self.browser.open()
            count = native('reporttexts', '--formula', text='333').stdout[:-1].split('\n----\n')[1]
            table, list_ = native_reports('20', 1)
            # (what is tapped, how far the finger moves on it, what shows that it worked)
            for target, dy, worked in [
                    ('#VScroll1 .up', 0, lambda: self.value('txtN(0)') == '20'),
                    ('#Check1', 0, lambda: self.element('Check1.box').is_selected()),
                    ('#Command1', 0, lambda: (self.value('Text2'), self.value('Text1')) == (list_, table)),
                    ('.drawn .down', 0, lambda: self.bar()['scrollTop'] == self.bar()['line']),
                    ('.drawn .thumb', 30, lambda: self.bar()['thumb'][1] - self.bar()['track'][1] >= 29),
                    ('#Command3', 0, lambda: self.value('Text5') == count)]:
                with self.subTest(target):
                    self.tap(self.driver.find_element(By.CSS_SELECTOR, target), dy)
                    WebDriverWait(self.driver, 10).until(lambda d: worked())
        finally:
            self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})

    # What a finger hits at the corners of a square of 24 × 24 pixels around each control's
    # middle (half a pixel inside, where a browser may round a ring's edge): the control (or its
    # ring), or what else. Where two controls are closer than that, a
    # corner nearer to the other control's box may go to it.
    TARGETS = """
const hits = {};
const distance = (r, x, y) => Math.hypot(Math.max(r.left - x, 0, x - r.right), Math.max(r.top - y, 0, y - r.bottom));
for (const name of arguments[0]) {
  const r = document.getElementById(name).getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
  hits[name] = [[-11, -11], [11, -11], [-11, 11], [11, 11]].map(([dx, dy]) => {
    const hit = document.elementFromPoint(x + dx, y + dy);
    const taker = hit && hit.closest('.control, #menubar button, .ring');
    if (!taker) {
      return String(hit);
    }
    const got = taker.dataset.for || taker.id;
    const other = document.getElementById(got).getBoundingClientRect();
    return got !== name && arguments[0].includes(got) && distance(other, x + dx, y + dy) < distance(r, x + dx, y + dy)
        ? name : got;
  });
}
return [matchMedia('(pointer: coarse)').matches, hits];"""
    # Controls a finger need not hit: the picture boxes do nothing on a click, on the desktop
    # too; the scroll bar is 17 pixels wide by the design, and the start box beside it (61 × 29)
    # sets the same number, the equivalent control that WCAG 2.2 allows (2.5.8, Target Size).
    UNTOUCHED = {'Picture1', 'Picture2', 'VScroll1'}

    def test_touch_targets_of_24_pixels_where_the_pointer_is_coarse(self):
        names = [name for name, control in self.controls.items() if control['focus'] and name not in self.UNTOUCHED]
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1})
        try:
            # At full size, and on phones where the window is drawn smaller: 24 pixels on the screen.
            for width in (None, 360, 412):
                with self.subTest(width=width):
                    if width:
                        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                            'width': width, 'height': 800, 'deviceScaleFactor': 2, 'mobile': True})
                    self.browser.open()
                    coarse, hits = self.driver.execute_script(self.TARGETS, names + ['cmdinfo'])
                    self.assertTrue(coarse)
                    self.assertEqual({name: hit for name, hit in hits.items() if hit != [name] * 4}, {})
        finally:
            self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
            self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})

    # Each control's box on the page after its container's inner corner; the window's; the page's.
    PAGE_BOXES = """
const rect = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
const boxes = {};
for (const name of arguments[0]) {
  const control = document.getElementById(name), container = control.parentElement, hidden = control.hidden;
  control.hidden = false;
  const c = container.getBoundingClientRect(), scale = c.width / container.offsetWidth;
  boxes[name] = [c.left + container.clientLeft * scale, c.top + container.clientTop * scale, ...rect(control)];
  control.hidden = hidden;
}
return {boxes, window: rect(document.getElementById('frmtripart')), client: rect(document.getElementById('client')),
        clientWidth: Module.design.clientWidth, scrollWidth: document.documentElement.scrollWidth};"""

    def test_the_window_fits_a_phone(self):
        # Phones upright from the narrowest, one on its side (wide enough, lower than the window),
        # and back: each a resize of the one page.
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1})
        try:
            for i, (width, height) in enumerate([(360, 740), (320, 568), (430, 932), (740, 360), (1280, 800),
                                                 (360, 740)]):
                with self.subTest(width=width, height=height):
                    self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                        'width': width, 'height': height, 'deviceScaleFactor': 3, 'mobile': True})
                    if i == 0:
                        self.browser.open()
                    WebDriverWait(self.driver, 5).until(lambda d: d.execute_script('return innerWidth') == width)
                    # A frame renders only after the resize event of its new size was handled.
                    self.driver.execute_async_script('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))')
                    shown = self.driver.execute_script(self.PAGE_BOXES, list(self.controls))
                    left, top, outer, _ = shown['window']
                    scale = shown['client'][2] / shown['clientWidth']
                    # Drawn smaller to the whole width where it is wider, else as designed.
                    if width < outer / scale:
                        self.assertLessEqual(abs(outer - width), 1)
                    else:
                        self.assertEqual(scale, 1)
                    self.assertTrue(left >= 0 and top >= 0 and shown['scrollWidth'] <= width, shown['window'])
                    for name, control in self.controls.items():
                        x0, y0, x, y, w, h = shown['boxes'][name]
                        self.assertTrue(0 <= x and x + w <= width + 0.5, name)
                        for got, want in zip([x - x0, y - y0, w, h], control['rect']):
                            self.assertLessEqual(abs(got - want * scale), 1, f'{name} at {scale}')
                    for name in ['Label1(0)', 'Command1', 'Check1', 'Label3', 'Label4', 'Label5', 'Command3']:
                        self.assertTrue(self.driver.execute_script(CAPTION, name)['fits'], name)
                    shots = shots_folder()
                    if shots and i == 0:
                        self.driver.save_screenshot(os.path.join(shots, f'web-phone-{width}.png'))
            # A warning quoting a long start text fits as well.
            self.type_into('txtN(0)', '7' * 300 + ' und so weiter')
            self.tap(self.element('Command1'))
            WebDriverWait(self.driver, 10).until(lambda d: self.element('message').get_attribute('open') is not None)
            self.assertEqual(self.driver.execute_script("""const r = document.getElementById('message').getBoundingClientRect();
                return [r.left >= 0, r.right <= 360, document.documentElement.scrollWidth]"""), [True, True, 360])
        finally:
            self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})

    def test_printing_gives_the_window_and_the_whole_texts(self):
        self.run_largest()
        table, list_ = native_reports('100', 1)
        # The width of a character of the boxes' font in points: pdftotext keeps the text's
        # columns in it (a proportional font would not keep them).
        pitch = self.driver.execute_script("""const context = document.createElement('canvas').getContext('2d');
context.font = getComputedStyle(document.getElementById('Text2')).font;
return context.measureText('0').width * 72 / 96;""")
        pdf = base64.b64decode(self.driver.execute_cdp_cmd('Page.printToPDF', {})['data'])
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, 'print.pdf')
            with open(path, 'wb') as file:
                file.write(pdf)
            printed = subprocess.run(['pdftotext', '-layout', '-fixed', str(pitch), path, '-'],
                                     capture_output=True, text=True, check=True).stdout
            if shots_folder():
                subprocess.run(['pdftoppm', '-png', '-r', '60', '-f', '1', '-l', '2', path,
                                os.path.join(shots_folder(), 'web-print')], check=True)
        # The window down to its formula box, then the whole list and table (2,500 lines, many
        # pages), each line as the box has it, its columns in place, and nothing else.
        lines = printed.splitlines()
        window_end = next(i for i, line in enumerate(lines) if self.element('Label5').text in line)
        first = next(i for i in range(window_end, len(lines)) if lines[i].strip() == list_.splitlines()[0])
        indent = len(lines[first]) - len(lines[first].lstrip())
        self.assertEqual([line[indent:].rstrip() for line in lines[first:] if line.strip()],
                         [line for line in (list_ + '\n' + table).splitlines() if line.strip()])
        self.assertGreater(printed.count('\f'), 40)
        # Afterwards the page holds the texts in its boxes only.
        self.assertEqual(self.driver.execute_script('return document.getElementById("printout").childElementCount'), 0)


# A device with none of the design's families, as an Android tablet has none: a font
# configuration of the test's own with DejaVu's faces only, which the browser and every process
# it starts read (WebKit's driver is started again for the larger scale).
FONTLESS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>%s</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
"""


class WithoutTheDesignsFontsTest(PageFixture):
    @classmethod
    def setUpClass(cls):
        scratch = tempfile.mkdtemp(prefix='tripart-fonts-')
        cls.addClassCleanup(shutil.rmtree, scratch)
        config = os.path.join(scratch, 'fonts.conf')
        with open(config, 'w') as file:
            file.write(FONTLESS % scratch)
        changed = {'FONTCONFIG_FILE': config}
        if shots_folder():
            changed['TRIPART_WEB_SHOTS'] = os.path.join(shots_folder(), 'ohne-schriften')
        saved = {name: os.environ.get(name) for name in changed}
        os.environ.update(changed)
        cls.addClassCleanup(lambda: [os.environ.pop(name) if value is None else os.environ.update({name: value})
                                     for name, value in saved.items()])
        super().setUpClass()

    def test_the_browser_sees_none_of_the_designs_families(self):
        # A family that is there measures otherwise than the fallback behind it.
        missing = self.browser.run("""const design = Module.design;
const context = document.createElement('canvas').getContext('2d');
const width = font => { context.font = font; return context.measureText('Umfang 12: aab aaa* Wij').width; };
return Object.entries(design.substitutes).flat(2).filter(family =>
    width(`16px "${family}", monospace`) !== width('16px monospace'));""")
        self.assertEqual(missing, [])

    test_layout_at_100_percent_and_a_larger_scale = PageTest.test_layout_at_100_percent_and_a_larger_scale
    test_report_boxes_space_and_wrap_their_lines_as_the_desktop = \
        PageTest.test_report_boxes_space_and_wrap_their_lines_as_the_desktop


class ServedFixture(unittest.TestCase):
    KIND = 'nginx'

    @classmethod
    def setUpClass(cls):
        cls.server = served.Server(kind=cls.KIND)
        cls.addClassCleanup(cls.server.close)
        cls._engine = browser.engine(ENGINE)
        cls.browser = cls._engine.__enter__()
        cls.addClassCleanup(cls._engine.__exit__, None, None, None)

    def worker_caches(self):
        return self.browser.run_async(served.WORKER)

    def tearDown(self):
        # Nothing the page did was refused under its security policy, where it is still open.
        self.assertIn(self.browser.run('return window.refusedByPolicy ?? []'), [[]])


def integrity(path):
    return 'sha384-' + base64.b64encode(hashlib.sha384(path.read_bytes()).digest()).decode()


def new_build(folder, build):
    """The folder's build made anew, as the next release would be: another page (a meta element
    says "new"), another script under another hashed name, the worker with the new files'
    hashes under another build's name. Answers the files that changed, the worker first."""
    files = {}
    page = (folder / 'index.html').read_text()
    # The program's script: the page's last.
    old_script = re.findall(r'<script src="(tripart\.[0-9a-f]+\.js)">', page)[-1]
    script = folder / old_script.replace('.js', 'a.js')
    script.write_text((folder / old_script).read_text() + '\n// the next release\n')
    page = page.replace('<head>', '<head><meta name="build" content="new">', 1).replace(old_script, script.name)
    (folder / 'index.html').write_text(page)
    worker = (folder / 'serviceworker.js').read_text().replace(build, build + '-new')
    for name in ('index.html', script.name):
        files[name] = integrity(folder / name)
    worker = re.sub(f'"{re.escape(old_script)}": "[^"]*"', f'"{script.name}": "{files[script.name]}"', worker)
    worker = re.sub(r'"index\.html": "[^"]*"', f'"index.html": "{files["index.html"]}"', worker)
    (folder / 'serviceworker.js').write_text(worker)
    (folder / old_script).unlink()
    return ['serviceworker.js', script.name, 'index.html']


class ServedTest(ServedFixture):
    # The page's build, and whether it is the new one, as the page shows them.
    SHOWN = 'return document.querySelector("meta[name=build]")?.content || "old"'

    def test_behind_redirects_offline_and_a_new_build_copied_file_by_file(self):
        url = self.server.url
        build = re.search(r"cacheName = prefix \+ '(.*)'", (served.FOLDER / 'serviceworker.js').read_text())[1]
        # State: the first visit by the folder's name without its slash (the server sends it on
        # to the folder); the worker in charge, its cache filled.
        self.browser.open(url[:-1])
        self.assertEqual(self.worker_caches(), [f'tripart {url} {build}'])
        # Action: visits by the page's name, which the server sends to its folder, then without the
        # server; "Start".
        for name in ('index.html', '', 'index.html'):
            self.browser.open(url + name)
        self.server.stop()
        self.browser.open(url)
        self.browser.run('document.getElementById("txtN(0)").value = "20"')
        browser.run_start(self.browser)
        # Expected: the window, and the native run's reports.
        self.assertEqual((self.browser.run('return document.getElementById("Text1").value'),
                          self.browser.run('return document.getElementById("Text2").value')),
                         native_reports('20', 0))
        # A new build copied onto the server file by file, the worker first, the page last, with
        # one file the server cannot read until the end. Until the folder is whole and readable
        # each try to install it fails and the old build works on; then the new one takes the old
        # one's place.
        self.server.start()
        # Another copy of the app in a folder beside it, visited: another app, with a cache of its own.
        other = self.server.folder.with_name('andere')
        shutil.copytree(served.FOLDER, other)
        other_url = url.replace(f'/{self.server.folder.name}/', '/andere/')
        self.browser.open(other_url)
        self.worker_caches()
        other_cache = f'tripart {other_url} {build}'
        self.browser.open(url)
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch, 'web')
            shutil.copytree(served.FOLDER, folder)
            changed = new_build(folder, build)
            unreadable = self.server.folder / 'manifest.webmanifest'
            steps = [(f'{name} copied', lambda name=name: shutil.copy(folder / name, self.server.folder / name))
                     for name in changed]
            steps[-1:-1] = [('one file unreadable', lambda: unreadable.chmod(0))]
            steps.append(('all readable', lambda: unreadable.chmod(0o644)))
            for i, (step, act) in enumerate(steps):
                with self.subTest(step=step):
                    act()
                    state, caches = self.browser.run_async(served.UPDATE)
                    whole = i == len(steps) - 1
                    self.assertEqual(state, 'activated' if whole else 'redundant')
                    self.assertEqual(sorted(caches), sorted([f'tripart {url} {build}{"-new" if whole else ""}',
                                                             other_cache]))
                    self.browser.open(url)
                    self.assertEqual(self.browser.run(self.SHOWN), 'new' if whole else 'old')

    def test_in_a_teachers_folder_it_answers_for_its_own_files_only_and_goes_once_deleted(self):
        # State: the app in a folder beside a worksheet and a folder of solutions; visited once,
        # its worker in charge.
        url = self.server.url
        (self.server.folder / 'arbeitsblatt.html').write_text('<title>Arbeitsblatt</title>')
        (self.server.folder / 'loesungen').mkdir(mode=0o755)
        (self.server.folder / 'loesungen' / 'index.html').write_text('<meta charset="utf-8"><title>Lösungen</title>')
        self.browser.open(url)
        self.worker_caches()
        # Expected: the other files as the server has them.
        for name, title in [('arbeitsblatt.html', 'Arbeitsblatt'), ('loesungen/', 'Lösungen')]:
            self.browser.navigate(url + name)
            self.assertEqual(self.browser.run('return document.title'), title)
        # Action: the app's files deleted from the folder; a visit, then another.
        self.addCleanup(self.server.put, served.FOLDER)
        for file in served.FOLDER.iterdir():
            (self.server.folder / file.name).unlink()
        self.browser.open(url)
        self.browser.wait_until(lambda: self.browser.run_async(
            'const done = arguments[0]; navigator.serviceWorker.getRegistration().then(r => done(!r));'), 10)
        self.assertEqual([name for name in self.browser.run_async('caches.keys().then(arguments[0])')
                          if name.startswith(f'tripart {url} ')], [])
        self.browser.navigate(url)
        # Expected: the first from the cache, the second what the server now has there.
        self.assertIsNone(self.browser.run('return document.getElementById("frmtripart")'))

    def test_the_window_as_in_the_single_file_with_its_faces_loaded_before_it_shows(self):
        # The controls' boxes, fonts and texts, and the page's faces, as the window first shows.
        window = """return [[...document.querySelectorAll('#frmtripart *')].map(e => {
  const r = e.getBoundingClientRect();
  return [e.id, e.tagName, r.left, r.top, r.width, r.height, getComputedStyle(e).font, e.value ?? e.textContent];
}), [...document.fonts].map(face => `${face.family.replace(/"/g, '')} ${face.status}`).sort()];"""
        self.browser.open()
        single = self.browser.run(window)
        self.browser.open(self.server.url)
        controls, faces = self.browser.run(window)
        self.assertEqual(controls, single[0])
        self.assertEqual(faces, ['tripart Mono loaded', 'tripart Sans loaded', 'tripart Sans loaded'])


class ApacheTest(ServedTest):
    KIND = 'apache'


class StartFailureTest(ServedFixture):
    # The folder on the server with a change of `change`'s, in a folder of its own each time, so
    # that no worker of another case answers for it, nor is still being installed when the next
    # case opens its folder (a page opened while its folder's worker installs stays without it).
    def broken(self, name, change):
        folder = self.server.folder.with_name(name)
        shutil.copytree(served.FOLDER, folder)
        change(folder)
        served.readable(folder)
        return self.server.url.replace(f'/{self.server.folder.name}/', f'/{name}/')

    @staticmethod
    def hooked(script):
        """A change that runs script ahead of the page's own."""
        def change(folder):
            page = folder / 'index.html'
            page.write_text(page.read_text().replace('<head>', f'<head><script>{script}</script>', 1))
        return change

    def test_an_error_of_another_origin_is_not_the_programs(self):
        # As the browser reports an extension's error to a page from a server: no error, no file.
        self.browser.open(self.broken('fremd', lambda folder: None))
        self.browser.run("dispatchEvent(new ErrorEvent('error', {message: 'Script error.'}))")
        self.assertEqual(self.browser.run('return document.documentElement.dataset.state'), 'ready')

    def test_a_browser_that_cannot_unpack_takes_the_unpacked_webassembly(self):
        self.browser.open(self.broken('ungepackt', self.hooked('delete window.DecompressionStream;')))

    def test_a_start_that_fails_on_the_way_names_its_cause(self):
        def without(pattern):
            return lambda folder: next(folder.glob(pattern)).unlink()

        # The network gone as the page asks for its WebAssembly.
        offline = self.hooked('''
const online = fetch;
window.fetch = (url, ...rest) => (String(url).includes('.wasm') ? Promise.reject(new TypeError('offline'))
                                                               : online(url, ...rest));
''')
        start = 'Das Programm konnte nicht starten: '
        cases = [
            ('the WebAssembly missing', without('tripart.*.wasm.gz'), 'message',
             start + 'der Server hat den Programmcode (WebAssembly) nicht geliefert (Fehler 404). Neu laden kann helfen.'),
            # The program's script, the largest of the page's.
            ('the script missing', lambda folder: max(
                (folder / script for script in re.findall(r'<script src="([^"]+)"', (folder / 'index.html').read_text())),
                key=lambda path: path.stat().st_size).unlink(), 'status',
             start + 'der Server hat sein Skript nicht geliefert (Fehler 404). Neu laden kann helfen.'),
            ('no network', offline, 'message',
             start + 'es besteht keine Verbindung zum Server. Neu laden kann helfen.'),
        ]
        for i, (case, change, where, text) in enumerate(cases):
            with self.subTest(case):
                self.browser.navigate(self.broken(f'kaputt-{i}', change))
                shown = ('return document.getElementById("message").open && '
                         'document.getElementById("message-text").textContent' if where == 'message' else
                         'return document.documentElement.dataset.state === "failed" && '
                         'document.getElementById("status").textContent')
                self.browser.wait_until(lambda: self.browser.run(shown), 30)
                self.assertEqual(self.browser.run(shown), text)
                self.assertTrue(self.browser.run('return [...document.querySelectorAll(".restart")].some('
                                                 'b => b.getClientRects().length > 0)'))


class InstallTest(ServedFixture):
    ICONS = """const done = arguments[arguments.length - 1];
Promise.all(arguments[0].map(src => new Promise((resolve, reject) => {
  const image = new Image();
  image.onload = () => {
    const context = Object.assign(document.createElement('canvas'), {width: image.naturalWidth,
                                                                      height: image.naturalHeight}).getContext('2d');
    context.drawImage(image, 0, 0);
    resolve([image.naturalWidth, image.naturalHeight, context.getImageData(0, 0, 1, 1).data[3]]);
  };
  image.onerror = () => reject(src);
  image.src = src;
}))).then(done, src => done(`${src} does not load`));"""

    def test_installable_by_chromiums_check_with_the_manifests_fields_and_icons(self):
        driver = self.browser.driver
        self.browser.open(self.server.url)
        self.worker_caches()
        self.assertEqual(driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])
        manifest = driver.execute_cdp_cmd('Page.getAppManifest', {})
        self.assertEqual(manifest['errors'], [])
        fields = json.loads(manifest['data'])
        # The app is its folder: two copies in two folders of one server are two apps.
        self.assertEqual(driver.execute_cdp_cmd('Page.getAppId', {})['appId'], self.server.url)
        # The desktop's names; the page's own colours; the start address opens the page.
        desktop = (browser.ROOT / 'packaging' / 'de.tripart.Tripart.desktop').read_text()
        self.assertEqual(fields['name'], re.search('^Name=(.*)$', desktop, re.M)[1])
        self.assertEqual((fields['short_name'], fields['lang'], fields['display']), ('Dreiecke', 'de', 'standalone'))
        self.assertEqual([fields['theme_color'], fields['background_color']], driver.execute_script(
            """const hex = colour => '#' + colour.match(/\\d+/g).slice(0, 3).map(c => (+c).toString(16).padStart(2, '0')).join('');
return [document.querySelector('meta[name=theme-color]').content, hex(getComputedStyle(document.body).backgroundColor)];"""))
        self.assertEqual(driver.execute_async_script(
            'fetch(new URL(arguments[0], arguments[1])).then(r => arguments[2](r.url + " " + r.headers.get("content-type")))',
            fields['start_url'], manifest['url']), f'{self.server.url} text/html')
        # Each icon of its size; the maskable one and Apple's fill their square to the corners.
        icons = [(icon['src'], icon['sizes'], icon.get('purpose', 'any')) for icon in fields['icons']]
        apple = driver.execute_script('return document.querySelector("link[rel=apple-touch-icon]").href')
        drawn = self.browser.run_async(self.ICONS, [src for src, _, _ in icons] + [apple])
        self.assertEqual([f'{w}x{h}' for w, h, _ in drawn], [sizes for _, sizes, _ in icons] + ['180x180'])
        self.assertEqual({sizes for _, sizes, purpose in icons if purpose == 'any'}, {'192x192', '512x512'})
        self.assertEqual([alpha for (_, _, purpose), (_, _, alpha) in zip(icons + [('', '', 'maskable')], drawn)
                          if purpose == 'maskable'], [255, 255])
        # The single file, for a disk, names neither.
        self.assertNotRegex(browser.PAGE.read_text(), 'serviceWorker|rel="manifest"')


if __name__ == '__main__':
    NATIVE, ENGINE, REPORT = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
    if ENGINE == 'webkit' and not os.environ.get('TRIPART_XSESSION'):
        # WebKitGTK has no headless mode: it draws on an X server of its own.
        xsession = str(browser.ROOT / 'tools' / 'xsession.sh')
        os.execv(xsession, [xsession, '--bare', sys.executable, os.path.abspath(__file__), NATIVE, ENGINE, REPORT,
                            *sys.argv[1:]])
    if ENGINE != 'chromium':
        del DevToolsTest, InstallTest
    browser.run_suite(REPORT)
