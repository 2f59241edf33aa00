#!/usr/bin/python3
"""Writes the software bill of materials of one released package, as SPDX 2.3 JSON: the package
file with its checksum, and every component it carries or links, each with its version, its
licence and where its source is, as the licence files handed out with it name them
(packaging/copyright, packaging/LIZENZEN.txt.in, the Qt notices of tools/qtnotices.py).
    sbom.py deb PACKAGE.deb OUT
    sbom.py windows PACKAGE OUT ZIP QT_PREFIX GMP_PREFIX   (the zip holds the executable)
    sbom.py page PACKAGE OUT WASM_GMP_PREFIX
What is linked is read from the program itself: the Debian program's libraries (objdump's
NEEDED, each traced to its Debian package), the Windows executable's imports (Windows' own only;
anything else fails), and the version strings of the Qt and GMP linked into it, which must be
those of the cross-builds named. The time is SOURCE_DATE_EPOCH's, so that the file is the same
in every build of a commit. The Debian archive's address is this machine's (tools/debsource.sh)."""
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qtnotices  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GPL = 'GPL-3.0-or-later'
# The licences of the Debian source packages a package links or carries, as their copyright
# files state them; a library from any other source package is not released unlisted.
LICENCES = {
    'qt6-base': 'LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only',
    'qtbase-opensource-src': 'LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only',
    'gmp': 'LGPL-3.0-or-later OR GPL-2.0-or-later',
    'gcc-12': 'GPL-3.0-or-later WITH GCC-exception-3.1',
    'gcc-mingw-w64': 'GPL-3.0-or-later WITH GCC-exception-3.1',
    'glibc': 'LGPL-2.1-or-later',
    'mingw-w64': 'ZPL-2.1 AND MIT AND BSD-3-Clause',
    'fonts-liberation2': 'OFL-1.1',
    # The runtime emscripten links: its own code (MIT or NCSA), musl's libc (MIT), LLVM's libc++,
    # libc++abi and compiler-rt (Apache-2.0 with the LLVM exception).
    'emscripten': '(MIT OR NCSA) AND MIT AND Apache-2.0 WITH LLVM-exception',
}
# The libraries of Windows itself that the executable may import: nothing to hand out with it.
WINDOWS_DLLS = {'advapi32.dll', 'comdlg32.dll', 'dwmapi.dll', 'gdi32.dll', 'imm32.dll', 'kernel32.dll',
                'msvcrt.dll', 'netapi32.dll', 'ole32.dll', 'oleaut32.dll', 'shell32.dll', 'shlwapi.dll',
                'user32.dll', 'userenv.dll', 'uxtheme.dll', 'version.dll', 'winmm.dll', 'ws2_32.dll',
                'wtsapi32.dll', 'mpr.dll', 'crypt32.dll', 'setupapi.dll', 'opengl32.dll', 'd3d9.dll',
                'dwrite.dll', 'd2d1.dll', 'comctl32.dll', 'secur32.dll'}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def spdx_id(name):
    return 'SPDXRef-' + re.sub(r'[^A-Za-z0-9.-]', '-', name)


class Document:
    def __init__(self, package, purpose):
        self.path = package
        self.name = os.path.basename(package)
        with open(package, 'rb') as file:
            self.digest = hashlib.sha256(file.read()).hexdigest()
        self.archive = run(f'{TOP}/tools/debsource.sh', 'archive').splitlines()[0].rstrip('/')
        self.version = run('bash', '-c', f'source {TOP}/tools/config.sh && project_version').strip()
        self.packages = [{
            'SPDXID': spdx_id(self.name), 'name': 'tripart', 'versionInfo': self.version,
            'packageFileName': self.name, 'primaryPackagePurpose': purpose,
            'supplier': 'Organization: Die Entwickler von tripart',
            'downloadLocation': 'NOASSERTION', 'filesAnalyzed': False,
            'checksums': [{'algorithm': 'SHA256', 'checksumValue': self.digest}],
            'licenseConcluded': GPL, 'licenseDeclared': GPL,
            'copyrightText': '2026 Die Entwickler von tripart',
            'comment': f'Its source: tripart-{self.version}.tar.gz in the same release.'}]
        self.relationships = [{'spdxElementId': 'SPDXRef-DOCUMENT', 'relationshipType': 'DESCRIBES',
                               'relatedSpdxElement': spdx_id(self.name)}]
        self.extracted = {}

    def debian(self, source, version, how, of=None, comment=None):
        """A component built from a Debian source package (its version as Debian names it)."""
        upstream = version.split(':', 1)[-1]
        pool = source[:4] if source.startswith('lib') else source[0]
        element = spdx_id(f'{source}-{version}')
        if element not in (p['SPDXID'] for p in self.packages):
            package = {
                'SPDXID': element, 'name': source, 'versionInfo': version, 'supplier': 'Organization: Debian',
                'downloadLocation': f'{self.archive}/pool/main/{pool}/{source}/{source}_{upstream}.dsc',
                'filesAnalyzed': False, 'licenseConcluded': 'NOASSERTION', 'licenseDeclared': LICENCES[source],
                'copyrightText': 'NOASSERTION',
                'externalRefs': [{'referenceCategory': 'PACKAGE-MANAGER', 'referenceType': 'purl',
                                  'referenceLocator': f'pkg:deb/debian/{source}@{version}?arch=source'}]}
            if comment:
                package['comment'] = comment
            self.packages.append(package)
        self.relate(of or spdx_id(self.name), how, element)
        return element

    def part(self, entry, text, of, location):
        """A part of another component's source (Qt's third-party code), from its attribution."""
        licence = entry.get('LicenseId') or ''
        licence = re.sub(r'\s+or\s+', ' OR ', licence)
        if not re.fullmatch(r'[()A-Za-z0-9.+-]+(?: (?:AND|OR|WITH) [()A-Za-z0-9.+-]+)*', licence):
            licence = 'LicenseRef-' + re.sub(r'[^A-Za-z0-9.-]', '-', entry.get('License') or entry['Id'])
            self.extracted[licence] = {'licenseId': licence, 'name': entry.get('License') or entry['Id'],
                                       'extractedText': (text or entry.get('License') or 'NOASSERTION').strip()}
        element = spdx_id(f'{of}-{entry["Id"]}')
        self.packages.append({
            'SPDXID': element, 'name': entry.get('Name') or entry['Id'],
            'versionInfo': entry.get('Version') or 'NOASSERTION', 'downloadLocation': location,
            'filesAnalyzed': False, 'licenseConcluded': 'NOASSERTION', 'licenseDeclared': licence,
            'copyrightText': (entry.get('Copyright') or 'NOASSERTION').strip(),
            'comment': 'Part of the source of the component that contains it.'})
        self.relate(of, 'CONTAINS', element)

    def relate(self, element, how, other):
        relationship = {'spdxElementId': element, 'relationshipType': how, 'relatedSpdxElement': other}
        if relationship not in self.relationships:
            self.relationships.append(relationship)

    def write(self, out):
        epoch = int(os.environ['SOURCE_DATE_EPOCH'])
        document = {
            'spdxVersion': 'SPDX-2.3', 'dataLicense': 'CC0-1.0', 'SPDXID': 'SPDXRef-DOCUMENT',
            'name': self.name,
            'documentNamespace': f'https://tripart.invalid/spdx/{self.name}-{self.digest}',
            'creationInfo': {'created': datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
                             .strftime('%Y-%m-%dT%H:%M:%SZ'),
                             'creators': ['Organization: Die Entwickler von tripart', 'Tool: tools/sbom.py']},
            'packages': self.packages, 'relationships': self.relationships}
        if self.extracted:
            document['hasExtractedLicensingInfos'] = [self.extracted[k] for k in sorted(self.extracted)]
        with open(out, 'w', encoding='utf-8') as file:
            json.dump(document, file, indent=1, ensure_ascii=False)
            file.write('\n')


def installed(package, field='${source:Version}'):
    """The source package and its version of an installed Debian package (or another field)."""
    return run('dpkg-query', '-W', f'-f=${{source:Package}}\t{field}', package).split('\t')


def debian_package(deb, out):
    doc = Document(deb, 'APPLICATION')
    with tempfile.TemporaryDirectory() as root:
        run('dpkg-deb', '-x', deb, root)
        needed = re.findall(r'NEEDED\s+(\S+)', run('objdump', '-p', f'{root}/usr/bin/tripart'))
    if not needed:
        sys.exit(f'sbom.py: {deb}: the program links no library, objdump found none')
    multiarch = run('dpkg-architecture', '-qDEB_HOST_MULTIARCH').strip()
    sources = {}
    for library in needed:
        owner = run('dpkg-query', '-S', f'*/{multiarch}/{library}').splitlines()[0].rsplit(': ', 1)[0]
        sources.setdefault(tuple(installed(owner)), []).append(f'{library} of {owner.split(":")[0]}')
    for (source, version), libraries in sources.items():
        doc.debian(source, version, 'DYNAMIC_LINK', comment=f'Installed by apt as a dependency: {", ".join(libraries)}.')
    # What the program needs without linking it: the faces its captions are measured in.
    source, version = installed('fonts-liberation2')
    doc.debian(source, version, 'DEPENDS_ON', comment='Installed by apt as a dependency: fonts-liberation2.')
    doc.write(out)


def windows_package(package, out, zip_file, qt_prefix, gmp_prefix):
    doc = Document(package, 'INSTALL' if package.endswith('.msi') else 'ARCHIVE')
    with zipfile.ZipFile(zip_file) as archive, tempfile.TemporaryDirectory() as work:
        exe = archive.extract('tripart.exe', work)
        imports = {name.lower() for name in re.findall(r'DLL Name: (\S+)', run('objdump', '-p', exe))}
        arch, host = (('x86-64', 'x86_64-w64-mingw32') if 'pei-x86-64' in run('objdump', '-f', exe)
                      else ('i686', 'i686-w64-mingw32'))
        with open(exe, 'rb') as file:
            code = file.read()
    unknown = sorted(imports - WINDOWS_DLLS)
    if unknown:
        sys.exit(f'sbom.py: tripart.exe imports {", ".join(unknown)}, which is not Windows\' own and not listed')
    versions = {}
    # What shows each library inside the executable: Qt's build string names its version; of GMP
    # only the messages it stops with are there (its version string is not linked in).
    for name, prefix, marker in (('qtbase-opensource-src', qt_prefix, 'Qt {} ('), ('gmp', gmp_prefix, 'gmp: ')):
        with open(f'{prefix}/source-version', encoding='utf-8') as file:
            versions[name] = file.read().strip()
        marker = marker.format(versions[name].split(':', 1)[-1].split('+')[0].split('-')[0])
        if marker.encode() not in code:
            sys.exit(f'sbom.py: tripart.exe does not carry "{marker}", which {name} from {prefix} would')
    options = open(f'{TOP}/tools/qtbase-windows.txt', encoding='utf-8').read()
    config = qt_prefix.rstrip('/').rsplit('-static-', 1)[-1]
    qt = doc.debian('qtbase-opensource-src', versions['qtbase-opensource-src'], 'STATIC_LINK', comment=(
        f'A static Qt (Core, Gui, Widgets, the Windows platform) cross-built by tools/wincross.sh with the '
        f'configure options of tools/qtbase-windows.txt, whose digest (sha1, first 8 digits) is {config}: '
        + ' '.join(line for line in options.splitlines() if line and not line.startswith('#'))
        .replace('@HOST@', host)))
    tarball = run(f'{TOP}/tools/debsource.sh', 'orig', 'qtbase-opensource-src', versions['qtbase-opensource-src']).strip()
    location = next(p['downloadLocation'] for p in doc.packages if p['SPDXID'] == qt)
    with tarfile.open(tarball) as tar:
        for entry, text in qtnotices.attributions(tar):
            doc.part(entry, text, qt, location)
    doc.debian('gmp', versions['gmp'], 'STATIC_LINK', comment='Cross-built as a static library by tools/wincross.sh.')
    for package_name, what in ((f'g++-mingw-w64-{arch}-posix', "GCC's runtime (libstdc++, libgcc)"),
                               (f'mingw-w64-{arch}-dev', 'the MinGW-w64 C runtime and winpthreads')):
        source, version = installed(package_name)
        built = installed(package_name, '${Version}')[1]
        doc.debian(source, version, 'STATIC_LINK',
                   comment=f'{what}, linked in statically (cmake/mingw.cmake): {package_name} {built}.')
    doc.write(out)


def page(package, out, gmp_prefix):
    doc = Document(package, 'APPLICATION' if package.endswith('.html') else 'ARCHIVE')
    with open(f'{gmp_prefix}/source-version', encoding='utf-8') as file:
        doc.debian('gmp', file.read().strip(), 'STATIC_LINK', comment='Built for WebAssembly by tools/wincross.sh.')
    source, version = installed('emscripten')
    doc.debian(source, version, 'STATIC_LINK', comment="emscripten's runtime: its script, libc, libc++, emmalloc.")
    source, version = installed('fonts-liberation2')
    doc.debian(source, version, 'CONTAINS', comment='Liberation Sans and Mono, cut to Latin-1 and renamed (tools/webfonts.py).')
    doc.write(out)


if __name__ == '__main__':
    kinds = {'deb': debian_package, 'windows': windows_package, 'page': page}
    if len(sys.argv) < 4 or sys.argv[1] not in kinds:
        sys.exit(__doc__)
    kinds[sys.argv[1]](*sys.argv[2:])
