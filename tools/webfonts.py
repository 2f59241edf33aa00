#!/usr/bin/python3
"""The page's own faces, so that it shows the same window on a device that has none of the
design's families (an Android tablet, an iPad): Liberation Sans, regular and bold, and Liberation
Mono from Debian's fonts-liberation2, cut to Latin-1 and the punctuation of the program's German
texts, as WOFF2 inside @font-face rules, and the faces' licence beside them.
    webfonts.py STYLE_OUT LICENCE_OUT FOLDER HEAD_OUT
STYLE_OUT gets a <style> element for the single file's head, the faces inside it as data and the
licence in a comment, so that the file carries both; LICENCE_OUT the licence as a text file for
the page's folder. For the folder on a web server the faces are files of their own in FOLDER,
named by their hashes, so that a browser keeps them as long as it likes; HEAD_OUT gets the links
that fetch them at once and the rules that name them (page.js waits for them before it draws
the window).
The faces are renamed: the SIL Open Font License keeps the name "Liberation" for the unmodified
fonts, and a subset is a modified one. page.js puts FAMILIES first in every font list."""
import base64
import hashlib
import io
import re
import sys

from fontTools import subset

SOURCE = '/usr/share/fonts/truetype/liberation2'
COPYRIGHT = '/usr/share/doc/fonts-liberation2/copyright'
# (file, family, weight): page.js names these families.
FACES = [('LiberationSans-Regular.ttf', 'tripart Sans', 'normal'),
         ('LiberationSans-Bold.ttf', 'tripart Sans', 'bold'),
         ('LiberationMono-Regular.ttf', 'tripart Mono', 'normal')]
# Latin-1, then the dashes, quotes, ellipsis, euro and minus a German text uses; the rest falls
# back to the device's faces.
UNICODES = 'U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201A,U+201C-201E,U+2022,U+2026,U+20AC,U+2212'
# Family, unique, full, PostScript, typographic family.
RENAMED = {1, 3, 4, 6, 16}


def woff2(file, family, weight):
    options = subset.Options()
    options.flavor = 'woff2'
    # Kept as in the installed fonts: the desktop's advance widths at small sizes come from them.
    options.hinting = True
    options.drop_tables.append('FFTM')
    font = subset.load_font(f'{SOURCE}/{file}', options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(UNICODES))
    subsetter.subset(font)
    style = 'Bold' if weight == 'bold' else 'Regular'
    names = {1: family, 3: f'{family} {style} (subset)', 4: f'{family} {style}',
             6: f'{family.replace(" ", "")}-{style}', 16: family}
    for record in font['name'].names:
        if record.nameID in RENAMED:
            record.string = names[record.nameID]
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def licence():
    """The fonts' paragraph of Debian's copyright file as plain text: copyright and licence."""
    text = open(COPYRIGHT, encoding='utf-8').read()
    paragraph = text.split('\n\n')[1]
    copyright = re.search(r'^Copyright:\n((?: .*\n)+)', paragraph, re.M).group(1)
    body = re.search(r'^License: .*\n((?: .*(?:\n|$))+)', paragraph, re.M).group(1)
    unfolded = '\n'.join('' if line == ' .' else line[1:] for line in body.splitlines())
    families = ', '.join(sorted({family for _, family, _ in FACES}))
    return (f'The faces {families} in this page are subsets of Liberation Sans and Liberation Mono '
            f'(Debian\'s fonts-liberation2), renamed as the licence asks of modified versions.\n\n'
            f'{copyright.replace(chr(10) + " ", chr(10)).strip()}\n\n{unfolded}\n')


def rule(family, weight, url):
    return (f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-display: block; '
            f'src: url({url}) format("woff2"); }}')


def main():
    style_out, licence_out, folder, head_out = sys.argv[1:]
    text = licence()
    faces = [(family, weight, woff2(file, family, weight)) for file, family, weight in FACES]
    rules = [rule(family, weight, f'data:font/woff2;base64,{base64.b64encode(data).decode()}')
             for family, weight, data in faces]
    with open(style_out, 'w', encoding='utf-8') as out:
        out.write('<style>\n/*\n%s*/\n%s\n</style>\n' % (text.replace('*/', '* /'), '\n'.join(rules)))
    with open(licence_out, 'w', encoding='utf-8') as out:
        out.write(text)
    links, rules = [], []
    for family, weight, data in faces:
        name = f'{family.replace(" ", "-").lower()}-{weight}.{hashlib.sha256(data).hexdigest()[:12]}.woff2'
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(data)
        links.append(f'<link rel="preload" href="{name}" as="font" type="font/woff2" crossorigin>')
        rules.append(rule(family, weight, name))
    with open(head_out, 'w', encoding='utf-8') as out:
        out.write('%s\n<style>\n/* The faces\' licence: SCHRIFTEN-LIZENZ.txt */\n%s\n</style>\n'
                  % ('\n'.join(links), '\n'.join(rules)))


if __name__ == '__main__':
    main()
