// Debian's Firefox ESR, headless, driven over WebDriver BiDi by puppeteer-core, for the page's
// suite and benchmark in Python (browser.py): one request a line on standard input, one answer a
// line on standard output, both JSON. Nothing is fetched from a network: every proxy points at
// a closed port but for 127.0.0.1, where the tests serve the page, and Firefox's own services
// are off.
//   node firefox.mjs WIDTH HEIGHT SCALE
import puppeteer from 'puppeteer-core';
import readline from 'node:readline';

const [width, height, scale] = process.argv.slice(2).map(Number);
const closed = {host: '127.0.0.1', port: 9};
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: '/usr/bin/firefox-esr',
  headless: true,
  extraPrefsFirefox: {
    'network.proxy.type': 1,
    'network.proxy.http': closed.host, 'network.proxy.http_port': closed.port,
    'network.proxy.ssl': closed.host, 'network.proxy.ssl_port': closed.port,
    'network.proxy.allow_hijacking_localhost': true,
    // Except for the tests' own server of the page on the loopback address (served.py).
    'network.proxy.no_proxies_on': '127.0.0.1',
    'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
    // The benchmark's clock: Firefox rounds performance.now() to whole milliseconds by default,
    // as coarse as the difference between the page's run and its floor.
    'privacy.reduceTimerPrecision': false,
  },
});
// A tab of its own: in the tab Firefox starts with, a key never activates a button. The page's
// "Ende" may close a tab that automation opened, as a script may close one it opened; the next
// request gets a new one.
let page;
let factor = scale;
async function tab() {
  if (!page || page.isClosed()) {
    page = await browser.newPage();
    await page.setViewport({width, height, deviceScaleFactor: factor});
  }
  return page;
}

// WebDriver's key codes, as Selenium's Keys spells them, by the names puppeteer gives them.
const keyNames = {
  '\ue003': 'Backspace', '\ue004': 'Tab', '\ue006': 'Enter', '\ue007': 'Enter', '\ue008': 'Shift',
  '\ue009': 'Control', '\ue00a': 'Alt', '\ue00c': 'Escape', '\ue00d': ' ', '\ue00e': 'PageUp',
  '\ue00f': 'PageDown', '\ue010': 'End', '\ue011': 'Home', '\ue012': 'ArrowLeft', '\ue013': 'ArrowUp',
  '\ue014': 'ArrowRight', '\ue015': 'ArrowDown', '\ue017': 'Delete', '\ue031': 'F10',
};
const modifiers = new Set(['Shift', 'Control', 'Alt']);

// The keys as WebDriver's Element Send Keys has them: a modifier stays down until the end.
async function press(keys) {
  const held = [];
  for (const key of [...keys.join('')]) {
    const name = keyNames[key];
    if (modifiers.has(name)) {
      await page.keyboard.down(name);
      held.push(name);
    } else if (name || held.length) {
      await page.keyboard.press(name ?? key);
    } else {
      await page.keyboard.type(key);
    }
  }
  for (const name of held.reverse()) {
    await page.keyboard.up(name);
  }
}

const byId = id => `[id="${id}"]`;

// A script as WebDriver's Execute Script takes it: a function body that reads `arguments`; the
// asynchronous one ends by calling its last argument.
function run(body, args, isAsync) {
  return page.evaluate((body, args, isAsync) => {
    const script = new Function(body);
    return isAsync ? new Promise(resolve => script.apply(window, [...args, resolve])) : script.apply(window, args);
  }, body, args, isAsync);
}

const requests = {
  open: ({url}) => page.goto(url).then(() => null),
  run: ({body, args}) => run(body, args, false),
  runAsync: ({body, args}) => run(body, args, true),
  click: ({id}) => page.click(byId(id)),
  keys: ({keys}) => press(keys),
  keysInto: async ({id, keys}) => { await page.focus(byId(id)); await press(keys); },
  mouse: async ({steps}) => {
    for (const [kind, ...at] of steps) {
      if (kind === 'wheel') {
        await page.mouse.move(at[0], at[1]);
        await page.mouse.wheel({deltaY: at[2]});
      } else if (kind === 'move') {
        await page.mouse.move(at[0], at[1]);
      } else if (kind === 'pause') {
        await new Promise(resolve => setTimeout(resolve, at[0] * 1000));
      } else {
        await page.mouse[kind]();
      }
    }
  },
  scale: request => { factor = request.factor; return page.setViewport({width, height, deviceScaleFactor: factor}); },
  // The ids of the elements with this accessible name and role: BiDi finds elements by them in
  // the accessibility tree, but does not tell an element's.
  named: async ({name, role}) => {
    const found = await page.$$(`aria/${name}[role="${role}"]`);
    return Promise.all(found.map(e => e.evaluate(e => e.id)));
  },
  screenshot: ({path}) => page.screenshot({path}).then(() => null),
  pdf: ({path}) => page.pdf({path, printBackground: true}).then(() => null),
};

const lines = readline.createInterface({input: process.stdin});
for await (const line of lines) {
  const {op, ...request} = JSON.parse(line);
  let answer;
  try {
    await tab();
    answer = {value: (await requests[op](request)) ?? null};
  } catch (error) {
    answer = {error: String(error.message || error)};
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
await browser.close();
