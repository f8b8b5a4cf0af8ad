# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
file(REMOVE_RECURSE ${WRITTEN})
execute_process(COMMAND ${WRITER} ${WRITTEN} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "make_example_book could not write into ${WRITTEN}")
endif()
file(GLOB_RECURSE written RELATIVE ${WRITTEN} ${WRITTEN}/*.tly)
file(GLOB_RECURSE committed RELATIVE ${COMMITTED} ${COMMITTED}/*.tly)
list(SORT written)
list(SORT committed)
if(NOT written STREQUAL committed)
    message(FATAL_ERROR "${COMMITTED} holds ${committed}, make_example_book writes ${written}; "
        "renew it with: make_example_book ${COMMITTED}")
endif()
foreach(book IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WRITTEN}/${book} ${COMMITTED}/${book}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${COMMITTED}/${book} is not what make_example_book writes; "
            "renew it with: make_example_book ${COMMITTED}")
    endif()
endforeach()
