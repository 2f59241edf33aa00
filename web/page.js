// The window of the web page. It draws frmtripart from the design the compiled library hands
// over (Module.page.draw), gives the library the page's controls as its window operations, and
// passes each event to the library's handler (library). It computes and decides nothing itself;
// what it works out is how to draw: the window on a screen narrower than it, the drawn scroll
// bars. Every failure, from a browser that refuses the compiled code to an error in the middle
// of a run, ends in one German message (fail).
// It runs before the runtime (--pre-js), so that the failure path is in place before anything
// can fail; in a scope of its own, apart from the runtime's names.
(() => {
'use strict';

const kindTags = {label: 'div', textbox: 'input', button: 'button', checkbox: 'label', vscrollbar: 'div',
                  picturebox: 'div'};
const systemColours = {background: 'ButtonFace', foreground: 'ButtonText', boxBackground: 'Field',
                       boxForeground: 'FieldText'};
const turnMessage = 'tripart: the run\'s turn';
// Milliseconds a live region stays empty before an announcement: a few of the browser's frames.
const announceDelay = 100;
// Milliseconds the window waits for the page's own faces before it shows in the design's.
const fontsWait = 3000;

// The page's life, one state at a time; `life.to` is the only place it changes, and every
// handler asks it what it may do.
//   loading  the runtime on its way, the window not yet shown
//   ready    the window shown and waiting
//   running  a Start run under way; between its turns the window works as ever
//   failed   a failure ended the runtime for good: its message shown, the boxes kept to copy
//            from; whatever would call the compiled code shows the message again
//   ended    „Ende": the window gone, the page's last words in its place; no key or click
//            does anything more
const transitions = {
  loading: ['ready', 'failed'],
  ready: ['running', 'failed', 'ended'],
  running: ['ready', 'failed', 'ended'],
  failed: ['ended'],
  ended: [],
};
const life = {
  state: 'loading',
  is(...states) {
    return states.includes(this.state);
  },
  to(next) {
    if (!transitions[this.state].includes(next)) {
      throw new Error(`tripart: no way from ${this.state} to ${next}`);
    }
    this.state = next;
    // For the styles (shell.html: the page whose script never runs) and whoever tests the page.
    document.documentElement.dataset.state = next;
  },
};
document.documentElement.dataset.state = life.state;

// The library's failure title (kFailureTitle): the library may not be there to ask.
const failureTitle = 'Fehler';
const reloadHint = 'Neu laden kann helfen.';

// What a failure is put down to, as its message names it; the engine's own words, in English
// and for whoever looks into it, go to the console only.
const startCauses = {
  refused: 'dieser Browser hat den Programmcode (WebAssembly) nicht angenommen',
  memory: 'dem Browser fehlt der Speicher dafür',
  mismatch: 'die Seite und ihr Programmcode passen nicht zusammen',
  offline: 'es besteht keine Verbindung zum Server',
};
const notDelivered = status => `der Server hat den Programmcode (WebAssembly) nicht geliefert (Fehler ${status})`;
const runCauses = {
  abort: 'Abbruch',
  program: 'Fehler im Programmcode',
  memory: 'zu wenig Speicher',
  script: 'Skriptfehler',
};
const engine = typeof WebAssembly === 'object' ? WebAssembly : {};
const sameOrigin = url => {
  try {
    return new URL(url, location.href).origin === location.origin;
  } catch (invalid) {
    return false;
  }
};
const isA = (error, type) => typeof type === 'function' && error instanceof type;
const detail = error => String(error && error.message || error);
const outOfMemory = error => isA(error, RangeError) && /memory|alloc/i.test(detail(error));
// A trap of the compiled code, or its stack overflowing (RangeError in Chromium and WebKit,
// InternalError in Firefox).
const programFault = error => isA(error, engine.RuntimeError) || /call stack|recursion/i.test(detail(error));

// Before the window is up: the module refused, its memory not there, or the page's script and
// the compiled code not of one build.
function instantiateCause(error) {
  if (isA(error, engine.LinkError)) {
    return startCauses.mismatch;
  }
  return outOfMemory(error) ? startCauses.memory : startCauses.refused;
}
const loadCause = error => (outOfMemory(error) ? startCauses.memory : startCauses.mismatch);
function runCause(error) {
  if (outOfMemory(error)) {
    return runCauses.memory;
  }
  return programFault(error) ? runCauses.program : runCauses.script;
}

// One way for every failure: the runtime ended, so that nothing runs on in a state no message
// explains; the message box, with what failed and that reloading may help; the busy label
// hidden; the boxes left as they are, so that nothing typed is lost (it can still be copied).
// The details go to the console as the browser reports them. A failure after the first, and
// any on the ended page, goes to the console only.
let failure = null;

function fail(cause, error, {aborting = true} = {}) {
  if (error !== undefined) {
    console.error(error);
  }
  if (life.is('failed', 'ended')) {
    return;
  }
  const startUp = life.is('loading');
  life.to('failed');
  if (aborting) {
    Module.onAbort = null;
    // As an abort of the runtime's own ends it: it stops resuming a run (Asyncify) and calling
    // back. The runtime says so in the console; its error is of no further use.
    try {
      abort(error === undefined ? cause : detail(error));
    } catch (ended) {
      // the runtime's way of saying it ended
    }
  }
  const busy = document.getElementById('Label2');
  if (busy) {
    busy.hidden = true;
  }
  if (startUp) {
    document.getElementById('status').textContent = 'Das Programm konnte nicht starten.';
  }
  failure = startUp
    ? `Das Programm konnte nicht starten: ${cause}. ${reloadHint}`
    : `Das Programm ist auf einen unerwarteten Fehler gestoßen (${cause}). Was in den Feldern steht, bleibt ` +
      `stehen und lässt sich kopieren. ${reloadHint}`;
  showFailureAgain();
}

// The failure's message, shown again where the failed page is asked to do what only the ended
// runtime could.
function showFailureAgain() {
  const dialog = document.getElementById('message');
  if (dialog.open && dialog.className === 'critical') {
    return;
  }
  // A warning or the information box open when the failure came gives way to it.
  if (dialog.open) {
    dialog.close();
  }
  showMessage('critical', failureTitle, failure);
}

// Before the window is up, what failed is the module's instantiation until the runtime says it
// is initialised (the runtime's runtimeInitialized), and Form_Load after.
function causeOf(error) {
  if (!life.is('loading')) {
    return runCause(error);
  }
  return typeof runtimeInitialized !== 'undefined' && runtimeInitialized ? loadCause(error) : instantiateCause(error);
}
Module.onAbort = what => fail(life.is('loading') ? causeOf(what) : runCauses.abort, what, {aborting: false});
// An error of another origin's script (an extension's, say) comes without its error, as
// "Script error." or from a file of another origin: it is not the program's, and goes to the
// console only. From a disk, WebKit reports the page's own errors that way too (every file an
// origin of its own), so there every error is the program's.
const foreign = event => location.protocol !== 'file:' && !event.error &&
                         (event.message === 'Script error.' || Boolean(event.filename && !sameOrigin(event.filename)));
addEventListener('error', event => {
  if (foreign(event)) {
    console.warn('tripart: an error not of this page:', event.message);
    return;
  }
  fail(causeOf(event.error), event.error || event.message);
});
addEventListener('unhandledrejection', event => fail(causeOf(event.reason), event.reason));

// The folder's WebAssembly comes packed with gzip (tools/web.sh), so that a server that
// compresses nothing sends a third of it, and the page unpacks it; a browser that cannot
// (DecompressionStream: Safari before 16.4, Firefox before 113) takes the unpacked copy beside
// it. A server that unpacks it on the way (Content-Encoding) hands over the module itself; the
// single file carries it within. A server's error or a network that is gone fails the start
// with its own cause.
class NotDelivered extends Error {}
const packed = bytes => bytes[0] === 0x1f && bytes[1] === 0x8b;
async function moduleBytes() {
  if (wasmBinaryFile.startsWith('data:')) {
    return getBinary(wasmBinaryFile);
  }
  const unpacking = typeof DecompressionStream === 'function';
  const file = unpacking ? wasmBinaryFile : wasmBinaryFile.replace(/\.gz$/, '');
  const response = await fetch(file, {credentials: 'same-origin'}).catch(offline => {
    throw new NotDelivered(startCauses.offline, {cause: offline});
  });
  if (!response.ok) {
    throw new NotDelivered(notDelivered(response.status));
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  return unpacking && packed(bytes)
    ? new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
    : bytes;
}
Module.instantiateWasm = (imports, receive) => {
  moduleBytes().then(bytes => WebAssembly.instantiate(bytes, imports))
    .then(({instance, module}) => receive(instance, module), error => fail(error instanceof NotDelivered ? error.message : instantiateCause(error), error));
  return {};
};

// The one way into the library: its exported handlers by name (bindings.cpp), each a plain
// function of whole numbers. What breaks on the way ends the runtime, as an abort does: the
// runtime's exception wrappers let an error that is no C++ exception (a trap, a script's
// error in a window operation) pass every C++ clean-up on its way out, so the library's state
// would be left as the failure found it.
function library(name, ...args) {
  if (life.is('failed')) {
    showFailureAgain();
    return undefined;
  }
  if (!life.is('loading', 'ready', 'running')) {
    return undefined;
  }
  try {
    return Module[`_${name}`](...args);
  } catch (error) {
    fail(causeOf(error), error);
    return undefined;
  }
}

// "Start": the run gives the browser its turns, so the handler returns at the first of them
// and the runtime says when the run ends (web/CMakeLists.txt). A second "Start" meanwhile gets
// the run under way, as the library would refuse another.
let run = Promise.resolve();

function startRun() {
  if (life.is('running')) {
    return run;
  }
  if (life.is('failed')) {
    showFailureAgain();
  }
  if (!life.is('ready')) {
    return Promise.resolve();
  }
  life.to('running');
  library('Command1_Click');
  if (!life.is('running')) {
    return Promise.resolve();
  }
  // Asyncify is the runtime's: the run paused at a turn while it holds data to resume from.
  // Where the memory for that data could not be had, the runtime is left half way into the
  // pause, and the run lost.
  if (Asyncify.state !== Asyncify.State.Normal) {
    fail(runCauses.memory);
    return Promise.resolve();
  }
  if (!Asyncify.currData) {
    life.to('ready');
    return Promise.resolve();
  }
  run = Asyncify.whenDone().then(() => {
    if (life.is('running')) {
      life.to('ready');
    }
  }, error => fail(runCause(error), error));
  return run;
}

function fontFamilies(font, design) {
  // The page's own faces first (tools/webfonts.py): the same window on every device.
  const own = font.fixedPitch ? 'tripart Mono' : 'tripart Sans';
  return [own, font.family, ...(design.substitutes[font.family] || [])].map(f => `"${f}"`)
      .concat(font.fixedPitch ? 'monospace' : 'sans-serif').join(', ');
}

function place(element, row, design) {
  const s = element.style;
  s.left = `${row.left}px`;
  s.top = `${row.top}px`;
  s.width = `${row.width}px`;
  s.height = `${row.height}px`;
  s.fontFamily = fontFamilies(row.font, design);
  s.fontSize = `${row.font.pixels}px`;
  s.fontWeight = row.font.bold ? 'bold' : 'normal';
  s.textAlign = row.align;
  const box = row.kind === 'textbox';
  s.backgroundColor = row.background || (box ? systemColours.boxBackground : systemColours.background);
  s.color = row.foreground || (box ? systemColours.boxForeground : systemColours.foreground);
}

function makeControl(row, design, buddies) {
  let element;
  if (row.kind === 'textbox' && row.multiLine) {
    element = document.createElement('textarea');
    element.value = row.text;
    element.classList.add(row.vScrollAlways ? 'scrolled' : 'unscrolled');
    // As many lines in view as on the desktop, in every browser.
    element.style.lineHeight = `${design.reportLine}px`;
  } else if (row.kind === 'label' && buddies.has(row.name)) {
    element = document.createElement('label');
    element.htmlFor = buddies.get(row.name);
  } else {
    element = document.createElement(kindTags[row.kind]);
  }
  element.id = row.name;
  element.className += ` control ${row.kind}`;
  place(element, row, design);

  switch (row.kind) {
  case 'label':
    element.textContent = row.text;
    break;
  case 'textbox':
    if (!row.multiLine) {
      element.type = 'text';
      element.value = row.text;
      element.readOnly = row.readOnly;
    }
    if (row.longNumbers) {
      element.classList.add('long-numbers');
    }
    element.spellcheck = false;
    element.autocomplete = 'off';
    break;
  case 'button':
    element.type = 'button';
    element.textContent = row.text;
    break;
  case 'checkbox': {
    // The caption is the box's label, so clicking it ticks the box as on the desktop.
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = `${row.name}.box`;
    element.append(box, document.createTextNode(row.text));
    break;
  }
  case 'vscrollbar':
    makeScrollBar(element, design.scroll);
    break;
  case 'picturebox':
    element.tabIndex = 0;
    element.setAttribute('role', row.sunkenBorder ? 'group' : 'img');
    if (row.sunkenBorder) {
      element.classList.add('sunken');
      element.style.borderWidth = `${design.sunkenBorder}px`;
    }
    break;
  }
  return element;
}

// What a held arrow or track does on the desktop: it acts once when pressed, again after half a
// second, then 20 times a second while the pointer stays on it, until it is let go.
class Repeater {
  constructor() {
    this.timer = 0;
  }

  // `act` is called with no argument; `still` says whether the pointer is still on the part.
  start(act, still) {
    this.stop();
    act();
    const next = after => {
      this.timer = setTimeout(() => {
        if (still()) {
          act();
        }
        next(Repeater.nextRepeat);
      }, after);
    };
    next(Repeater.firstRepeat);
  }

  stop() {
    clearTimeout(this.timer);
    this.timer = 0;
  }
}
Repeater.firstRepeat = 500;
Repeater.nextRepeat = 50;

const within = (element, x, y) => {
  const r = element.getBoundingClientRect();
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
};

// VScroll1: two arrows and nothing between them (at this height the desktop's bar has no room
// for a thumb either). It scrolls nothing; it sets a value, the start box's, so a screen reader
// meets it as a slider, whose value text is the start box's text (wire). Its keys are a
// slider's and those of Qt's scroll bar: up and right step as its upper arrow does, down and
// left as its lower one, the page keys as the arrows, Home goes to its minimum and End to its
// maximum.
function makeScrollBar(element, range) {
  element.tabIndex = 0;
  element.setAttribute('role', 'slider');
  element.setAttribute('aria-orientation', 'vertical');
  element.setAttribute('aria-valuemin', range.minimum);
  element.setAttribute('aria-valuemax', range.maximum);
  let value = range.initial;
  const show = () => element.setAttribute('aria-valuenow', value);
  show();
  const up = document.createElement('div');
  const down = document.createElement('div');
  up.className = 'arrow up';
  down.className = 'arrow down';
  element.append(up, down);

  const moveTo = next => {
    next = Math.min(range.maximum, Math.max(range.minimum, next));
    if (next === value) {
      return;
    }
    value = next;
    show();
    element.dispatchEvent(new CustomEvent('change', {detail: value}));
  };
  // Pointer events: a finger or a pen presses the arrows as the mouse does; the primary button
  // only.
  const repeater = new Repeater();
  let held = null;
  for (const [arrow, delta] of [[up, range.stepUp], [down, -range.stepUp]]) {
    arrow.addEventListener('pointerdown', event => {
      if (event.button !== 0) {
        return;
      }
      event.preventDefault();
      element.focus();
      arrow.setPointerCapture(event.pointerId);
      held = {arrow, x: event.clientX, y: event.clientY};
      arrow.classList.add('pressed');
      repeater.start(() => moveTo(value + delta), () => within(arrow, held.x, held.y));
    });
    arrow.addEventListener('pointermove', event => {
      if (held && held.arrow === arrow) {
        held.x = event.clientX;
        held.y = event.clientY;
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      arrow.addEventListener(type, () => {
        repeater.stop();
        arrow.classList.remove('pressed');
        held = null;
      });
    }
  }
  element.addEventListener('keydown', event => {
    const to = {ArrowUp: value + range.stepUp, ArrowRight: value + range.stepUp, PageUp: value + range.stepUp,
                ArrowDown: value - range.stepUp, ArrowLeft: value - range.stepUp, PageDown: value - range.stepUp,
                Home: range.minimum, End: range.maximum}[event.key];
    if (to !== undefined) {
      event.preventDefault();
      moveTo(to);
    }
  });
}

// The list box's scroll bar, drawn. A browser with overlay scroll bars (on GTK, macOS, phones)
// hides a text area's own bar until the pointer is on it, where the desktop's box shows its bar
// always. The box's own bar is hidden (shell.html) and this one lies inside the box's right
// border, over the room the box keeps free for it: the arrows, and a thumb that shows which
// part of the text is in view. It follows the box's scroll position and moves it; a mouse, a pen
// and a finger work it alike. It is no tab stop and says nothing to a screen reader: on the
// desktop the bar is the text box's, and the box itself scrolls by its keys.
class TextScrollBar {
  constructor(area, row, line) {
    this.area = area;
    this.line = line;
    this.held = null;
    this.repeater = new Repeater();
    const bar = this.element = document.createElement('div');
    bar.id = `${row.name}.bar`;
    bar.className = 'vscrollbar drawn';
    bar.setAttribute('aria-hidden', 'true');
    Object.assign(bar.style, {left: `calc(${row.left + row.width}px - var(--box-border) - var(--bar))`,
                              top: `calc(${row.top}px + var(--box-border))`,
                              height: `calc(${row.height}px - 2 * var(--box-border))`});
    this.up = document.createElement('div');
    this.down = document.createElement('div');
    this.track = document.createElement('div');
    this.thumb = document.createElement('div');
    this.up.className = 'arrow up';
    this.down.className = 'arrow down';
    this.track.className = 'track';
    this.thumb.className = 'thumb';
    this.track.append(this.thumb);
    bar.append(this.up, this.track, this.down);

    area.addEventListener('scroll', () => this.update());
    area.addEventListener('input', () => this.update());
    bar.addEventListener('pointerdown', event => this.press(event));
    bar.addEventListener('pointermove', event => this.move(event));
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      bar.addEventListener(type, event => this.release(event));
    }
    // The focus stays where it is, and a press selects no text.
    bar.addEventListener('mousedown', event => event.preventDefault());
    bar.addEventListener('wheel', event => {
      event.preventDefault();
      const unit = [1, this.line, this.page()][event.deltaMode];
      this.area.scrollTop += event.deltaY * unit;
    }, {passive: false});
  }

  page() {
    return Math.max(1, Math.floor(this.area.clientHeight / this.line)) * this.line;
  }

  // The thumb's length is the share of the text in view, its place the share above it.
  update() {
    const {scrollTop, scrollHeight, clientHeight} = this.area;
    const range = scrollHeight - clientHeight;
    this.element.classList.toggle('idle', range < 1);
    if (range < 1) {
      return;
    }
    const room = this.track.clientHeight;
    const length = Math.min(room, Math.max(TextScrollBar.shortestThumb, Math.round(room * clientHeight / scrollHeight)));
    this.thumb.style.height = `${length}px`;
    this.thumb.style.top = `${Math.round((room - length) * Math.min(1, scrollTop / range))}px`;
  }

  scrollBy(delta) {
    this.area.scrollTop += delta;
    this.update();
  }

  // An arrow scrolls a line, the track above or below the thumb a page, each again and again
  // while held there (until the thumb reaches the pointer); the thumb is dragged.
  press(event) {
    if (event.button !== 0 || this.held || this.element.classList.contains('idle')) {
      return;
    }
    event.preventDefault();
    this.element.setPointerCapture(event.pointerId);
    const held = this.held = {pointerId: event.pointerId, x: event.clientX, y: event.clientY};
    if (event.target === this.thumb) {
      const track = this.track.getBoundingClientRect();
      // Screen pixels per pixel of the track: the window may be drawn smaller (fitWindow).
      const scale = track.height / this.track.clientHeight;
      const travel = (this.track.clientHeight - this.thumb.offsetHeight) * scale;
      held.drag = {from: this.area.scrollTop, y0: event.clientY,
                   perPixel: travel > 0 ? (this.area.scrollHeight - this.area.clientHeight) / travel : 0};
      this.thumb.classList.add('pressed');
      return;
    }
    if (this.up.contains(event.target) || this.down.contains(event.target)) {
      held.part = this.up.contains(event.target) ? this.up : this.down;
      held.step = () => (held.part === this.up ? -this.line : this.line);
    } else {
      held.part = this.track;
      const above = event.clientY < this.thumb.getBoundingClientRect().top;
      held.step = () => {
        const thumb = this.thumb.getBoundingClientRect();
        const beyond = above ? held.y < thumb.top : held.y >= thumb.bottom;
        return beyond ? (above ? -this.page() : this.page()) : 0;
      };
    }
    held.part.classList.add('pressed');
    this.repeater.start(() => this.scrollBy(held.step()), () => within(held.part, held.x, held.y));
  }

  move(event) {
    const held = this.held;
    if (!held || event.pointerId !== held.pointerId) {
      return;
    }
    held.x = event.clientX;
    held.y = event.clientY;
    if (held.drag) {
      this.area.scrollTop = held.drag.from + (held.y - held.drag.y0) * held.drag.perPixel;
      this.update();
    }
  }

  release(event) {
    if (!this.held || event.pointerId !== this.held.pointerId) {
      return;
    }
    this.repeater.stop();
    this.element.querySelectorAll('.pressed').forEach(part => part.classList.remove('pressed'));
    this.held = null;
  }
}
// A thumb no shorter than 8 pixels, still to be hit on a text of thousands of lines.
TextScrollBar.shortestThumb = 8;

// The drawn scroll bars, by their text boxes.
const scrollBars = new Map();

function buildWindow(design) {
  document.title = design.title;
  // The page's heading, for a screen reader's way through it: the window's title, which the
  // window shows in the browser's tab only.
  document.getElementById('heading').textContent = design.title;
  const client = document.getElementById('client');
  client.style.width = `${design.clientWidth}px`;
  client.style.height = `${design.clientHeight}px`;
  client.style.fontFamily = fontFamilies(design.font, design);
  client.style.fontSize = `${design.font.pixels}px`;

  const line = document.createElement('div');
  line.id = design.line.name;
  line.className = 'line';
  Object.assign(line.style, {left: `${design.line.x1}px`, top: `${design.line.y1}px`,
                             width: `${design.line.x2 - design.line.x1 + 1}px`});
  client.append(line);

  const buddies = new Map(design.accessible.filter(a => a.label).map(a => [a.label, a.control]));
  const controls = new Map();
  // In the order of the tab index, so that the Tab key follows it without indexes of its own.
  for (const row of [...design.controls].sort((l, r) => l.tabIndex - r.tabIndex)) {
    const element = makeControl(row, design, buddies);
    (row.container ? controls.get(row.container) : client).append(element);
    controls.set(row.name, element);
  }
  for (const names of Object.values(design.stacking)) {
    names.forEach((name, i) => { controls.get(name).style.zIndex = names.length - i; });
  }
  for (const row of design.controls.filter(r => r.kind === 'textbox' && r.multiLine && r.vScrollAlways)) {
    const area = controls.get(row.name);
    const bar = new TextScrollBar(area, row, design.reportLine);
    // Just in front of its box, and behind whatever lies in front of the box.
    bar.element.style.zIndex = area.style.zIndex;
    area.after(bar.element);
    scrollBars.set(area, bar);
  }
  for (const a of design.accessible) {
    const element = focusTarget(controls.get(a.control));
    element.setAttribute('aria-label', a.name);
    if (a.describedBy) {
      element.setAttribute('aria-describedby', a.describedBy);
    }
  }

  // The message boxes in the window's font family, at the size of a message box's text.
  document.getElementById('message').style.fontFamily = client.style.fontFamily;

  const menu = document.getElementById('cmdinfo');
  menu.id = design.menuName;
  menu.textContent = design.menuText;
  menu.style.fontFamily = client.style.fontFamily;
  menu.style.fontSize = client.style.fontSize;
  return controls;
}

// The check box takes the focus itself, not the caption around it.
function focusTarget(control) {
  return control.classList.contains('checkbox') ? control.firstChild : control;
}

// A report box. Text areas keep line feeds; the library's report texts break lines with CR LF.
// A run extends the text many times between two frames, and every write lays out all of it
// again, so the text goes into the box once per frame, and before the user changes it.
class ReportBox {
  constructor(area) {
    this.area = area;
    this.pending = null;
    this.frame = 0;
    area.addEventListener('beforeinput', () => this.flush());
    area.addEventListener('focus', () => this.flush());
  }

  current() {
    return this.pending !== null ? this.pending : this.area.value;
  }

  text() {
    return this.current().replace(/\n/g, '\r\n');
  }

  set(text) {
    this.write(text.replace(/\r\n?/g, '\n'));
  }

  append(piece) {
    this.write(this.current() + piece.replace(/\r\n?/g, '\n'));
  }

  write(text) {
    this.pending = text;
    if (!this.frame) {
      this.frame = requestAnimationFrame(() => this.flush());
    }
  }

  flush() {
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    if (this.pending !== null) {
      this.area.value = this.pending;
      this.pending = null;
      const bar = scrollBars.get(this.area);
      if (bar) {
        bar.update();
      }
    }
  }
}

// A one-line box. The desktop's box holds whatever is typed or pasted into it, line breaks
// included, and shows every control character but the tab as a blank; a browser's <input> can
// hold no line break and turns a pasted one into a blank or drops it, so that the warning for
// "1⏎2" would quote another text. The box's text is kept here, and the <input> shows it as the
// desktop does, character for character, so that a place in the one is the same place in the
// other. A paste is the browser's, as into any box, so that it sees nothing refused; what it
// dropped or changed is mended after it.
const shownAs = text => text.replace(/[\0-\x08\n-\x1f\u2028\u2029\ufffc]/g, ' ');

class LineBox {
  constructor(input) {
    this.input = input;
    this.value = input.value;
    this.shown = input.value;
    this.pasting = false;
    this.pasted = null;
    // The last texts that showed otherwise than they were, by how they showed.
    this.held = new Map();
    input.addEventListener('paste', event => this.paste(event));
    input.addEventListener('input', event => this.edited(event));
  }

  text() {
    // What a script or the browser's autofill sets comes without an input event.
    if (this.input.value !== this.shown) {
      this.value = this.shown = this.input.value;
    }
    return this.value;
  }

  set(text) {
    this.value = text;
    this.shown = shownAs(text);
    this.input.value = this.shown;
  }

  // What is pasted, and where: the browser pastes next (edited).
  paste(event) {
    const {selectionStart: start, selectionEnd: end} = this.input;
    this.pasted = this.input.readOnly ? null : {text: event.clipboardData.getData('text/plain'), start, end,
                                                value: this.text(), shown: this.input.value};
  }

  mendPaste() {
    const {text, start, end, value, shown} = this.pasted;
    this.pasted = null;
    const wanted = shownAs(text);
    const showing = shown.slice(0, start) + wanted + shown.slice(end);
    if (this.input.value !== showing) {
      // The browser's paste taken back and the text put in as the desktop's box shows it, both
      // as typing is, so that the browser's undo takes the paste back in one step; where the
      // browser cannot undo, what it pasted is replaced.
      this.pasting = true;
      if (!(document.execCommand('undo') && this.input.value === shown)) {
        this.input.setSelectionRange(start, this.input.value.length - (shown.length - end));
      }
      const inserted = document.execCommand('insertText', false, wanted);
      this.pasting = false;
      if (!inserted) {
        this.input.value = showing;
        this.input.setSelectionRange(start + wanted.length, start + wanted.length);
      }
    }
    this.keep(value.slice(0, start) + text + value.slice(end), this.input.value);
  }

  keep(value, shown) {
    this.value = value;
    this.shown = shown;
    if (value !== shown) {
      this.held.delete(shown);
      this.held.set(shown, value);
      if (this.held.size > 20) {
        this.held.delete(this.held.keys().next().value);
      }
    }
  }

  // An edit replaces one stretch of the shown text and leaves the caret after what it put
  // there; the characters before and after that stretch keep what they stand for.
  edited(event) {
    if (this.pasting) {
      return;
    }
    if (this.pasted && event.inputType === 'insertFromPaste') {
      this.mendPaste();
      return;
    }
    this.pasted = null;
    const now = this.input.value;
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      // The browser's undo and redo bring back a text as it showed.
      this.keep(this.held.get(now) ?? now, now);
      return;
    }
    if (this.value === this.shown) {
      this.value = this.shown = now;
      return;
    }
    const caret = this.input.selectionEnd;
    const end = this.shown.length - (now.length - caret);
    let start = 0;
    while (start < caret && start < end && now[start] === this.shown[start]) {
      start++;
    }
    if (end < 0 || this.shown.slice(end) !== now.slice(caret)) {
      // Not one stretch (text dropped in, say): the text as shown.
      this.value = this.shown = now;
      return;
    }
    this.keep(this.value.slice(0, start) + now.slice(start, caret) + this.value.slice(end), now);
  }
}

// Where the screen is narrower than the window (a phone's), the window is drawn smaller as a
// whole, in its own proportions, so that all of it shows without panning sideways; where it is
// wide enough, one CSS pixel to a pixel of the design. It is laid out as ever and only drawn
// smaller, so that every line breaks where it did. The browser's zoom and a pinch still
// enlarge it.
function fitWindow() {
  const frame = document.getElementById('frmtripart');
  if (!frame) {
    return;
  }
  const fit = () => {
    Object.assign(frame.style, {transform: '', marginRight: '', marginBottom: ''});
    frame.style.removeProperty('--scale');
    const room = document.documentElement.clientWidth;
    const scale = Math.min(1, room / frame.offsetWidth);
    if (scale < 1) {
      // Drawn from its top left corner, and taking only the room it is drawn in.
      // The styles keep its touch areas as large on the screen (shell.html).
      frame.style.setProperty('--scale', scale);
      Object.assign(frame.style, {transform: `scale(${scale})`, transformOrigin: '0 0',
                                  marginRight: `${(scale - 1) * frame.offsetWidth}px`,
                                  marginBottom: `${(scale - 1) * frame.offsetHeight}px`});
    }
    return room;
  };
  // Once more where the page's own scroll bar came or went with the window's new height.
  if (fit() !== document.documentElement.clientWidth) {
    fit();
  }
}

// Where the pointer is a finger, each control that takes touches and is drawn smaller than 24 ×
// 24 screen pixels (the window may be drawn smaller: fitWindow) takes the touches just around it
// too, as far as that, but only up to half way to the next control that takes touches, and not
// into one that is large enough by itself; the drawing stays as it is. The area is a ring in
// front of the window, in pieces around the control, so that the control itself works as ever;
// a touch on the ring goes to the control.
const coarse = matchMedia('(pointer: coarse)');
const touchSize = 24;

function layTouchRings(controls) {
  const client = document.getElementById('client');
  client.querySelectorAll('.ring').forEach(ring => ring.remove());
  if (!coarse.matches) {
    return;
  }
  const origin = client.getBoundingClientRect();
  const scale = origin.width / client.offsetWidth;
  const reach = touchSize / scale;
  const boxOf = element => {
    const r = element.getBoundingClientRect();
    return {left: (r.left - origin.left) / scale, top: (r.top - origin.top) / scale,
            right: (r.right - origin.left) / scale, bottom: (r.bottom - origin.top) / scale};
  };
  // The controls that take touches: buttons, the check box, the text boxes, the scroll bar.
  const takers = [...controls.values()]
      .filter(e => !e.hidden && /\b(button|checkbox|textbox|vscrollbar)\b/.test(e.className))
      .map(element => {
        const drawn = boxOf(element);
        const small = !element.classList.contains('vscrollbar') &&
                      (drawn.right - drawn.left < reach || drawn.bottom - drawn.top < reach);
        return {element, box: drawn, small};
      });
  // Each axis: [low edge, high edge] of a box, and the ring's wish around its middle.
  const axes = [['left', 'right'], ['top', 'bottom']];
  const grown = around => Object.fromEntries(axes.flatMap(([low, high]) => {
    const middle = (around[low] + around[high]) / 2;
    const half = Math.max(around[high] - around[low], reach) / 2;
    return [[low, middle - half], [high, middle + half]];
  }));
  for (const taker of takers.filter(t => t.small)) {
    const own = taker.box;
    // What the ring may not take: its own control (a hole), every other control's box, and
    // beyond half way to a control whose own ring comes this way.
    const cuts = [own];
    for (const other of takers.filter(t => t !== taker)) {
      const far = other.small ? grown(other.box) : other.box;
      // Apart along the axis where they are furthest apart.
      const gaps = axes.map(([low, high]) => Math.max(other.box[low] - own[high], own[low] - other.box[high]));
      const axis = gaps[1] >= gaps[0] ? 1 : 0;
      const [low, high] = axes[axis];
      const [crossLow, crossHigh] = axes[1 - axis];
      if (gaps[axis] < 0) {
        cuts.push(other.box);
        continue;
      }
      const cut = {[crossLow]: far[crossLow], [crossHigh]: far[crossHigh]};
      // Where the other's ring begins, or half way where the two would meet.
      if (other.box[low] >= own[high]) {
        cut[low] = Math.max((own[high] + other.box[low]) / 2, far[low]);
        cut[high] = Infinity;
      } else {
        cut[low] = -Infinity;
        cut[high] = Math.min((other.box[high] + own[low]) / 2, far[high]);
      }
      cuts.push(cut);
    }
    const target = focusTarget(taker.element);
    const touched = () => (target.tagName === 'INPUT' && target.type === 'text' ? target.focus() : target.click());
    for (const piece of cuts.reduce((pieces, cut) => pieces.flatMap(p => less(p, cut)), [grown(own)])) {
      const ring = document.createElement('div');
      ring.className = 'ring';
      ring.dataset.for = taker.element.id;
      ring.setAttribute('aria-hidden', 'true');
      // Whole pixels, as the browser lays boxes out, so that two rings that meet do not overlap.
      const [left, top, right, bottom] = [piece.left, piece.top, piece.right, piece.bottom].map(Math.round);
      if (right <= left || bottom <= top) {
        continue;
      }
      Object.assign(ring.style, {left: `${left}px`, top: `${top}px`, width: `${right - left}px`,
                                 height: `${bottom - top}px`});
      ring.addEventListener('click', touched);
      client.append(ring);
    }
  }
}

// A rectangle less another: what is left of it, as up to four rectangles.
function less(r, cut) {
  if (cut.left >= r.right || cut.right <= r.left || cut.top >= r.bottom || cut.bottom <= r.top) {
    return [r];
  }
  const pieces = [];
  if (cut.top > r.top) {
    pieces.push(Object.assign({}, r, {bottom: cut.top}));
  }
  if (cut.bottom < r.bottom) {
    pieces.push(Object.assign({}, r, {top: cut.bottom}));
  }
  const top = Math.max(r.top, cut.top);
  const bottom = Math.min(r.bottom, cut.bottom);
  if (cut.left > r.left) {
    pieces.push({left: r.left, right: cut.left, top, bottom});
  }
  if (cut.right < r.right) {
    pieces.push({left: cut.right, right: r.right, top, bottom});
  }
  return pieces;
}

// On paper: the window as it shows, then the whole list and the whole table, which the boxes
// show only in part, each in its box's font, line by line over as many pages as they take.
function printTexts(boxes) {
  const printout = document.getElementById('printout');
  addEventListener('beforeprint', () => {
    // The ended page prints as it shows: its last words only.
    if (life.is('ended')) {
      return;
    }
    printout.replaceChildren(...boxes.map(box => {
      const text = document.createElement('pre');
      const {fontFamily, fontSize, lineHeight} = box.area.style;
      Object.assign(text.style, {fontFamily, fontSize, lineHeight});
      text.textContent = box.current();
      return text;
    }));
  });
  addEventListener('afterprint', () => printout.replaceChildren());
}

function showMessage(kind, title, text) {
  const dialog = document.getElementById('message');
  dialog.className = kind;
  document.getElementById('message-title').textContent = title;
  document.getElementById('message-text').textContent = text;
  // A failure's box offers to start again: an app on a home screen has no reload button.
  document.getElementById('message-restart').hidden = kind !== 'critical';
  dialog.showModal();
}

function end() {
  if (!life.is('ready', 'running', 'failed')) {
    return;
  }
  life.to('ended');
  // A page may close only a window that a script opened; everywhere else it says it is done.
  window.close();
  document.getElementById('frmtripart').remove();
  const ended = document.getElementById('ended');
  ended.hidden = false;
  // The focus was in the window, which is gone: it goes to the way to start again, and a
  // screen reader is told of the end.
  const restart = document.getElementById('restart');
  restart.hidden = false;
  restart.focus();
  document.getElementById('announcement').textContent = ended.textContent;
}

function wire(controls, design) {
  const c = name => controls.get(name);
  const box = focusTarget(c('Check1'));
  const start = new LineBox(c('txtN(0)'));
  const input = new LineBox(c('Text4'));
  const result = new LineBox(c('Text5'));
  const list = new ReportBox(c('Text2'));
  const table = new ReportBox(c('Text1'));
  // The run's turn (web/CMakeLists.txt): a task of the browser's of its own, a message the page
  // posts to itself. Not a MessageChannel's: WebKit carries those through another process, about
  // 14 ms a turn against a hundredth of one (a timer would be clamped to 4 ms).
  let resume = null;
  addEventListener('message', event => {
    if (event.source === window && event.data === turnMessage && resume) {
      const next = resume;
      resume = null;
      // After "Ende" the run never gets its turn back: it is abandoned where it stands; after a
      // failure the runtime that would resume it has ended.
      if (life.is('running')) {
        next();
      }
    }
  });
  Module.turn = () => new Promise(resolve => {
    resume = resolve;
    postMessage(turnMessage, '*');
  });
  // Nothing takes the focus when a run starts; a screen reader hears of it as the busy label
  // appears.
  c('Label2').setAttribute('role', 'alert');
  // The live region that tells a screen reader of a run's end and of a result, politely. It is
  // emptied first and given the text a moment later, so that the browser tells the screen reader
  // of a change from nothing to the whole text, also where the text is the one said last (a
  // second "=" on the same number): it passes a region's changes on with the frames it draws.
  const said = document.getElementById('announcement');
  const announce = text => {
    said.textContent = '';
    setTimeout(() => {
      if (!life.is('ended')) {
        said.textContent = text;
      }
    }, announceDelay);
  };
  // The slider's value text says what the start box reads, however it came to read it.
  const slider = c('VScroll1');
  const startBox = c('txtN(0)');
  const sayStart = () => slider.setAttribute('aria-valuetext', startBox.value);
  sayStart();
  startBox.addEventListener('input', sayStart);
  const operations = {
    degenerateState: () => (box.checked ? 1 : 0),
    setBusy: visible => {
      c('Label2').hidden = !visible;
      if (!visible) {
        // A run's texts are all there when it ends.
        list.flush();
        table.flush();
      }
    },
    startText: () => start.text(),
    setStartText: text => {
      start.set(text);
      sayStart();
    },
    listText: () => list.text(),
    setListText: text => list.set(text),
    appendListText: piece => list.append(piece),
    tableText: () => table.text(),
    setTableText: text => table.set(text),
    appendTableText: piece => table.append(piece),
    inputText: () => input.text(),
    setInputText: text => input.set(text),
    setResultText: text => result.set(text),
    showMessage,
    announce,
  };

  c('Command1').addEventListener('click', () => { startRun(); });
  c('Command2').addEventListener('click', end);
  c('Command3').addEventListener('click', () => library('Command3_Click'));
  c('VScroll1').setAttribute('aria-controls', c('txtN(0)').id);
  c('VScroll1').addEventListener('change', event => library('VScroll1_Change', event.detail));
  document.getElementById(design.menuName).addEventListener('click', () => {
    if (life.is('ready', 'running', 'failed')) {
      showMessage('information', design.infoTitle, design.infoCredit);
    }
  });
  printTexts([list, table]);

  // The window's Tab order goes round within it, as on the desktop, instead of into the
  // browser's own bar.
  const order = [...document.querySelectorAll('#client input, #client textarea, #client button, #client [tabindex]')]
      .filter(e => e.tabIndex >= 0);
  const first = order[0];
  const last = order[order.length - 1];
  first.addEventListener('keydown', event => {
    if (event.key === 'Tab' && event.shiftKey) {
      event.preventDefault();
      last.focus();
    }
  });
  last.addEventListener('keydown', event => {
    if (event.key === 'Tab' && !event.shiftKey) {
      event.preventDefault();
      first.focus();
    }
  });
  // F10 reaches the menu bar, as on the desktop, while there is one; so does Alt pressed and let
  // go alone, as on Windows (an iPad's keyboard has no F10, a Chromebook's hides it).
  const toMenu = event => {
    if (life.is('ready', 'running', 'failed')) {
      event.preventDefault();
      document.getElementById(design.menuName).focus();
    }
  };
  let altAlone = false;
  document.addEventListener('keydown', event => {
    altAlone = event.key === 'Alt' && !event.repeat;
    if (event.key === 'F10') {
      toMenu(event);
    }
  });
  document.addEventListener('keyup', event => {
    if (event.key === 'Alt' && altAlone) {
      toMenu(event);
    }
    altAlone = false;
  });
  return operations;
}

// What the library calls to draw the window (Form_Load): the window built from the design, its
// operations handed back; and what the page's own scripts and its tests use.
Module.page = {
  draw(design) {
    const controls = buildWindow(design);
    this.operations = wire(controls, design);
    this.controls = controls;
    Module.design = design;
    return this.operations;
  },
  start: startRun,
};

// The start in tasks of their own, so that a slow phone's browser gets its turns between them:
// the runtime, the window built (Form_Load), the window shown.
const nextTask = () => new Promise(resolve => setTimeout(resolve));

Module.onRuntimeInitialized = async () => {
  await nextTask();
  // Form_Load says whether it had the memory to draw the window.
  if (library('Form_Load') === 0) {
    fail(startCauses.memory);
  }
  if (!life.is('loading')) {
    return;
  }
  // The window in the page's own faces from its first frame: on a web server they are files of
  // their own, which may still be on their way. Without them it is drawn in the design's.
  const faces = ['16px "tripart Sans"', 'bold 16px "tripart Sans"', '16px "tripart Mono"'];
  // A few seconds at most: faces that never arrive leave it in the design's.
  await Promise.race([Promise.all(faces.map(face => document.fonts.load(face))).catch(() => null),
                      new Promise(resolve => setTimeout(resolve, fontsWait))]);
  await nextTask();
  // A failure may have come meanwhile.
  if (life.is('loading')) {
    show();
  }
};

function show() {
  const design = Module.design;
  const controls = Module.page.controls;
  life.to('ready');
  // Form_Load
  for (const name of design.hiddenAtLoad) {
    controls.get(name).hidden = true;
  }
  document.getElementById('status').hidden = true;
  document.getElementById('frmtripart').hidden = false;
  const fitted = () => {
    fitWindow();
    layTouchRings(controls);
  };
  fitted();
  addEventListener('resize', fitted);
  addEventListener('orientationchange', fitted);
  coarse.addEventListener('change', fitted);
  const showScrollBars = () => scrollBars.forEach(bar => bar.update());
  showScrollBars();
  document.fonts.ready.then(showScrollBars);
  controls.get('txtN(0)').focus();
  // When the window became usable, for whoever measures the page.
  document.documentElement.dataset.ready = performance.now().toFixed(1);
  // Warmed up for "=" when its box first takes the focus, while a number is typed or pasted:
  // not while the page opens, when its longest step would keep a slow phone from a first tap.
  const warmUp = step => (window.requestIdleCallback || setTimeout)(() => {
    if (life.is('ready', 'running') && library('WarmUp', step)) {
      warmUp(step + 1);
    }
  });
  controls.get('Text4').addEventListener('focus', () => warmUp(0), {once: true});
}
})();
