#include "pdfreport.h"

#include "reports.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>

namespace Tallyra {

QByteArray pdfReport(const strPairMap_t &book, const TotalsText &totals, const QString &title)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tallyra"));
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        QTextDocument document;
        document.setHtml(htmlReport(book, totals));
        document.print(&writer);
    }
    return pdf;
}

} // namespace Tallyra
