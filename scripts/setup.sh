#!/usr/bin/env bash
# One set-up path for both README commands, so "run" and "test" can never drift apart:
# install the Debian packages that are missing, configure, build, then run or test.
#
#   scripts/setup.sh run [picture]   build and start Tessamark
#   scripts/setup.sh test            build with warnings as errors and run every test
#   scripts/setup.sh sanitize        the same under AddressSanitizer and UBSan
#   scripts/setup.sh package         build the program alone and its Debian package
#   scripts/setup.sh fuzz [seconds] [fuzzer...]
#                                    build the fuzzers with clang and run each that long
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-run}
shift || true

# What the program needs to build and run; the tests and benchmarks need more.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev libgl-dev
  libwmf-dev libemf2svg-dev librsvg2-dev fonts-dejavu-core fonts-liberation2
  libjpeg-dev zlib1g-dev libfontconfig-dev libxcb1-dev libcups2-dev
)
test_packages=(
  libgtest-dev desktop-file-utils librsvg2-bin imagemagick libjpeg-turbo-progs
  # the installed AppStream metadata and manual page, checked with appstreamcli and man
  appstream man-db
  python3 xvfb openbox xdotool xclip x11-utils
  # the exported CSV is read back in a German locale that the test makes with localedef
  locales
  # ImageMagick's WMF reader (libwmf): the tests hold our metafile drawings against it
  libmagickcore-6.q16-6-extra
  # the tests read the printed PDF back with poppler, and print through a real CUPS queue
  poppler-utils cups printer-driver-cups-pdf
  # the results' labels are read back from the saved picture by an OCR engine
  tesseract-ocr tesseract-ocr-eng
  # the layout check and clang-tidy (scripts/style.sh), which read build-test's command lines
  clang-format clang-tidy
)
case "$mode" in
  test|sanitize) packages+=("${test_packages[@]}") ;;
  package) packages+=(dpkg-dev file) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

case "$mode" in
  run)
    build "$root/build" -DBUILD_TESTING=OFF -DTESSAMARK_BENCH=OFF
    exec "$root/build/shell/tessamark" "$@"
    ;;
  test)
    build "$root/build-test" -DTESSAMARK_WERROR=ON
    cd "$root/build-test" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs"
    ;;
  sanitize)
    build "$root/build-asan" -DTESSAMARK_WERROR=ON -DTESSAMARK_SANITIZE=ON
    cd "$root/build-asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs"
    ;;
  package)
    build "$root/build-package" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESSAMARK_BENCH=OFF
    cd "$root/build-package" && cpack -G DEB
    ;;
  fuzz)
    CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTESSAMARK_FUZZ=ON -DBUILD_TESTING=OFF -DTESSAMARK_BENCH=OFF >/dev/null
    cmake --build "$root/build-fuzz" -j"$jobs" --target fuzzers
    exec "$root/scripts/fuzz.sh" "$root/build-fuzz" "$@"
    ;;
  *)
    echo "usage: $0 run [picture] | test | sanitize | package | fuzz [seconds] [fuzzer...]" >&2
    exit 2
    ;;
esac
