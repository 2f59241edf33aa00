#!/usr/bin/python3
"""The web page's figures, measured in each browser engine of its tests (tests/web/browser.py),
from the page's file:
    web_bench.py NATIVE_BUILD_DIR [ENGINE...] [--repetitions N]
how long the page takes to be ready; the largest Start run (start 100, degenerate triangles on)
in the page against writing its final texts into the same boxes once, the page's own floor
(measured side by side on the same page, so that a slow spell of the machine falls on both); and
"=" on a number of 100,000 digits. For comparison, once: the same run in the native library
(calc_bench) and in the desktop window until painted (window_bench, Qt's offscreen platform),
which it builds in NATIVE_BUILD_DIR first. Of the repetitions the fastest counts, as in the
native benchmarks. Then the page's folder (dist/web) from a web server on 127.0.0.1: ready on
the first visit, in a fresh browser each time, and opened again from its service worker with the
server stopped; and the sizes of the single file and of the folder. Exits 1 when a figure misses
its goal."""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browser  # noqa: E402
import served  # noqa: E402

# The same run through a window of plain strings, as the native benchmark has it: what the
# compiled library itself costs in the page, turns to the browser included.
STRING_RUN = '''
const done = arguments[arguments.length - 1];
let list = '', table = '';
// The operations the library holds, those the run reads or writes set to plain strings for the
// run, and given back after it.
const operations = Module.page.operations;
const kept = {...operations};
Object.assign(operations, {degenerateState: () => 1, startText: () => '100', setBusy: () => {}, announce: () => {},
  listText: () => list, setListText: t => { list = t; }, appendListText: p => { list += p; },
  tableText: () => table, setTableText: t => { table = t; }, appendTableText: p => { table += p; }});
const t0 = performance.now();
Module.page.start().then(() => {
  const took = performance.now() - t0;
  Object.assign(operations, kept);
  done(took);
});
'''

FORMULA = '''
const input = document.getElementById('Text4');
input.value = arguments[0];
const t0 = performance.now();
document.getElementById('Command3').click();
document.getElementById('Text5').scrollWidth;  // the result laid out, as a user would see it
return performance.now() - t0;
'''


def native_largest_run(native):
    with tempfile.NamedTemporaryFile(suffix='.json') as out:
        subprocess.run([os.path.join(native, 'bench', 'calc_bench'), '--benchmark_filter=^BM_LargestRun$',
                        f'--benchmark_out={out.name}', '--benchmark_out_format=json', '--benchmark_min_time=0.2'],
                       capture_output=True, check=True)
        run = json.load(out)['benchmarks'][0]
    return run['real_time'] * {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0}[run['time_unit']]


def desktop_largest_run(native):
    """The desktop window's same run until painted: its boxes lay out only the lines in view."""
    with tempfile.NamedTemporaryFile(suffix='.json') as out:
        subprocess.run([os.path.join(native, 'bench', 'window_bench'), '--benchmark_filter=^BM_LargestRunInWindow/',
                        f'--benchmark_out={out.name}', '--benchmark_out_format=json', '--benchmark_min_time=0.05'],
                       capture_output=True, check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen')))
        runs = [r for r in json.load(out)['benchmarks'] if r['run_type'] == 'iteration']
    return min(r['real_time'] * {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0}[r['time_unit']] for r in runs)


# Writes the final texts of a run into the boxes once, emptied first, and lays them out: what no
# run can do faster than.
FLOOR = '''
const [table, list] = [document.getElementById('Text1'), document.getElementById('Text2')];
const texts = [table.value, list.value];
table.value = table.defaultValue;
list.value = list.defaultValue;
table.scrollHeight + list.scrollHeight;
const t0 = performance.now();
[table.value, list.value] = texts;
table.scrollHeight + list.scrollHeight;
return performance.now() - t0;
'''


def measure(engine, repetitions, number):
    ready, page_run, floor, string_run, formula = [], [], [], [], []
    with browser.engine(engine) as b:
        for _ in range(repetitions):
            ready.append(b.open())
            b.run('''document.getElementById('txtN(0)').value = '100';
                     document.getElementById('Check1.box').checked = true;''')
            # Several times on one page, as the native benchmark repeats its run: the browser
            # compiles the hot code again, optimised, after its first calls.
            for _ in range(3):
                page_run.append(browser.run_start(b))
                floor.append(b.run(FLOOR))
                # Another number each time: a box given the text it holds is not laid out again.
                formula.append(b.run(FORMULA, number[:-1] + str(len(formula) % 9 + 1)))
            for _ in range(3):
                string_run.append(b.run_async(STRING_RUN))
    return ready, page_run, floor, string_run, formula


def measure_served(engine, repetitions):
    """Ready on the first visit; then without the server, the first time (the worker starts with
    it) and once more."""
    first, offline, again = [], [], []
    for _ in range(repetitions):
        server = served.Server()
        try:
            with browser.engine(engine) as b:
                first.append(b.open(server.url))
                b.run_async(served.WORKER)
                server.stop()
                offline.append(b.open(server.url))
                again.append(b.open(server.url))
        finally:
            server.close()
    return first, offline, again


def each(times):
    return ', '.join(f'{t:.0f}' for t in times)


def line(what, value, goal, unit='ms'):
    ok = value <= goal
    print(f'  {what}: {value:.2f} {unit} (goal at most {goal} {unit}): {"met" if ok else "MISSED"}')
    return ok


def main():
    parser = argparse.ArgumentParser(description='The web page\'s figures in each browser engine.')
    parser.add_argument('native')
    parser.add_argument('engines', nargs='*', default=list(browser.ENGINES))
    parser.add_argument('--repetitions', type=int, default=5)
    args = parser.parse_args()
    if 'webkit' in args.engines and not os.environ.get('TRIPART_XSESSION'):
        # WebKitGTK draws on an X server of its own.
        xsession = os.path.join(browser.ROOT, 'tools', 'xsession.sh')
        os.execv(xsession, [xsession, '--bare', sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
    subprocess.run(['cmake', '--build', args.native, '--target', 'calc_bench', 'window_bench'],
                   check=True, stdout=subprocess.DEVNULL)
    if 'firefox' in args.engines:
        # Firefox's driver comes from npm, as for the page's tests (their npm_modules fixture).
        subprocess.run([os.path.join(browser.ROOT, 'tests', 'web', 'npm_modules.sh')], check=True)
    number = ''.join(random.Random(21).choices('123456789', k=100000))
    native_run = native_largest_run(args.native)
    print(f'largest run (start 100, degenerate on): native library {native_run:.2f} ms, '
          f'desktop window until painted {desktop_largest_run(args.native):.2f} ms')
    ok = True
    for engine in args.engines:
        ready, page_run, floor, string_run, formula = measure(engine, args.repetitions, number)
        print(f'{engine}:')
        print(f'  page ready after opening from file://, each: {", ".join(f"{t:.0f}" for t in ready)} ms')
        ok = line('page ready', min(ready), 300) and ok
        print(f'  largest run until its texts are laid out: {min(page_run):.2f} ms; its final texts written '
              f'once: {min(floor):.2f} ms; the run through plain strings: {min(string_run):.2f} ms '
              f'({min(string_run) / native_run:.1f} x native)')
        ok = line('ratio run / its texts written once', min(page_run) / min(floor), 1.2, 'x') and ok
        print(f'  "=" on 100,000 digits, each: {", ".join(f"{t:.0f}" for t in formula)} ms')
        ok = line('"=" on 100,000 digits', min(formula), 200) and ok
        first, offline, again = measure_served(engine, args.repetitions)
        print(f'  page ready from the web server on the first visit, each: {each(first)} ms; without the server, '
              f'from the service worker: {each(offline)} ms, opened once more: {each(again)} ms')
        ok = line('page ready on the first visit', min(first), 300) and ok
        ok = line('page ready without the server', min(offline), 300) and ok
    folder = sorted(served.FOLDER.iterdir())
    print(f'sizes: dist/tripart.html {browser.PAGE.stat().st_size:,} bytes; dist/web {len(folder)} files, '
          f'{sum(f.stat().st_size for f in folder):,} bytes: '
          + ', '.join(f'{f.name} {f.stat().st_size:,}' for f in folder))
    ok = line('the single file', browser.PAGE.stat().st_size / 1000, 500, 'KB') and ok
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
