"""The browser engines the web page is tested and measured in, each from Debian's packages, each
with a fresh profile, opening the page from its file with nothing fetched from a network, behind
one small interface (Browser):
    chromium  Chromium, headless, through ChromeDriver (Selenium), and DevTools for the scale
    firefox   Firefox ESR, headless, over WebDriver BiDi (puppeteer-core from npm: firefox.mjs)
    webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (Selenium), on the X server of
              tools/xsession.sh; the engine of every browser on an iPad or iPhone
Scripts are WebDriver's: a function body that reads `arguments`, the asynchronous ones ending
by calling the last argument. Keys are WebDriver's too (Selenium's Keys); a modifier among them
stays down until the end of the call. The mouse is moved in steps (Browser.mouse): ('move', X, Y)
to a point of the viewport, in CSS pixels; ('down',) and ('up',) with the left button; ('pause',
SECONDS); ('wheel', X, Y, DY) over a point."""
import contextlib
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import sys
import time
import unittest
import xml.etree.ElementTree as ET

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.options import ArgOptions

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE = ROOT / 'dist' / 'tripart.html'
ENGINES = ('chromium', 'firefox', 'webkit')
VIEWPORT = (900, 800)
MODIFIERS = {Keys.SHIFT, Keys.CONTROL, Keys.ALT}

READY = 'return document.documentElement.dataset.ready === undefined ? null : document.documentElement.dataset.ready'


class Browser:
    # The scale at which the layout is checked beside 100 %: a display at 150 %, or 200 % where
    # an engine takes whole numbers only.
    larger_scale = 1.5

    def open(self, url=None):
        """Opens the page (or another file) and waits until its window is built; returns the
        time the page took to be ready, in milliseconds since the navigation began."""
        self.navigate(url or PAGE.as_uri())
        deadline = time.monotonic() + 30
        while (ready := self.run(READY)) is None:
            if time.monotonic() > deadline:
                raise TimeoutError('the page did not get ready in 30 s')
            time.sleep(0.05)
        return float(ready)

    def wait_until(self, condition, seconds=10):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                raise TimeoutError('waited in vain')
            time.sleep(0.02)


class SeleniumBrowser(Browser):
    def __init__(self, driver):
        self.driver = driver

    def navigate(self, url):
        self.driver.get(url)

    def run(self, body, *args):
        return self.driver.execute_script(body, *args)

    def run_async(self, body, *args):
        return self.driver.execute_async_script(body, *args)

    def click(self, name):
        self.driver.find_element(By.ID, name).click()

    def keys_into(self, name, *keys):
        self.driver.find_element(By.ID, name).send_keys(*keys)

    def keys(self, *keys):
        chain, held = ActionChains(self.driver), []
        for key in ''.join(keys):
            if key in MODIFIERS:
                chain.key_down(key)
                held.append(key)
            else:
                chain.send_keys(key)
        for key in reversed(held):
            chain.key_up(key)
        chain.perform()

    def accessible(self, name, expected_name, expected_role):
        """The element's accessible name and computed role, as the engine's driver tells them."""
        element = self.driver.find_element(By.ID, name)
        # Chromium names ARIA's "img" by its newer synonym.
        return element.accessible_name, {'image': 'img'}.get(element.aria_role, element.aria_role)

    def mouse(self, *steps):
        for step in steps:
            builder = ActionBuilder(self.driver, duration=0)
            kind, *at = step
            if kind == 'wheel':
                x, y, dy = at
                builder.wheel_action.scroll(x=round(x), y=round(y), delta_y=dy)
            elif kind == 'move':
                builder.pointer_action.move_to_location(round(at[0]), round(at[1]))
            elif kind == 'pause':
                builder.pointer_action.pause(at[0])
            else:
                getattr(builder.pointer_action, f'pointer_{kind}')()
            builder.perform()

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))


class Chromium(SeleniumBrowser):
    name = 'chromium'

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='tripart-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for arg in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                    '--disable-background-networking', '--disable-component-update', '--disable-sync',
                    f'--user-data-dir={self.profile}', '--window-size=%d,%d' % VIEWPORT,
                    # No name resolves: the page must need nothing beyond its own file, or its
                    # own folder from the tests' server on the loopback address (served.py).
                    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'):
            options.add_argument(arg)
        super().__init__(webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options))
        # The tests paste through the clipboard, as a user does. Once a key was pressed on a
        # page, Chromium asks for the permission of a write after a user's gesture instead.
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': 'file://', 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})

    def set_scale(self, factor):
        """Scales the page as a display scaled by `factor` does: CSS pixels stay, device pixels grow."""
        width, height = VIEWPORT
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': width, 'height': height, 'deviceScaleFactor': factor, 'mobile': False})

    def put_on_clipboard(self, text):
        self.run_async('navigator.clipboard.writeText(arguments[0]).then(arguments[1])', text)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class _MiniBrowserOptions(ArgOptions):
    # WebKitWebDriver refuses the capabilities Selenium adds of its own ("Failed to match
    # capabilities"); and a browser started with arguments of ours needs --automation among them,
    # or the session never starts.
    def to_capabilities(self):
        return {'browserName': 'MiniBrowser', 'webkitgtk:browserOptions': {
            'binary': '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', 'args': ['--automation']}}

    @property
    def default_capabilities(self):
        return {}


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class WebKit(SeleniumBrowser):
    name = 'webkit'
    # GTK scales by whole numbers only.
    larger_scale = 2

    def __init__(self):
        if not os.environ.get('DISPLAY'):
            raise RuntimeError('WebKitGTK needs an X server: run this under tools/xsession.sh')
        self.service = None
        self.start(1)

    def start(self, factor):
        port = free_port()
        # A profile of its own through XDG's folders, and GTK's scale as the display's.
        self.home = tempfile.mkdtemp(prefix='tripart-webkit-')
        env = dict(os.environ, GDK_SCALE=str(factor), XDG_CACHE_HOME=f'{self.home}/cache',
                   XDG_DATA_HOME=f'{self.home}/data', XDG_CONFIG_HOME=f'{self.home}/config')
        self.service = subprocess.Popen(['/usr/bin/WebKitWebDriver', f'--port={port}'], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The session is asked for once the driver listens.
        deadline = time.monotonic() + 10
        while True:
            try:
                socket.create_connection(('127.0.0.1', port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or self.service.poll() is not None:
                    raise RuntimeError('WebKitWebDriver did not start')
                time.sleep(0.05)
        super().__init__(webdriver.Remote(f'http://127.0.0.1:{port}', options=_MiniBrowserOptions()))
        self.driver.set_window_size(*VIEWPORT)
        self.factor = factor

    def set_scale(self, factor):
        if factor != self.factor:
            self.close()
            self.start(factor)

    def put_on_clipboard(self, text):
        # The page may not write the clipboard here; the X server's clipboard serves it instead,
        # as another program's copy would.
        subprocess.run(['xclip', '-selection', 'clipboard'], input=text.encode(), stderr=subprocess.DEVNULL, check=True)
        # xclip takes the clipboard in the background, once it has let go of the terminal.
        self.wait_until(lambda: subprocess.run(['xclip', '-selection', 'clipboard', '-o'],
                                               capture_output=True).stdout == text.encode())

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.service.terminate()
            self.service.wait()
            shutil.rmtree(self.home, ignore_errors=True)


class Firefox(Browser):
    name = 'firefox'

    def __init__(self):
        self.factor = 1
        self.process = subprocess.Popen(['node', str(pathlib.Path(__file__).with_name('firefox.mjs')),
                                         *map(str, VIEWPORT), '1'],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def request(self, op, **arguments):
        self.process.stdin.write(json.dumps({'op': op, **arguments}) + '\n')
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f'Firefox\'s driver ended (exit status {self.process.wait()})')
        answer = json.loads(line)
        if 'error' in answer:
            raise RuntimeError(f'{op}: {answer["error"]}')
        return answer['value']

    def navigate(self, url):
        self.request('open', url=url)

    def run(self, body, *args):
        return self.request('run', body=body, args=list(args))

    def run_async(self, body, *args):
        return self.request('runAsync', body=body, args=list(args))

    def click(self, name):
        self.request('click', id=name)

    def keys_into(self, name, *keys):
        self.request('keysInto', id=name, keys=list(keys))

    def keys(self, *keys):
        self.request('keys', keys=list(keys))

    def mouse(self, *steps):
        self.request('mouse', steps=[list(step) for step in steps])

    def set_scale(self, factor):
        self.request('scale', factor=factor)

    def accessible(self, name, expected_name, expected_role):
        # BiDi finds the elements of a name and a role in the accessibility tree, but does not
        # tell an element's: they are the expected ones when it finds this element by them.
        # Firefox's tree, as Chromium's, names ARIA's "img" by its newer synonym.
        found = self.request('named', name=expected_name, role={'img': 'image'}.get(expected_role, expected_role))
        if name in found:
            return expected_name, expected_role
        return f'(not found by its name and role; they find {found})', None

    def put_on_clipboard(self, text):
        self.run_async('navigator.clipboard.writeText(arguments[0]).then(arguments[1])', text)

    def screenshot(self, path):
        self.request('screenshot', path=str(path))

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


@contextlib.contextmanager
def engine(name):
    browser = {'chromium': Chromium, 'firefox': Firefox, 'webkit': WebKit}[name]()
    try:
        yield browser
    finally:
        browser.close()


# Clicks "Start" on a start that runs and returns, in milliseconds, how long the page took until
# the run hid its busy label again, which it does last, and the texts were laid out.
RUN_START = '''
const done = arguments[arguments.length - 1];
const busy = document.getElementById('Label2');
new MutationObserver((records, observer) => {
  if (busy.hidden) {
    observer.disconnect();
    document.getElementById('Text1').scrollHeight + document.getElementById('Text2').scrollHeight;
    done(performance.now() - t0);
  }
}).observe(busy, {attributes: true, attributeFilter: ['hidden']});
// Empty boxes, so that the run's texts are new to them and laid out afresh.
document.getElementById('Text1').value = document.getElementById('Text1').defaultValue;
document.getElementById('Text2').value = document.getElementById('Text2').defaultValue;
document.getElementById('Text1').scrollHeight + document.getElementById('Text2').scrollHeight;
const t0 = performance.now();
document.getElementById('Command1').click();
'''


def run_start(browser):
    return browser.run_async(RUN_START)


def run_suite(report):
    """Runs the calling module's tests as unittest.main does, and writes each case's outcome to
    the JUnit file report, the format the test command counts every stage's tests in."""
    cases = {}

    class Result(unittest.TextTestResult):
        def startTest(self, test):
            cases[test.id()] = time.monotonic()
            super().startTest(test)

        def stopTest(self, test):
            cases[test.id()] = time.monotonic() - cases[test.id()]
            super().stopTest(test)

    result = unittest.main(verbosity=2, exit=False, testRunner=unittest.TextTestRunner(
        verbosity=2, resultclass=Result)).result
    outcomes = {}
    # A failed subtest fails its case; a class whose set-up failed is a case of its own.
    for kind, listed in (('skipped', result.skipped), ('failure', result.failures), ('error', result.errors)):
        for test, text in listed:
            name = getattr(test, 'test_case', test).id()
            cases.setdefault(name, 0)
            outcomes[name] = (kind, text)
    suite = ET.Element('testsuite', name=os.path.basename(report), tests=str(len(cases)))
    for name, seconds in cases.items():
        classname, _, method = name.rpartition('.')
        case = ET.SubElement(suite, 'testcase', classname=classname, name=method, time=f'{seconds:.3f}')
        if name in outcomes:
            kind, text = outcomes[name]
            ET.SubElement(case, kind, message=text.strip().splitlines()[-1] if text.strip() else kind).text = text
    ET.ElementTree(suite).write(report, encoding='utf-8', xml_declaration=True)
    sys.exit(not result.wasSuccessful())
