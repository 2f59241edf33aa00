"""The page's folder (dist/web, made by tools/web.sh) on a real web server, as a school puts it on
the one it has: nginx, in a subfolder (SUBFOLDER), with the redirects hosts make (".../index.html"
to its folder, a folder without its slash to the folder), ordinary caching headers and
compression; or Apache as Debian sets it up, in a teacher's own web space (/~lehrer/, by
mod_userdir, .htaccess files allowed) with Debian's types and compression. Either on 127.0.0.1,
with a configuration and a folder of its own, started under a time limit and ended with the
process that started it, however that ends. It can be stopped, as the network goes for a pupil's
device, and started again at the same address; the files it serves are a copy, so that a test
can put a new build in its place file by file, or delete it."""
import ctypes
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import tempfile
import time

import browser

FOLDER = browser.ROOT / 'dist' / 'web'
NGINX = '/usr/sbin/nginx'
APACHE = '/usr/sbin/apache2'
SUBFOLDER = 'schule/dreiecke'
# The teacher's web space on Apache, and the app's folder in it.
USER_SPACE = '~lehrer'
USER_FOLDER = 'dreiecke'
# However long one test class may keep its server.
LIMIT = 600

# Waits until the page's service worker is in charge of the page, and answers its cache's names.
WORKER = """const done = arguments[arguments.length - 1];
const names = () => caches.keys().then(done);
if (navigator.serviceWorker.controller) {
  names();
} else {
  navigator.serviceWorker.addEventListener('controllerchange', names, {once: true});
}"""

# Asks the server for the worker again, as a browser does on a visit, and waits until a new one
# is installed or has failed; answers that worker's end ('activated', 'redundant' for an install
# that failed, or null where the worker was the same) and the caches there are then.
UPDATE = """const done = arguments[arguments.length - 1];
(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  // Firefox may answer the update only once the new worker is in charge.
  let found = null;
  registration.addEventListener('updatefound', () => { found = registration.installing; });
  await registration.update().catch(() => null);
  const worker = found || registration.installing || registration.waiting;
  const state = worker && await new Promise(resolve => {
    const settled = () => ['activated', 'redundant'].includes(worker.state) && resolve(worker.state);
    worker.addEventListener('statechange', settled);
    settled();
  });
  return [state, await caches.keys()];
})().then(done, error => done(String(error)));"""

CONFIG = """worker_processes 1;
pid {dir}/nginx.pid;
error_log {dir}/error.log;
events {{ worker_connections 64; }}
http {{
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  access_log {dir}/access.log;
  client_body_temp_path {dir}/temp/body;
  proxy_temp_path {dir}/temp/proxy;
  fastcgi_temp_path {dir}/temp/fastcgi;
  uwsgi_temp_path {dir}/temp/uwsgi;
  scgi_temp_path {dir}/temp/scgi;
  gzip {gzip};
  gzip_types text/css text/plain application/javascript application/wasm application/manifest+json;
  server {{
    listen 127.0.0.1:{port};
    root {dir}/htdocs;
    # As a host keeps its files for an hour: a browser may take them from its own cache.
    expires 1h;
    # What many hosts do: the page's name is sent to its folder. The request as it came, so
    # that the folder's own index (an internal redirect) does not redirect again.
    if ($request_uri ~ "^(?<folder>.*/)index\\.html(?:\\?.*)?$") {{
      return 301 $folder;
    }}
  }}
}}
"""


# Debian's own modules and their settings: types (/etc/mime.types), compression, folder indexes.
APACHE_CONFIG = """ServerRoot {dir}
PidFile {dir}/apache.pid
DefaultRuntimeDir {dir}
Mutex file:{dir}
Listen 127.0.0.1:{port}
ServerName 127.0.0.1
User nobody
Group nogroup
ErrorLog {dir}/error.log
LogFormat "%h %t \\"%r\\" %>s %b" common
CustomLog {dir}/access.log common
""" + "".join(f"Include /etc/apache2/mods-available/{name}\n" for name in (
    'mpm_event.load', 'mpm_event.conf', 'authz_core.load', 'mime.load', 'mime.conf', 'dir.load', 'dir.conf',
    'filter.load', 'deflate.load', 'deflate.conf', 'userdir.load')) + """DocumentRoot {dir}/htdocs
<Directory />
  AllowOverride None
  Require all denied
</Directory>
# As Debian's userdir.conf, with the homes under the server's own folder.
UserDir {dir}/home/*/public_html
<Directory {dir}/home/*/public_html>
  AllowOverride FileInfo AuthConfig Limit Indexes
  Options SymLinksIfOwnerMatch
  Require all granted
</Directory>
"""


def readable(folder):
    """The folder and all in it readable by the server's workers, which run as nobody."""
    for path in [folder, *folder.rglob('*')]:
        path.chmod(0o755 if path.is_dir() else 0o644)


def _end_with_parent():
    # The time limit's process gets SIGTERM when the test's process ends, and hands it on.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Server:
    def __init__(self, folder=FOLDER, kind='nginx', compress=True):
        """compress=False: every file sent as it is, as Debian's nginx sends WebAssembly."""
        self.kind = kind
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix=f'tripart-{kind}-'))
        self.process = None
        self.port = browser.free_port()
        (self.dir / 'temp').mkdir()
        if kind == 'nginx':
            (self.dir / 'nginx.conf').write_text(CONFIG.format(dir=self.dir, port=self.port,
                                                               gzip='on' if compress else 'off'))
            self.path = SUBFOLDER
            self.folder = self.dir / 'htdocs' / SUBFOLDER
            self.command = [NGINX, '-c', str(self.dir / 'nginx.conf'), '-p', str(self.dir), '-g', 'daemon off;']
        else:
            (self.dir / 'apache.conf').write_text(APACHE_CONFIG.format(dir=self.dir, port=self.port))
            (self.dir / 'htdocs').mkdir()
            self.path = f'{USER_SPACE}/{USER_FOLDER}'
            self.folder = self.dir / 'home' / USER_SPACE[1:] / 'public_html' / USER_FOLDER
            self.command = [APACHE, '-f', str(self.dir / 'apache.conf'), '-DFOREGROUND']
        self.put(folder)
        readable(self.dir)
        self.start()

    @property
    def url(self):
        return f'http://127.0.0.1:{self.port}/{self.path}/'

    def put(self, folder):
        """The files of folder in place of those served, all at once."""
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.copytree(folder, self.folder)
        readable(self.folder)

    def start(self):
        self.process = subprocess.Popen(['timeout', '--kill-after=5', str(LIMIT), *self.command],
                                        stdin=subprocess.DEVNULL, preexec_fn=_end_with_parent)
        deadline = time.monotonic() + 10
        while True:
            try:
                socket.create_connection(('127.0.0.1', self.port), timeout=1).close()
                return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    log = self.dir / 'error.log'
                    raise RuntimeError(f'{self.kind} did not start: {log.read_text() if log.exists() else "no log"}')
                time.sleep(0.05)

    def stop(self):
        if self.process:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    # The time limit's process group: the server's master and workers with it.
                    os.killpg(self.process.pid, signal.SIGKILL)
                    self.process.wait()
            self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)
