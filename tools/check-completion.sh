#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallyra developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks tallyra-book's bash completion as bash calls it:
#
#   tools/check-completion.sh COMPLETION_FILE TALLYRA_BOOK
#
# Sources the file in a fresh bash, calls its function on command lines as
# bash splits them, and compares the words it offers with those expected;
# each command's options must be those its --help lists.
set -euo pipefail
completion=$(realpath "$1")
program=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-completion: $*" >&2
    exit 1
}

mkdir "$work/books" "$work/books/term 2"
touch "$work/books/spring.tly" "$work/books/OLD.TLY" "$work/books/marks.csv" "$work/books/notes.txt" \
    "$work/books/Marks.XLSX" "$work/books/y1.ods"

# The words offered for the last word of the line, sorted, one a line.
offered() {
    (cd "$work/books" && bash -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _tallyra_book
        printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@") | sort
}

checked=0
# expect "WORD,WORD..." LINE...: the words, in any order, for the line.
expect() {
    local wanted=$1
    shift
    local got
    got=$(offered "$@" | paste -sd,)
    wanted=$(tr , '\n' <<<"$wanted" | sed '/^$/d' | sort | paste -sd,)
    [ "$got" = "$wanted" ] || fail "for '$*' offered '$got', not '$wanted'"
    checked=$((checked + 1))
}

[ "$(bash -c 'source "$1"; complete -p tallyra-book' _ "$completion")" \
    = "complete -F _tallyra_book tallyra-book" ] || fail "$completion does not complete tallyra-book"

expect "degree,import,plan,report,summary" tallyra-book ""
expect "report" tallyra-book re
expect "--help,-h,--version" tallyra-book -
expect "text,csv,json,pdf" tallyra-book report spring.tly --format ""
expect "json" tallyra-book report spring.tly -f j
expect "table,csv,json" tallyra-book summary --format = ""
expect "csv" tallyra-book summary --format = c
expect "text,json" tallyra-book plan spring.tly -f ""
expect "text,csv,json,pdf" tallyra-book degree spring.tly --format ""
expect "all,latest" tallyra-book plan spring.tly --retake-rule ""
expect "round" tallyra-book degree spring.tly --class-rule r
# Course books and folders where a book is read, CSV files for import.
expect "OLD.TLY,spring.tly,term 2" tallyra-book report ""
expect "OLD.TLY,spring.tly,term 2" tallyra-book summary spring.tly ""
expect "spring.tly" tallyra-book plan sp
expect "OLD.TLY,spring.tly,term 2" tallyra-book degree spring.tly ""
expect "Marks.XLSX,marks.csv,term 2,y1.ods" tallyra-book import ""
expect "" tallyra-book import marks.xlsx --sheet ""
expect "OLD.TLY,spring.tly,term 2" tallyra-book import marks.csv -o ""
expect "Marks.XLSX,OLD.TLY,marks.csv,notes.txt,spring.tly,term 2,y1.ods" tallyra-book report spring.tly -o ""
expect "" tallyra-book plan spring.tly --target ""
expect "" tallyra-book plan spring.tly --remaining-units ""
expect "" tallyra-book degree spring.tly --student ""
expect "tab" tallyra-book import marks.csv --delimiter t
expect "" tallyra-book import marks.csv --columns ""
expect "" tallyra-book import marks.csv --grades ""
expect "" tallyra-book unknown ""

# Every option a command's --help lists, and no other.
for command in report summary plan degree import; do
    listed=$("$program" "$command" --help | sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\1\2/p' \
        | tr -d ',' | tr ' ' '\n' | sed '/^$/d' | paste -sd,)
    [ -n "$listed" ] || fail "$program $command --help lists no options"
    expect "$listed" tallyra-book "$command" -
done
echo "check-completion: $checked command lines complete as expected"
