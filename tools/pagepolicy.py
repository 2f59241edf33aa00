#!/usr/bin/python3
"""Gives a page of the web edition its Content-Security-Policy, in a meta element in place of
<!-- policy --> (web/shell.html), as strict as the browsers allow a page that compiles
WebAssembly: no code from strings ('unsafe-eval' never), nothing from elsewhere.
    pagepolicy.py file PAGE
        The single file: its inline scripts and styles are allowed by their hashes, its faces and
        icons come as data, and so does its WebAssembly, which the runtime fetches from data.
    pagepolicy.py folder PAGE
        The folder for a web server: its inline scripts and styles are moved into files of their
        own beside it, named by their hashes, so that the policy names no hash and a school's
        server may send the same policy as a header (README).
Prints the policy."""
import base64
import hashlib
import pathlib
import re
import sys

# The folder's policy, which a school may also send as a header.
FOLDER_POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
                 "img-src 'self' data:; object-src 'none'; base-uri 'none'")
INLINE_SCRIPT = re.compile(r'<script>(.*?)</script>', re.S)
INLINE_STYLE = re.compile(r'<style>(.*?)</style>', re.S)
PLACE = '<!-- policy -->'


def digest(text, algorithm):
    return hashlib.new(algorithm, text.encode()).digest()


def source(text):
    return "'sha256-%s'" % base64.b64encode(digest(text, 'sha256')).decode()


def meta(policy):
    return f'<meta http-equiv="Content-Security-Policy" content="{policy}">'


def single_file(page):
    scripts = ' '.join(source(s) for s in INLINE_SCRIPT.findall(page))
    styles = ' '.join(source(s) for s in INLINE_STYLE.findall(page))
    policy = (f"default-src 'none'; script-src {scripts} 'wasm-unsafe-eval'; style-src {styles}; "
              "font-src data:; img-src data:; connect-src data:; base-uri 'none'")
    return page, policy


def folder(page, out):
    def file_of(text, kind):
        # NAME.HASH.EXT, as tools/web.sh names the script and the WebAssembly.
        name = f'tripart.{hashlib.sha256(text.encode()).hexdigest()[:12]}.{kind}'
        (out / name).write_text(text, encoding='utf-8')
        return name
    # The scripts in one file, and the styles in another, each where the first of its kind was:
    # as few requests as may be before the page shows (a phone's browser opens only a few
    # connections at a time).
    for pattern, kind, tag in ((INLINE_SCRIPT, 'js', '<script src="%s"></script>'),
                               (INLINE_STYLE, 'css', '<link rel="stylesheet" href="%s">')):
        found = list(pattern.finditer(page))
        if found:
            joined = tag % file_of('\n'.join(m[1] for m in found), kind)
            page = pattern.sub(lambda m, first=found[0].start(): joined if m.start() == first else '', page)
    return page, FOLDER_POLICY


def main():
    mode, path = sys.argv[1], pathlib.Path(sys.argv[2])
    page = path.read_text(encoding='utf-8')
    if page.count(PLACE) != 1:
        sys.exit(f'pagepolicy.py: {path} has {page.count(PLACE)} places for the policy, not one')
    page, policy = single_file(page) if mode == 'file' else folder(page, path.parent)
    path.write_text(page.replace(PLACE, meta(policy)), encoding='utf-8')
    print(policy)


if __name__ == '__main__':
    main()
