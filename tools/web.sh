#!/usr/bin/env bash
# Builds the web edition, dist/tripart.html: the library and the window's design compiled to
# WebAssembly by Debian's emscripten against GMP built for it (tools/wincross.sh wasm32 gmp),
# and the page around them, in one file that opens from a disk without a server or a network;
# and dist/web/, the same page as an app for a web server: the page, its manifest, its
# home-screen icons, the service worker that keeps it for use without a network, and the
# licence of the faces the page carries (tools/webfonts.py).
#   tools/web.sh
# The page's icons are the desktop's, drawn by the program's own code in the native build
# (the host-tools build preset), which the web stage's tests use as well; so is its title,
# from the design.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
# Debian's emscripten finds the Node.js modules it needs (acorn) only in Debian's folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export TRIPART_WASM_GMP
TRIPART_WASM_GMP=$(tools/wincross.sh wasm32 gmp | tail -n1)
host_tools
native=$host_dir
wasm=$(preset_dir web)

icons=
for size in 16 32; do
  icons+="<link rel=\"icon\" sizes=\"${size}x$size\" href=\"data:image/png;base64,$(base64 -w0 "$native/ui/icons/tripart-$size.png")\">"
done
/usr/bin/python3 tools/webfonts.py "$wasm/fonts.html" "$wasm/fonts-licence.txt"
# The window's title, there from the page's first byte, before the script that draws the window.
title=$("$native/tests/designtable" | sed -n 's/^title\t//p')
shell=$wasm/shell.html
sed -e "s|<!-- icons -->|$icons|" -e "s|<!-- title -->|$title|" -e "/<!-- fonts -->/{r $wasm/fonts.html" -e 'd}' \
  web/shell.html >"$shell.new"
# Left as it is when nothing changed, so that the page is not linked again for nothing.
if cmp -s "$shell.new" "$shell"; then rm "$shell.new"; else mv "$shell.new" "$shell"; fi
cmake --build --preset web
mkdir -p dist
# The single file registers no worker: from a disk there is nothing to keep.
sed '/<!-- app -->/d' "$wasm/web/tripart.html" >dist/tripart.html
echo "dist/tripart.html: $(stat -c %s dist/tripart.html) bytes"

web_folder() {
  local out=dist/web icons=$native/ui/webicons build files
  mkdir -p "$icons"
  "$native/ui/tripart_iconfiles" "$icons" 192 512 maskable-512 maskable-180
  rm -rf "$out"
  mkdir -p "$out"
  sed -e "/<!-- app -->/{r web/apphead.html" -e 'd}' "$wasm/web/tripart.html" >"$out/index.html"
  cp web/manifest.webmanifest "$icons"/tripart-{192,512,maskable-512}.png "$out"
  cp "$icons/tripart-maskable-180.png" "$out/apple-touch-icon.png"
  cp "$wasm/fonts-licence.txt" "$out/SCHRIFTEN-LIZENZ.txt"
  # A build whose files differ has a cache of its own, even where the version stayed.
  build="$(project_version)-$(cat "$out"/* | sha256sum | cut -c1-12)"
  files=$(cd "$out" && printf '"%s", ' *)
  sed -e "s|@BUILD@|$build|" -e "s|@FILES@|[${files%, }]|" web/serviceworker.js >"$out/serviceworker.js"
  echo "dist/web: $(du -sb "$out" | cut -f1) bytes in $(ls "$out" | wc -l) files, build $build"
}
web_folder
