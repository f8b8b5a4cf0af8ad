# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `cpack -G DEB` from what the install rules
# install: every installed program and manual page joins it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TALLYRA_PACKAGE})
set(CPACK_PACKAGE_VENDOR "The Tallyra developers")
set(CPACK_PACKAGE_CONTACT "The Tallyra developers <developers@tallyra.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION "\
Tallyra works out a student's grade point average. Each course is typed
with its unit (credit weight) and grade point; Tallyra lists the courses
in a table and shows the total number of units, the total credit points
and the grade point average. Courses can be browsed, edited and removed,
the course book is saved to a .tly file and loaded again, and it can be
exported as a text or PDF report.

This package contains the window program, tallyra; the degree window,
tallyra-degree, which shows a folder of semester books with the CGPA, the
class of degree and charts, and follows the books as they are saved; and
the command-line program tallyra-book, which writes the reports,
summarises many books, plans the grades a target needs and imports
courses from CSV without a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries come from the programs themselves (dpkg-shlibdeps); the
# toolkit's platform plugins are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
