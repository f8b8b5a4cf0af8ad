#!/usr/bin/env bash
# Sets up what Tallyra needs on Debian 12, builds it and runs it or its tests.
#
#   ./dev.sh run                 install what is missing, build, start Tallyra
#   ./dev.sh test                install what is missing, build, run every test headless
#   ./dev.sh test --sanitize     the same, built with AddressSanitizer and UBSan
#
# Builds go to build/ (build-sanitize/ for the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake g++ make           # toolchain
    qt6-base-dev             # Qt Core, Gui, Widgets, PrintSupport, Test, and uic/moc
    fonts-dejavu-core        # a font, so headless runs lay out text
)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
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

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYRA_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

command=${1:-}
case "$command" in
run)
    install_missing_packages
    build build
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
*)
    sed -n '2,9s/^# \{0,1\}//p' "$0"
    exit 2
    ;;
esac
