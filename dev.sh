#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what Tallyra needs on Debian 12, builds it and runs it or its tests.
#
#   ./dev.sh run                 install what is missing, build the programs (also
#                                build/src/cli/tallyra-book and build/src/app/tallyra-degree),
#                                start the Tallyra window
#   ./dev.sh test                install what is missing, build, run every test headless
#   ./dev.sh test --sanitize     the same, built with AddressSanitizer and UBSan
#   ./dev.sh fuzz [SECONDS]      fuzz the book reader, Load's checks and import with libFuzzer, each for SECONDS (default 60)
#   ./dev.sh package             build the Debian package, validate it, run lintian on it and
#                                check that it builds again byte for byte
#   ./dev.sh screenshot          renew docs/screenshot.png from the window under Xvfb
#   ./dev.sh screenshot PROGRAM PICTURE   the same from another build or install of Tallyra
#   ./dev.sh format              check that every C++ file is in the house style (.clang-format)
#
# Builds go to build/ (build-sanitize/, build-fuzz/, build-package/ for the others).
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake g++ make           # toolchain
    qt6-base-dev             # Qt Core, Gui, Widgets, PrintSupport, Test, and uic/moc
    libxkbcommon-dev pkgconf # the keyboard library Qt's CMake files look for (else "Could NOT find XKB")
    qt6-charts-dev           # Qt Charts, which draws the transcript's charts
    libquazip1-qt6-dev       # QuaZip, through which import reads the zip of an .xlsx or .ods workbook
    libqt6opengl6-dev        # the OpenGL module's CMake files, which Qt Charts' ask for
    fonts-dejavu-core        # a font, so headless runs lay out text
    poppler-utils            # pdftotext and pdfinfo, which the tests read PDF reports with
    librsvg2-bin             # rsvg-convert, which renders the icons at build time
    libsm-dev libice-dev     # the X session-management protocol, through which a test ends the window's session
    acl attr                 # setfacl and setfattr, with which the save tests give a file what a save must keep
    xvfb dbus-daemon         # a display and a session bus of its own for the AT-SPI test
    at-spi2-core python3-pyatspi # the accessibility bus and a client that hears the window as screen readers do
)

fuzz_packages=(clang libclang-rt-14-dev)

package_packages=(
    dpkg-dev                 # dpkg-shlibdeps (the package's dependencies), dpkg-buildflags
    desktop-file-utils appstream man-db lintian     # the validators
    shared-mime-info xdg-utils libfile-mimeinfo-perl # how a desktop sees a course book file
    faketime diffoscope-minimal # the second build with the clock moved, and what differs
    reuse                    # reuse lint: every file's copyright and licence
    pkgconf bash-completion  # where bash-completion looks for tallyra-book's completion
)

format_packages=(clang-format)

screenshot_packages=(
    xvfb                     # a display without a screen
    x11-utils x11-apps netpbm # xwininfo finds the window, xwd grabs it, netpbm makes a PNG
)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR [CMAKE_OPTIONS...] [--target TARGET]
build() {
    local dir=$1 options=() target=()
    shift
    while [ $# -gt 0 ]; do
        if [ "$1" = --target ]; then target+=(--target "$2"); shift 2; else options+=("$1"); shift; fi
    done
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYRA_WERROR=ON "${options[@]}"
    cmake --build "$dir" --parallel "$(nproc)" "${target[@]}"
}

command=${1:-}
case "$command" in
run)
    install_missing_packages
    build build --target tallyra --target tallyra-book --target tallyra-degree
    exec build/src/app/tallyra
    ;;
test)
    install_missing_packages
    if [ "${2:-}" = --sanitize ]; then
        build build-sanitize -DTALLYRA_SANITIZE=ON
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
    else
        build build
        ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    fi
    ;;
fuzz)
    install_missing_packages "${fuzz_packages[@]}"
    CXX=clang++ build build-fuzz -DTALLYRA_SANITIZE=ON -DTALLYRA_FUZZ=ON \
        --target fuzz_bookreader --target fuzz_bookload --target fuzz_csvimport
    # Every target runs for the time given, under the same limits.
    for target in fuzz_bookreader fuzz_bookload fuzz_csvimport; do
        seeds=tests/fuzz/seeds
        [ "$target" = fuzz_csvimport ] && seeds=tests/csv
        mkdir -p "build-fuzz/corpus/$target"
        # New inputs go to the first folder; the committed seeds stay as they are.
        "build-fuzz/tests/fuzz/$target" -max_total_time="${2:-60}" -rss_limit_mb=1024 \
            -malloc_limit_mb=64 -print_final_stats=1 "build-fuzz/corpus/$target" "$seeds"
    done
    ;;
package)
    install_missing_packages "${package_packages[@]}"
    tools/build-package.sh
    tools/check-package.sh build-package
    ;;
screenshot)
    install_missing_packages "${screenshot_packages[@]}"
    [ $# -gt 1 ] || build build --target tallyra
    tools/screenshot.sh "${@:2}"
    ;;
format)
    install_missing_packages "${format_packages[@]}"
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    ;;
*)
    sed -n '2,17s/^# \{0,1\}//p' "$0"
    exit 2
    ;;
esac
