#!/usr/bin/env bash
# One entry point for newcomers and CI:
#   ./dev.sh play   install what is missing, build the release, start the game
#   ./dev.sh test   install what is missing, build and run every test headless
#   ./dev.sh web    build the browser version and serve it on http://127.0.0.1:8000
#                   (Python's http.server: for development, not for hosting)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev esbuild
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6opengl6-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libsdl2-dev pulseaudio pulseaudio-utils libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev
  python3 fonts-liberation2 libfontconfig-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils libx11-dev libxdamage-dev libxi-dev openbox imagemagick
  binutils-mingw-w64-i686 desktop-file-utils appstream sox dpkg-dev file
  lintian clang-format clang-tidy
  dbus at-spi2-core python3-pyatspi
  emscripten ffmpeg webp chromium
)

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Node.js and npm from Debian only where no other packaging of them is
  # there: a machine with NodeSource's nodejs, which brings its own npm,
  # cannot take Debian's npm beside it.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_jobs() { nproc 2>/dev/null || echo 2; }

# The browser version: the web's files from the release tree's generators,
# then the page and the rules in WebAssembly (build/web/site/).
build_web() {
  cmake --preset release "$@"
  cmake --build --preset release --target web_assets -j "$(build_jobs)"
  cmake --preset web
  cmake --build --preset web -j "$(build_jobs)"
}

case "${1:-}" in
  play)
    setup
    cmake --preset release
    cmake --build --preset release -j "$(build_jobs)"
    exec build/release/bin/Chromalia
    ;;
  test)
    setup
    cmake --preset test
    cmake --build --preset test -j "$(build_jobs)"
    scripts/style-check build/test
    ctest --preset test -j "$(build_jobs)"
    # The Debian packages, from the hardened release tree in Debian's layout.
    cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
    cmake --build --preset release -j "$(build_jobs)"
    scripts/package-check build/release
    cmake --preset asan
    cmake --build --preset asan -j "$(build_jobs)"
    ctest --preset asan -j "$(build_jobs)"
    cmake --preset fuzz
    cmake --build --preset fuzz --target fuzzers -j "$(build_jobs)"
    scripts/fuzz-smoke build/fuzz/fuzz
    scripts/bench-smoke build/test/bench
    # The browser version in Debian's Chromium; playwright-core from the lock
    # file (npm's cache serves a second run without the network).
    build_web -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games
    (cd web && npm ci --prefer-offline --no-audit --no-fund)
    node --test web/tests/
    ;;
  web)
    setup
    build_web
    echo "Serving build/web/site on http://127.0.0.1:8000/ (for development; Ctrl+C ends it)"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
    ;;
  *)
    echo "usage: $0 play|test|web" >&2
    exit 2
    ;;
esac
