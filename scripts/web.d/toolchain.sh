#!/usr/bin/env bash
# The browser build's tools from Debian's archive: Emscripten, the source lines
# that `apt-get source` needs, and chromium for the page's tests. Safe to run again.
set -euo pipefail

as_root=()
if (( EUID != 0 )); then
  as_root=(sudo)
fi

# One deb-src stanza mirroring the archive's own deb lines (same URIs, suites, key).
sources=/etc/apt/sources.list.d/keepfall-web-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  "${as_root[@]}" tee "$sources" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

packages=(emscripten dpkg-dev chromium xz-utils tcl)
missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)"
  [[ "$status" == ii* ]] || missing+=("$package")
done
if (( need_update )) || (( ${#missing[@]} )); then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if (( ${#missing[@]} )); then
  echo "web: installing ${missing[*]}" >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
