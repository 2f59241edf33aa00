#!/usr/bin/python3
"""The page as Lighthouse (bench/lighthouse, from npm) reckons it on a phone and on a desktop:
    web_lighthouse.py [--runs N] [--compare DIR]
The page's folder (dist/web) from the tests' nginx (tests/web/served.py: a subfolder, the
redirects and headers of a school's server), and beside it, from the same server, the single
file (dist/tripart.html) as a folder's page, as the folder served it before it was split into
files of their own; and the folder again from a plain server, which compresses nothing (as
Debian's nginx and Apache send WebAssembly): all measured in one run, side by side. Each is
audited N times with Lighthouse's phone profile (a mid-range phone on a slow 4G link, its
throttling simulated) and its desktop profile; the median score and timings are printed. Exits 1
when the folder, from either server, misses a goal: a score of at least 95 on the phone and 100
on the desktop, a largest contentful paint under 2.5 s and a total blocking time under 150 ms on
the phone, and from the compressing server a first contentful paint under 1.2 s. --compare adds another build's folder
(an older release's dist/web, say), served and audited beside them in the same run."""
import argparse
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browser  # noqa: E402
import served  # noqa: E402

LIGHTHOUSE = pathlib.Path(__file__).resolve().parent / 'lighthouse'
AUDITS = [('first-contentful-paint', 'FCP', 'ms'), ('largest-contentful-paint', 'LCP', 'ms'),
          ('total-blocking-time', 'TBT', 'ms'), ('speed-index', 'SI', 'ms'), ('cumulative-layout-shift', 'CLS', '')]
# (profile, score at least, FCP under, LCP under, TBT under)
GOALS = {'phone': (95, 1200, 2500, 150), 'desktop': (100, None, None, None)}
# The forms of the folder the goals are for.
FOLDERS = ('the folder', 'plain server')


def audit(url, profile):
    command = ['node', str(LIGHTHOUSE / 'node_modules' / 'lighthouse' / 'cli' / 'index.js'), url, '--quiet',
               '--output=json', '--output-path=stdout', '--only-categories=performance',
               '--chrome-flags=--headless=new --no-sandbox --disable-gpu']
    if profile == 'desktop':
        command.append('--preset=desktop')
    out = subprocess.run(command, env={**os.environ, 'CHROME_PATH': '/usr/bin/chromium'}, capture_output=True,
                         text=True, timeout=300, check=True, stdin=subprocess.DEVNULL).stdout
    report = json.loads(out)
    figures = {'score': report['categories']['performance']['score'] * 100}
    for key, name, _ in AUDITS:
        figures[name] = report['audits'][key]['numericValue']
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--compare', help='another build\'s folder, audited beside')
    args = parser.parse_args()
    if not (LIGHTHOUSE / 'node_modules').exists():
        subprocess.run(['npm', 'ci', '--prefix', str(LIGHTHOUSE), '--ignore-scripts', '--no-audit', '--no-fund'],
                       check=True, timeout=600, stdin=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as single:
        shutil.copy(browser.PAGE, pathlib.Path(single, 'index.html'))
        forms = {'the single file': served.Server(single), 'the folder': served.Server(),
                 'plain server': served.Server(compress=False)}
        if args.compare:
            forms[args.compare] = served.Server(args.compare)
        try:
            medians = {}
            for profile in GOALS:
                for form, server in forms.items():
                    runs = [audit(server.url, profile) for _ in range(args.runs)]
                    medians[form, profile] = {name: statistics.median(r[name] for r in runs) for name in runs[0]}
        finally:
            for server in forms.values():
                server.close()
    ok = True
    for profile, (score, fcp, lcp, tbt) in GOALS.items():
        print(f'{profile} (Lighthouse\'s {"desktop" if profile == "desktop" else "mobile"} profile, '
              f'median of {args.runs}):')
        for form in forms:
            m = medians[form, profile]
            print(f'  {form:16} score {m["score"]:.0f}, '
                  + ', '.join(f'{name} {m[name]:.0f} {unit}' if unit else f'{name} {m[name]:.3f}'
                              for _, name, unit in AUDITS))
        for folder in FOLDERS:
            m = medians[folder, profile]
            for what, goal in (('score', score), ('FCP', fcp if folder == 'the folder' else None), ('LCP', lcp),
                               ('TBT', tbt)):
                if goal is not None:
                    met = m[what] >= goal if what == 'score' else m[what] < goal
                    print(f'  {folder}\'s {what}: {m[what]:.0f} (goal {"at least" if what == "score" else "under"} '
                          f'{goal}): {"met" if met else "MISSED"}')
                    ok = ok and met
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
