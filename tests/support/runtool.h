// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_RUNTOOL_H
#define TALLYRA_RUNTOOL_H

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// What a command-line tool writes to its standard output, or a note naming the
// missing tool.
inline QString runTool(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QStringLiteral("<%1 is missing: ./dev.sh installs poppler-utils>").arg(tool);
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A field of the PDF's document information as pdfinfo gives it, or nothing.
inline QString pdfInfoField(const QString &pdf, const QString &field)
{
    const QString info = '\n' + runTool(QStringLiteral("pdfinfo"), { pdf });
    const QString key = field + ':';
    const qsizetype at = info.indexOf('\n' + key);
    return at < 0 ? QString() : info.mid(at + 1 + key.size()).section('\n', 0, 0).trimmed();
}

#endif // TALLYRA_RUNTOOL_H
