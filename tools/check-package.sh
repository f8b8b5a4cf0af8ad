#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a build installs and the Debian package made from it:
#
#   tools/check-package.sh BUILD_DIR
#
# Installs BUILD_DIR into a staging prefix and checks that the tree is
# complete; runs desktop-file-validate, appstreamcli validate and
# man --warnings on what was installed; checks that the desktop, given only
# the staged tree, knows a .tly file as a course book opened by Tallyra; checks
# tallyra-book's bash completion as bash calls it; checks that the .deb cpack
# made in BUILD_DIR holds the completion and runs lintian on it; and builds the
# package again as tools/build-package.sh built BUILD_DIR, from a copy of the
# sources in another folder and with the clock moved ahead, which must give
# the same bytes. Any error or warning, or any byte that differs, fails the
# check.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
id=org.tallyra.Tallyra
degree_id=$id.Degree
book_type=application/x-tallyra-book
completion=usr/share/bash-completion/completions/tallyra-book
example=data/examples/first-year.tly

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}
# Runs a validator and fails on anything it says, even when it exits 0.
quiet() {
    local said
    said=$("$@" 2>&1) || fail "$* failed:"$'\n'"$said"
    [ -z "$said" ] || fail "$* said:"$'\n'"$said"
}

# The installed files whose bytes differ between two packages, by their md5sums.
files_that_differ() {
    local md5sums=() deb
    for deb in "$@"; do
        md5sums+=("$(dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./md5sums)")
    done
    # diff exits 1 when it finds what it is asked for.
    { diff <(echo "${md5sums[0]}") <(echo "${md5sums[1]}") || true; } \
        | sed -n 's/^[<>] [0-9a-f]*  /  /p' | sort -u
}

cmake --install "$build" --prefix "$stage/usr" >/dev/null
share=$stage/usr/share
expected=(
    usr/bin/tallyra
    usr/bin/tallyra-book
    usr/bin/tallyra-degree
    usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tallyra/tallyra-book-pdf.so
    usr/share/applications/$id.desktop
    usr/share/applications/$degree_id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/metainfo/$degree_id.metainfo.xml
    usr/share/mime/packages/$id.xml
    usr/share/icons/hicolor/scalable/apps/$id.svg
    usr/share/icons/hicolor/scalable/apps/$degree_id.svg
    usr/share/icons/hicolor/scalable/mimetypes/${book_type/\//-}.svg
    usr/share/man/man1/tallyra.1.gz
    usr/share/man/man1/tallyra-book.1.gz
    usr/share/man/man1/tallyra-degree.1.gz
    $completion
    usr/share/doc/tallyra/copyright
    usr/share/doc/tallyra/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(usr/share/icons/hicolor/${size}x$size/apps/$id.png
        usr/share/icons/hicolor/${size}x$size/apps/$degree_id.png
        usr/share/icons/hicolor/${size}x$size/mimetypes/${book_type/\//-}.png)
done
for path in "${expected[@]}"; do
    [ -f "$stage/$path" ] || fail "the install tree lacks $path"
done
echo "check-package: the install tree holds all ${#expected[@]} expected files"

for entry in $id $degree_id; do
    quiet desktop-file-validate "$share/applications/$entry.desktop"
done
echo "check-package: desktop-file-validate: no errors, warnings or hints"
# The screenshots' addresses cannot be fetched without a network, so they are not tried.
for entry in $id $degree_id; do
    appstreamcli validate --no-net "$share/metainfo/$entry.metainfo.xml"
done
appstreamcli validate-tree --no-net "$stage"
# As lintian reads manual pages, at a terminal's width and at the wider one
# lintian itself uses (a table can cross a page end at one and not the
# other): only the warnings, not the page, are kept.
read_manual_page() {
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=$2 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null
}
for page in "$share"/man/man1/*.1.gz; do
    for width in 80 120; do
        quiet read_manual_page "$page" "$width"
    done
done
echo "check-package: man --warnings: no warnings"

# What a file manager asks, answered from the staged tree alone.
update-mime-database "$share/mime" 2>/dev/null
update-desktop-database "$share/applications" 2>/dev/null
desktop() {
    env -u XDG_CURRENT_DESKTOP HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/config" \
        XDG_CONFIG_DIRS="$stage/etc" XDG_DATA_HOME="$stage/home/data" XDG_DATA_DIRS="$share" "$@"
}
type=$(desktop xdg-mime query filetype "$example")
[ "$type" = "$book_type" ] || fail "xdg-mime calls $example '$type', not $book_type"
default=$(desktop xdg-mime query default "$book_type")
[ "$default" = "$id.desktop" ] || fail "xdg-mime opens $book_type with '$default'"
echo "check-package: xdg-mime: $example is $type, opened by $default"

tools/check-completion.sh "$stage/$completion" "$stage/usr/bin/tallyra-book"

# Every file of the sources states its copyright and licence, by an SPDX
# header or, for files that cannot hold one, in .reuse/dep5.
said=$(reuse lint 2>&1) || fail "reuse lint failed:"$'\n'"$said"
echo "check-package: reuse lint: every file has its copyright and licence"

shopt -s nullglob
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb in $build, found ${#debs[@]}"
# grep reads to the end, so dpkg-deb never writes into a closed pipe.
dpkg-deb --contents "${debs[0]}" | grep " \./$completion\$" >/dev/null \
    || fail "${debs[0]} lacks /$completion"
echo "check-package: ${debs[0]} holds /$completion"
# Root is warned against by lintian itself; that line says nothing of the package.
lintian --display-info --fail-on error,warning "${debs[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "check-package: lintian: no errors or warnings on ${debs[0]}"

# Every date in the package comes from the sources, and no path from the
# folders it was built in: so the same sources, elsewhere and later, must
# give the same package. Without the test suite, it takes one package build.
again=$stage/again
mkdir -p "$again/tallyra"
tar -cf - --exclude-vcs --exclude='./build*' . | tar -xf - -C "$again/tallyra"
echo "check-package: building again in $again/tallyra, with the clock 400 days ahead"
faketime -f +400d "$again/tallyra/tools/build-package.sh" >"$again/build.log" 2>&1 \
    || fail "the second build failed:"$'\n'"$(tail -n 30 "$again/build.log")"
rebuilt=("$again"/tallyra/build-package/*.deb)
[ ${#rebuilt[@]} -eq 1 ] || fail "the second build made ${#rebuilt[@]} .debs"
if ! cmp -s "${debs[0]}" "${rebuilt[0]}"; then
    diffoscope --no-progress --max-text-report-size 200000 --text - "${debs[0]}" "${rebuilt[0]}" \
        || true
    differ=$(files_that_differ "${debs[0]}" "${rebuilt[0]}")
    fail "the package is not reproducible: built again, ${rebuilt[0]##*/} differs (above)" \
        "${differ:+in these files:$'\n'$differ}"
fi
echo "check-package: built again elsewhere and later, ${debs[0]##*/} is the same byte for byte"
