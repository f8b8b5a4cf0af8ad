# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
execute_process(COMMAND ${WRITER} ${WRITTEN} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "make_example_book could not write ${WRITTEN}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WRITTEN} ${COMMITTED}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${COMMITTED} is not what make_example_book writes; "
        "renew it with: make_example_book ${COMMITTED}")
endif()
