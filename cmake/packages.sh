# The Debian packages each job needs, and their installation as root (or
# through sudo). Sourced by ./check and ./run.
# shellcheck shell=bash
# shellcheck disable=SC2034 # the lists are for the scripts that source this file

# The library alone: a plain configure and build, and pkg-config for the
# programs that link it.
library_packages=(cmake g++ pkgconf libasound2-dev)
# hxdemo natively, and the OpenAL Soft side of tools/openal_compare.
program_packages=(libsdl2-dev libopenal-dev libx11-dev)
# The test builds and the release preset's benchmarks; sox writes the waves
# of other tools that the wave tests read; native hxdemo's tests start an
# Xvfb of their own.
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev sox xvfb)
fuzz_packages=(clang libclang-rt-14-dev)
# The 32-bit Windows build and Wine with a display, a sound server and what
# drives and records the programs.
win32_packages=(g++-mingw-w64-i686-posix wine wine32:i386 fonts-wine libxrender1:i386 libxrandr2:i386
  libxcursor1:i386 libxi6:i386 libxcomposite1:i386 libxinerama1:i386 libxxf86vm1:i386 libxfixes3:i386 libgl1:i386
  libgl1-mesa-dri:i386)
# A private display and sound server, what drives the programs on it and
# takes their pictures.
headless_packages=(xvfb pulseaudio pulseaudio-utils x11-utils xdotool imagemagick sox)
docs_packages=(doxygen)
# The 64-bit Windows build and Wine's 64-bit loader.
win64_packages=(g++-mingw-w64-x86-64-posix wine64)
# What packs and unpacks the Debian packages.
packages_packages=(dpkg-dev)
# The show's page: the mixer built with emscripten, tested in Debian's
# chromium driven from Node.js.
web_packages=(emscripten chromium nodejs)

# Installs those of the named packages that are missing.
install_packages() {
  local p missing=() sudo=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  echo "installing ${missing[*]}" >&2
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -q i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  "${sudo[@]}" apt-get update -q >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 --no-install-recommends \
    "${missing[@]}" >&2
}
