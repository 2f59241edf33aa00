#!/usr/bin/env bash
# Builds the web edition, dist/tripart.html: the library and the window's design compiled to
# WebAssembly by Debian's emscripten against GMP built for it (tools/wincross.sh wasm32 gmp),
# and the page around them, in one file that opens from a disk without a server or a network;
# and dist/web/, the same page as an app for a web server: the page (index.html, small, so that
# its status line shows at once), its script and its WebAssembly, its faces, its manifest, its
# home-screen icons, the service worker that keeps it for use without a network, and the
# licence of the faces the page carries (tools/webfonts.py). The script, the WebAssembly and the
# faces are named by their hashes, so that a server may let browsers keep them for as long as
# it likes; the worker knows every file's hash and takes a build only whole.
#   tools/web.sh
# The page's icons are the desktop's, drawn by the program's own code in the native build
# (the host-tools build preset), which the web stage's tests use as well; so is its title,
# from the design.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
web_env
native=$host_dir
wasm=$(preset_dir web)

icons=
for size in 16 32; do
  icons+="<link rel=\"icon\" sizes=\"${size}x$size\" href=\"data:image/png;base64,$(base64 -w0 "$native/ui/icons/tripart-$size.png")\">"
done
fonts=$wasm/fonts
rm -rf "$fonts"
mkdir -p "$fonts"
/usr/bin/python3 tools/webfonts.py "$wasm/fonts.html" "$wasm/fonts-licence.txt" "$fonts" "$wasm/fonts-head.html"
# The window's title, there from the page's first byte, before the script that draws the window.
title=$("$native/tests/designtable" | sed -n 's/^title\t//p')
# The page around the script: PART is the single file's faces or the folder's, SCRIPT where the
# script goes.
page_of() {
  sed -e "s|<!-- icons -->|$icons|" -e "s|<!-- title -->|$title|" -e "/<!-- fonts -->/{r $1" -e 'd}' \
    -e "s|{{{ SCRIPT }}}|$2|" web/shell.html
}
# Where the web preset takes it from.
shell=$(sed -n 's/^TRIPART_PAGE_SHELL:[A-Z]*=//p' "$wasm/CMakeCache.txt")
# emscripten puts the script in its place.
page_of "$wasm/fonts.html" '{{{ SCRIPT }}}' >"$shell.new"
# Left as it is when nothing changed, so that the page is not linked again for nothing.
if cmp -s "$shell.new" "$shell"; then rm "$shell.new"; else mv "$shell.new" "$shell"; fi
limited "$build_limit" cmake --build --preset web
mkdir -p dist
# The single file registers no worker: from a disk there is nothing to keep.
sed '/<!-- app -->/d' "$wasm/web/tripart.html" >dist/tripart.html
# Its security policy, its scripts and styles allowed by their hashes.
/usr/bin/python3 tools/pagepolicy.py file dist/tripart.html >/dev/null
echo "dist/tripart.html: $(stat -c %s dist/tripart.html) bytes"

# NAME.HASH.EXT for a file: its contents' hash in its name.
hashed() {
  echo "$2.$(sha256sum <"$1" | cut -c1-12).$3"
}
# A file's hash as a fetch checks it (Subresource Integrity): sha384, in base64.
integrity() {
  echo "sha384-$(sha384sum <"$1" | cut -d' ' -f1 | tr a-f A-F | basenc --base16 -d | base64 -w0)"
}

web_folder() {
  local out=dist/web webicons=$native/ui/webicons app=$wasm/web/app build file files wasm_file script
  mkdir -p "$webicons"
  "$native/ui/tripart_iconfiles" "$webicons" 192 512 maskable-512 maskable-180
  rm -rf "$out"
  mkdir -p "$out"
  # The WebAssembly packed, so that a server that compresses nothing still sends a third of it
  # (page.js unpacks it), and unpacked beside it for a browser that cannot unpack.
  gzip -9n <"$app/tripart.wasm" >"$wasm/tripart.wasm.gz"
  wasm_file=$(hashed "$wasm/tripart.wasm.gz" tripart wasm.gz)
  cp "$wasm/tripart.wasm.gz" "$out/$wasm_file"
  cp "$app/tripart.wasm" "$out/${wasm_file%.gz}"
  # The runtime fetches its WebAssembly by the name it was linked with.
  [ "$(grep -o '"tripart.wasm"' "$app/tripart.js" | wc -l)" = 1 ] ||
    { echo "tools/web.sh: $app/tripart.js names tripart.wasm otherwise than once" >&2; exit 1; }
  sed "s|\"tripart.wasm\"|\"$wasm_file\"|" "$app/tripart.js" >"$out/tripart.js"
  script=$(hashed "$out/tripart.js" tripart js)
  mv "$out/tripart.js" "$out/$script"
  cp "$fonts"/*.woff2 "$out"
  # The WebAssembly on its way beside the script that asks for it, as the runtime fetches it.
  { cat "$wasm/fonts-head.html"
    echo "<link rel=\"preload\" href=\"$wasm_file\" as=\"fetch\" crossorigin>"
  } >"$wasm/app-head.html"
  page_of "$wasm/app-head.html" "<script src=\"$script\"></script>" |
    sed -e "/<!-- app -->/{r web/apphead.html" -e 'd}' >"$out/index.html"
  # Its security policy, its scripts and styles moved into files of their own.
  /usr/bin/python3 tools/pagepolicy.py folder "$out/index.html" >/dev/null
  cp web/manifest.webmanifest "$webicons"/tripart-{192,512,maskable-512}.png "$out"
  cp "$webicons/tripart-maskable-180.png" "$out/apple-touch-icon.png"
  cp "$wasm/fonts-licence.txt" "$out/SCHRIFTEN-LIZENZ.txt"
  # A build whose files differ has a cache of its own, even where the version stayed.
  build="$(project_version)-$(cat "$out"/* | sha256sum | cut -c1-12)"
  files=
  for file in "$out"/*; do
    files+="\"$(basename "$file")\": \"$(integrity "$file")\", "
  done
  # What IIS needs to know of the files' types; IIS serves no web.config, so the worker does
  # not ask for it.
  cp web/web.config "$out"
  sed -e "s|@BUILD@|$build|" -e "s|@FILES@|{${files%, }}|" web/serviceworker.js >"$out/serviceworker.js"
  echo "dist/web: $(du -sb "$out" | cut -f1) bytes in $(ls "$out" | wc -l) files, build $build"
}
web_folder
