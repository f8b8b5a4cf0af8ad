// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_WORKBOOK_H
#define TALLYRA_WORKBOOK_H

#include "csvbook.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace Tallyra {

// What a file that import is given is, by its first bytes.
enum class InputKind { Text, Xlsx, Ods, OtherZip, Excel97, Pdf };

// Enough of a file's start for inputKindOf.
constexpr qsizetype inputKindBytes = 8;

// Zip archives are told apart by what they hold, so a zip needs the device.
InputKind inputKindOf(const QByteArray &start, QIODevice &input);

// Why a kind of file that is no text import reads is refused, and what to
// do; nothing for text and workbooks.
QString notImportedReason(InputKind kind);

// More of a workbook's part than this is not read: no sheet of courses
// comes near it, and a zip bomb stops there.
constexpr qint64 largestWorkbookPart = 256 * 1024 * 1024;
// The shared strings are held while the sheet is read, so they are held to
// less.
constexpr qint64 largestSharedStrings = 32 * 1024 * 1024;

// The course book file's bytes from a sheet of an .xlsx or .ods workbook on
// input, which must be random-access: the first sheet, or the one how.sheet
// names (by its name, or else by its number from 1). The cells' values as
// the workbook holds them, numbers as numbers, go through importRecords's
// rules, each row's number its line.
bool importWorkbook(QIODevice &input, InputKind kind, const CsvImport &how, QByteArray &book,
    CsvError &error, QList<CsvError> *notes = nullptr);

// The book from what input holds, of whatever kind inputKindOf finds: CSV
// read as it comes, a workbook (read whole first from a pipe, up to
// largestWorkbookPart), or the reason another kind is refused. how.sheet
// names the sheet of a workbook, and is refused for CSV.
bool importSpreadsheet(QIODevice &input, const CsvImport &how, QByteArray &book, CsvError &error,
    QList<CsvError> *notes = nullptr);

} // namespace Tallyra

#endif // TALLYRA_WORKBOOK_H
