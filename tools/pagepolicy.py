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
# A script marked defer waits for the page to be parsed where it is a file of its own (inline, the
# mark does nothing).
INLINE_SCRIPT = re.compile(r'<script( defer)?>(.*?)</script>', re.S)
INLINE_STYLE = re.compile(r'<style>(.*?)</style>', re.S)
PLACE = '<!-- policy -->'


def digest(text, algorithm):
    return hashlib.new(algorithm, text.encode()).digest()


def source(text):
    return "'sha256-%s'" % base64.b64encode(digest(text, 'sha256')).decode()


def meta(policy):
    return f'<meta http-equiv="Content-Security-Policy" content="{policy}">'


def single_file(page):
    scripts = ' '.join(source(s) for _, s in INLINE_SCRIPT.findall(page))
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
    page = INLINE_SCRIPT.sub(lambda m: f'<script src="{file_of(m[2], "js")}"{m[1] or ""}></script>', page)
    # The styles in one file where the first of them was: one request before the page shows.
    styles = INLINE_STYLE.findall(page)
    if styles:
        link = f'<link rel="stylesheet" href="{file_of(chr(10).join(styles), "css")}">'
        page = INLINE_STYLE.sub(lambda m: link if m.start() == page.index('<style>') else '', page)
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
