#!/usr/bin/env bash
# Compiles the game's C and C++ libraries for the browser from Debian's source
# packages and prints the install prefix. The prefix lives in the user's cache
# folder, one per compiler version; each library in it is marked with its source
# version and the recipe it was built by, so a second run (or another worktree)
# builds only what changed.
set -euo pipefail

log() { echo "web: $*" >&2; }
emver="$(emcc --version | head -1 | awk '{print $NF == "()" ? $(NF-1) : $NF}')"
# source package : the binary package whose installed version names it
libs=(libsdl2:libsdl2-dev freetype:libfreetype-dev libsdl2-ttf:libsdl2-ttf-dev
      libsdl2-mixer:libsdl2-mixer-dev bullet:libbullet-dev recastnavigation:librecast-dev
      sqlite3:libsqlite3-dev enet:libenet-dev)
declare -A version
for entry in "${libs[@]}"; do
  src="${entry%%:*}"
  version[$src]="$(dpkg-query -W -f='${Version}' "${entry#*:}")"
done
cache="${XDG_CACHE_HOME:-$HOME/.cache}/keepfall-web"
prefix="$cache/emcc-$emver"
work="$cache/src"
mkdir -p "$prefix" "$work"
jobs="$(nproc)"

# stamp NAME RECIPE: the mark that NAME was built at its version by recipe RECIPE
# (bumped whenever its build below changes).
stamp() { echo "$prefix/.built-$1-${version[$1]}-$2"; }

# Unpacks one source package (once) and prints its tree.
unpack() {
  local src="$1" dir="$work/$1-${version[$1]}"
  if [[ ! -d "$dir/tree" ]]; then
    rm -rf "$dir"; mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$src=${version[$src]}" >&2 2>/dev/null \
      || apt-get source -qq "$src" >&2)
    local tree; tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)"
    mv "$tree" "$dir/tree"
  fi
  echo "$dir/tree"
}

# cmake_lib NAME RECIPE [CMAKE ARGS...]: configure, build and install one CMake source package.
cmake_lib() {
  local src="$1" recipe="$2"; shift 2
  local done; done="$(stamp "$src" "$recipe")"
  [[ -f "$done" ]] && return 0
  log "building $src ${version[$src]} for the web"
  local tree; tree="$(unpack "$src")"
  local build="$work/build-$src-$emver"
  rm -rf "$build"
  emcmake cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 \
    || { tail -30 "$build.log" >&2; exit 1; }
  cmake --build "$build" --parallel "$jobs" >>"$build.log" 2>&1 \
    && cmake --install "$build" >>"$build.log" 2>&1 \
    || { tail -30 "$build.log" >&2; exit 1; }
  touch "$done"
}

cmake_lib libsdl2 1 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib freetype 1 -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2-ttf 1 -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The game's sounds are synthesised into raw chunks: no codec is needed.
cmake_lib libsdl2-mixer 1 -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_OGG=OFF
cmake_lib bullet 1 -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
  -DBUILD_PYBULLET=OFF -DUSE_DOUBLE_PRECISION=OFF
cmake_lib recastnavigation 1 -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

# SQLite's source package carries no amalgamation: make it natively, compile it with emcc.
# One page holds the file alone and the browser has no shared memory map: no WAL.
if [[ ! -f "$(stamp sqlite3 1)" ]]; then
  log "building sqlite3 ${version[sqlite3]} for the web"
  tree="$(unpack sqlite3)"
  build="$work/build-sqlite3"
  rm -rf "$build"; mkdir -p "$build"
  (cd "$build" && "$tree/configure" --disable-tcl >"$build.log" 2>&1 && make sqlite3.c >>"$build.log" 2>&1) \
    || { tail -30 "$build.log" >&2; exit 1; }
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_WAL
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
  touch "$(stamp sqlite3 1)"
fi

# ENet is a handful of C files with no CMake install: compile them directly, with
# what its configure would find (the page's sockets know fcntl, not ioctl FIONBIO).
if [[ ! -f "$(stamp enet 2)" ]]; then
  log "building enet ${version[enet]} for the web"
  tree="$(unpack enet)"
  build="$work/build-enet-$emver"
  rm -rf "$build"; mkdir -p "$build"
  for c in callbacks compress host list packet peer protocol unix; do
    emcc -O2 -I"$tree/include" -DHAS_SOCKLEN_T=1 -DHAS_FCNTL=1 -DHAS_POLL=1 \
      -DHAS_GETADDRINFO=1 -DHAS_GETNAMEINFO=1 -DHAS_INET_PTON=1 -DHAS_INET_NTOP=1 -c "$tree/$c.c" -o "$build/$c.o"
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libenet.a" "$build"/*.o
  cp -r "$tree/include/enet" "$prefix/include/"
  touch "$(stamp enet 2)"
fi

# Debian's header-only libraries as they are, apart from the host's own headers.
for dir in nlohmann glm spdlog fmt CLI toml++ stb; do
  rm -rf "$prefix/include/$dir"
  cp -r "/usr/include/$dir" "$prefix/include/$dir"
done

echo "$prefix"
