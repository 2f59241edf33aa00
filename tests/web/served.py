"""A web server on 127.0.0.1 for the page's folder (dist/web, made by tools/web.sh), in a thread
of the process that uses it, so that it ends with that process however it ends. It can be
stopped, as the network goes for a pupil's device, and started again at the same address with
another folder, as a new build put on a school's server."""
import functools
import http.server
import threading

import browser

FOLDER = browser.ROOT / 'dist' / 'web'

# Waits until the page's service worker is in charge of the page, and answers its cache's names.
WORKER = """const done = arguments[arguments.length - 1];
const names = () => caches.keys().then(done);
if (navigator.serviceWorker.controller) {
  names();
} else {
  navigator.serviceWorker.addEventListener('controllerchange', names, {once: true});
}"""


class _Handler(http.server.SimpleHTTPRequestHandler):
    # Kept by no browser's own cache: what opens without the server came from the page's worker.
    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, *args):
        pass


class Server:
    def __init__(self, folder=FOLDER):
        self.port = 0
        self.httpd = None
        self.start(folder)

    @property
    def url(self):
        return f'http://127.0.0.1:{self.port}/'

    def start(self, folder):
        handler = functools.partial(_Handler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', self.port), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.thread.join()
            self.httpd = None
