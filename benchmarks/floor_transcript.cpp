// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the PDF transcript, a plain QtGui program: "OUT BOOK..." puts
// each book's courses and totals, and the running totals, into one HTML
// document and prints it with QTextDocument on A4 pages.
#include "floorbook.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString cell(const QString &text)
{
    return QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped());
}

QString transcriptHtml(const QStringList &arguments)
{
    QString html = QStringLiteral("<h1>Transcript</h1>");
    Totals all;
    for (const QString &argument : arguments) {
        for (const QString &path : booksOf(argument)) {
            const FloorBook book = readFloorBook(path);
            Totals semester;
            semester.add(book);
            all.add(book);
            html += QStringLiteral("<h2>%1</h2><table border=\"1\">").arg(path.toHtmlEscaped());
            for (auto it = book.cbegin(); it != book.cend(); ++it)
                html += QStringLiteral("<tr>") + cell(it.key())
                    + cell(QString::number(it.value().first))
                    + cell(QString::number(it.value().second)) + QStringLiteral("</tr>");
            html += QStringLiteral("</table><p>%1</p><p>%2</p>").arg(semester.text(), all.text());
        }
    }
    return html;
}

QByteArray printed(const QString &html)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument document;
    document.setHtml(html);
    document.print(&writer);
    return pdf;
}

} // namespace

int main(int argc, char **argv)
{
    // As tallyra-book prints.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2)
        qFatal("usage: floor_transcript OUT BOOK...");
    const QString out = arguments.takeFirst();
    const QByteArray pdf = printed(transcriptHtml(arguments));
    writeWhole(out, pdf);
    return 0;
}
