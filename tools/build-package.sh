#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the sources this script stands in:
#
#   tools/build-package.sh
#
# into build-package/ beside it, without the tests, as `./dev.sh package`
# does after installing what the build needs (this script installs nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
# The package's times are the latest changelog entry's, as Debian's own tools set them.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog --file data/debian/changelog --show-field Timestamp)
export SOURCE_DATE_EPOCH
# Debian's own hardening flags, as a package built by Debian's tools gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# For /usr, where the package installs: the private library folder is then the multiarch one.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYRA_WERROR=ON \
    -DTALLYRA_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-package --parallel "$(nproc)"
rm -f build-package/*.deb
(cd build-package && cpack -G DEB)
