// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pdfreport.h"

#include "reports.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QScreen>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>

namespace Tallyra {

namespace {

// The pages match what QTextDocument::print() gives on a printer of the
// screen's resolution in full-page mode; the numbers below are print()'s.
int screenResolution()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

int printMargin(int dpi)
{
    return int((2 / 2.54) * dpi);
}

QTextTable *reportTable(const QTextDocument &document)
{
    return qobject_cast<QTextTable *>(document.rootFrame()->childFrames().constFirst());
}

// The widths a line of the text needs: unbroken, and at its widest word.
struct TextWidths
{
    qreal natural;
    qreal widestWord;
};

TextWidths textWidths(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    layout.createLine().setLineWidth(std::numeric_limits<int>::max());
    layout.endLayout();
    return { layout.maximumWidth(), layout.minimumWidth() };
}

// The name as its cell holds it: the table's HTML folds a run of blanks into
// one and drops those that start the name, but keeps the one that ends it and
// every no-break space. Most names have no blanks to fold.
QString nameAsHeld(const QString &name)
{
    if (name == name.simplified())
        return name;
    return QTextDocumentFragment::fromHtml(name.toHtmlEscaped()).toRawText();
}

// The courses whose cells make the columns as wide as the whole book makes
// them: the widest name, the name with the widest word, the widest unit and
// grade.
QList<int> widestCourses(const strPairMap_t &book, const QFont &font, QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    std::array<int, 4> widest {};
    std::array<qreal, 4> widths {};
    int index = 0;
    for (auto it = book.cbegin(); it != book.cend(); ++it, ++index) {
        const TextWidths name = textWidths(nameAsHeld(it.key()), font, device);
        const std::array<qreal, 4> cells { name.natural, name.widestWord,
            metrics.horizontalAdvance(QString::number(it.value().first)),
            metrics.horizontalAdvance(QString::number(it.value().second)) };
        for (size_t i = 0; i < cells.size(); ++i) {
            if (index == 0 || cells[i] > widths[i]) {
                widths[i] = cells[i];
                widest[i] = index;
            }
        }
    }
    return book.isEmpty() ? QList<int>() : QList<int>(widest.cbegin(), widest.cend());
}

// Where the text of the table row lies in the document: the layout moves a
// line that a page end would cut to the next page, so a row lies wholly on a
// page when its text does.
QRectF rowText(const QTextDocument &document, int row)
{
    const QTextTable *table = reportTable(document);
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    QRectF text;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        text |= layout->blockBoundingRect(cell.firstCursorPosition().block());
        text |= layout->blockBoundingRect(cell.lastCursorPosition().block());
    }
    return text;
}

// A no-break space is a blank, but the layout keeps it with its neighbours.
bool isBreakingBlank(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// Whether a line may break inside the text. Without such a place, the layout
// looks for one to the text's end for each line it fills, then breaks the
// line anywhere, as it breaks every line of a text laid out to break anywhere.
bool hasBreakOpportunity(const QString &text)
{
    if (std::any_of(text.cbegin(), text.cend(), isBreakingBlank))
        return true;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const qsizetype next = breaks.toNextBoundary();
    return next > 0 && next < text.size();
}

// Passes on to a painter what is drawn on it, but for the rectangles that lie
// wholly off the page: a document draws a cell's edges on every page the
// cell spans each time it draws one of them, so a row over many pages would
// put the square of its pages into the file.
class PageCuller : public QPaintDevice, private QPaintEngine
{
public:
    PageCuller(QPainter &target, const QSizeF &page)
        : QPaintEngine(featuresOf(*target.paintEngine()))
        , m_target(target)
        , m_device(*target.device())
        , m_page(QPointF(0, 0), page)
    { }

    QPaintEngine *paintEngine() const override { return const_cast<PageCuller *>(this); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    static PaintEngineFeatures featuresOf(const QPaintEngine &engine);

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override;

    void drawRects(const QRectF *rects, int count) override;
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        m_target.drawTextItem(position, item);
    }
    void drawPath(const QPainterPath &path) override { m_target.drawPath(path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
    {
        m_target.drawPixmap(rect, pixmap, source);
    }

    QPainter &m_target;
    const QPaintDevice &m_device;
    const QRectF m_page;
    QTransform m_transform;
};

int PageCuller::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_device.width();
    case PdmHeight:
        return m_device.height();
    case PdmWidthMM:
        return m_device.widthMM();
    case PdmHeightMM:
        return m_device.heightMM();
    case PdmNumColors:
        return m_device.colorCount();
    case PdmDepth:
        return m_device.depth();
    case PdmDpiX:
        return m_device.logicalDpiX();
    case PdmDpiY:
        return m_device.logicalDpiY();
    case PdmPhysicalDpiX:
        return m_device.physicalDpiX();
    case PdmPhysicalDpiY:
        return m_device.physicalDpiY();
    case PdmDevicePixelRatio:
        return m_device.devicePixelRatio();
    case PdmDevicePixelRatioScaled:
        return int(m_device.devicePixelRatioF() * devicePixelRatioFScale());
    }
    return 0;
}

QPaintEngine::PaintEngineFeatures PageCuller::featuresOf(const QPaintEngine &engine)
{
    PaintEngineFeatures features;
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        if (engine.hasFeature(PaintEngineFeature(bit)))
            features |= PaintEngineFeature(bit);
    }
    return features;
}

void PageCuller::updateState(const QPaintEngineState &state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen)
        m_target.setPen(state.pen());
    if (dirty & DirtyBrush)
        m_target.setBrush(state.brush());
    if (dirty & DirtyBrushOrigin)
        m_target.setBrushOrigin(state.brushOrigin());
    if (dirty & DirtyFont)
        m_target.setFont(state.font());
    if (dirty & DirtyBackground)
        m_target.setBackground(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode)
        m_target.setBackgroundMode(state.backgroundMode());
    if (dirty & DirtyTransform) {
        m_transform = state.transform();
        m_target.setTransform(m_transform);
    }
    if (dirty & DirtyClipRegion)
        m_target.setClipRegion(state.clipRegion(), state.clipOperation());
    if (dirty & DirtyClipPath)
        m_target.setClipPath(state.clipPath(), state.clipOperation());
    if (dirty & DirtyClipEnabled)
        m_target.setClipping(state.isClipEnabled());
    if (dirty & DirtyHints)
        m_target.setRenderHints(state.renderHints());
    if (dirty & DirtyCompositionMode)
        m_target.setCompositionMode(state.compositionMode());
    if (dirty & DirtyOpacity)
        m_target.setOpacity(state.opacity());
}

void PageCuller::drawRects(const QRectF *rects, int count)
{
    // A pen of any width reaches past a rectangle by half its width.
    const qreal pen = qMax<qreal>(m_target.pen().widthF(), 1);
    for (int i = 0; i < count; ++i) {
        if (m_transform.mapRect(rects[i].adjusted(-pen, -pen, pen, pen)).intersects(m_page))
            m_target.drawRects(&rects[i], 1);
    }
}

void PageCuller::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (mode == PolylineMode)
        m_target.drawPolyline(points, count);
    else
        m_target.drawPolygon(
            points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
}

// The rows a page's first document is given: more than a page of one-line
// rows holds.
constexpr int rowsToTry = 32;

class ReportPrinter
{
public:
    ReportPrinter(QPdfWriter &writer, const strPairMap_t &book, const TotalsText &totals);
    void print();

private:
    std::unique_ptr<QTextDocument> document(const QStringList &rows,
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere) const;
    std::unique_ptr<QTextDocument> pageDocument(int first, int count) const;
    std::unique_ptr<QTextDocument> rowDocument(int row) const;
    std::unique_ptr<QTextDocument> emptyRowDocument(int row) const;
    void printTallRow(int row);
    void cutUnbreakableNames();
    bool printOnFirstPage();
    void fixColumnWidths();
    int rowsWhollyOnFirstPage(const QTextDocument &document) const;
    int pageOf(qreal y) const { return int(y / m_pageSize.height()); }
    void drawPages(const QTextDocument &document, int pages);
    void drawPage(const QTextDocument &document, int page,
        const std::function<void(QPainter &)> &over = nullptr);
    void drawPageNumber(QPainter &painter, const QRectF &view);

    QPdfWriter &m_writer;
    QPainter m_painter;
    const strPairMap_t &m_book;
    const QStringList m_rows;
    // The rows as the documents of pages lay them out.
    QStringList m_pageRows;
    QSet<int> m_cutRows;
    const QSizeF m_pageSize;
    const int m_margin;
    const QFont m_font = QTextDocument().defaultFont();
    QList<QTextLength> m_columnWidths;
    int m_pagesDrawn = 0;
};

ReportPrinter::ReportPrinter(QPdfWriter &writer, const strPairMap_t &book, const TotalsText &totals)
    : m_writer(writer)
    , m_painter(&writer)
    , m_book(book)
    , m_rows(htmlReportRows(book, totals))
    , m_pageRows(m_rows)
    , m_pageSize(writer.width(), writer.height())
    , m_margin(printMargin(writer.logicalDpiY()))
{
    cutUnbreakableNames();
}

// A document without a page size is not laid out: it gets its page last, so
// that it is laid out once, with all its formats.
std::unique_ptr<QTextDocument> ReportPrinter::document(
    const QStringList &rows, QTextOption::WrapMode wrap) const
{
    auto document = std::make_unique<QTextDocument>();
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(wrap);
    document->setDefaultTextOption(option);
    document->documentLayout()->setPaintDevice(&m_writer);
    document->setPageSize(QSizeF(0, 0));
    document->setDocumentMargin(m_margin);
    document->setHtml(htmlReportStart() + rows.join(QString()) + htmlReportClosing());
    if (!m_columnWidths.isEmpty()) {
        QTextTable *table = reportTable(*document);
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(m_columnWidths);
        table->setFormat(format);
    }
    // Without its glyphs kept, a block is shaped again each time a page
    // draws it, and a block over many pages is drawn by each of them.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    document->setPageSize(m_pageSize);
    return document;
}

std::unique_ptr<QTextDocument> ReportPrinter::pageDocument(int first, int count) const
{
    return document(m_pageRows.mid(first, count));
}

// The row whole, in a document of its own.
std::unique_ptr<QTextDocument> ReportPrinter::rowDocument(int row) const
{
    return document({ m_rows.at(row) },
        m_cutRows.contains(row) ? QTextOption::WrapAnywhere
                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The row with its name as empty lines that fill three pages: its second page
// is the frame of every page of a row over many pages but its first and last.
std::unique_ptr<QTextDocument> ReportPrinter::emptyRowDocument(int row) const
{
    const int aPageOfLines =
        int(m_pageSize.height() / QFontMetricsF(m_font, &m_writer).lineSpacing());
    const auto course = std::next(m_book.cbegin(), row - 1);
    return document({ htmlCourseRow(row - 1, QStringLiteral("<br>").repeated(3 * aPageOfLines),
        course.value().first, course.value().second) });
}

// The name's lines in a document of its row, and where the document draws
// them: at the block's place, the table's offset rounded as a frame's is.
struct NameLines
{
    const QTextLayout *layout;
    QPointF position;

    explicit NameLines(const QTextDocument &document)
    {
        QTextTable *table = reportTable(document);
        const QTextBlock block = table->cellAt(0, 0).firstCursorPosition().block();
        const QPointF tableAt = document.documentLayout()->frameBoundingRect(table).topLeft();
        layout = block.layout();
        position = document.documentLayout()->blockBoundingRect(block).topLeft() - tableAt
            + QPointF(tableAt.toPoint());
    }

    int count() const { return layout->lineCount(); }
    qreal topOf(int line) const { return position.y() + layout->lineAt(line).y(); }
};

// A name with nowhere to break a line costs the layout time in the square of
// its length. One that fills more than a page with lines of the page's width
// is cut, in the rows of pages, to a start that still does: a page of other
// rows shows no more of it than its first page, the columns are as wide as
// the whole name makes them, and the name starts a page and prints alone.
// In its own document it breaks anywhere, as it would.
void ReportPrinter::cutUnbreakableNames()
{
    const QFontMetricsF metrics(m_font, &m_writer);
    const qreal pageOfText = (m_pageSize.height() / metrics.lineSpacing() + 2) * m_pageSize.width();
    const qsizetype shortest = qsizetype(pageOfText / metrics.maxWidth());
    int row = 1;
    for (auto it = m_book.cbegin(); it != m_book.cend(); ++it, ++row) {
        const QString &name = it.key();
        if (name.size() <= 2 * shortest || hasBreakOpportunity(name))
            continue;
        // A layout's width stops growing at a few million pixels, so the
        // start is measured on a part of the name that doubles until it is
        // wide enough.
        QString part;
        qreal width = 0;
        for (qsizetype length = 2 * shortest; width <= 2 * pageOfText && part.size() < name.size();
             length *= 2) {
            part = name.left(length);
            width = textWidths(part, m_font, &m_writer).natural;
        }
        if (width <= 2 * pageOfText)
            continue;
        const QString start = part.left(qsizetype(part.size() * (2 * pageOfText / width)) + 1);
        if (textWidths(start, m_font, &m_writer).natural <= pageOfText)
            continue;
        m_pageRows[row].replace(name.toHtmlEscaped(), start.toHtmlEscaped());
        m_cutRows.insert(row);
    }
}

// The one table of all rows sizes its columns by its widest cells; a table of
// the titles, the widest courses and the totals gets the same widths.
void ReportPrinter::fixColumnWidths()
{
    QStringList rows { m_rows.constFirst() };
    for (int course : widestCourses(m_book, m_font, &m_writer))
        rows << m_pageRows.at(1 + course);
    rows << m_rows.mid(m_rows.size() - 2);
    const auto probe = document(rows);
    const QTextTable *table = reportTable(*probe);
    const qreal padding = table->format().cellPadding();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextBlock block = table->cellAt(0, column).firstCursorPosition().block();
        m_columnWidths << QTextLength(QTextLength::FixedLength,
            probe->documentLayout()->blockBoundingRect(block).width() + 2 * padding);
    }
}

// Rows end further down the further down they come.
int ReportPrinter::rowsWhollyOnFirstPage(const QTextDocument &document) const
{
    int whole = 0;
    int beyond = reportTable(document)->rows();
    while (whole < beyond) {
        const int row = whole + (beyond - whole) / 2;
        if (pageOf(rowText(document, row).bottom()) > 0)
            beyond = row;
        else
            whole = row + 1;
    }
    return whole;
}

// Draws the document's first pages.
void ReportPrinter::drawPages(const QTextDocument &document, int pages)
{
    for (int page = 0; page < pages; ++page)
        drawPage(document, page);
}

// Draws the document's page as the next one, as print() draws a page, then
// what `over` draws on it and the page number.
void ReportPrinter::drawPage(
    const QTextDocument &document, int page, const std::function<void(QPainter &)> &over)
{
    if (m_pagesDrawn > 0)
        m_writer.newPage();
    ++m_pagesDrawn;
    m_painter.save();
    PageCuller culler(m_painter, m_pageSize);
    QPainter painter(&culler);
    painter.translate(0, -page * m_pageSize.height());
    const QRectF view(QPointF(0, page * m_pageSize.height()), m_pageSize);
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    if (over)
        over(painter);
    drawPageNumber(painter, view);
    painter.end();
    m_painter.restore();
}

// A document draws a page of a row over many pages in time that grows with
// the row's pages and lines. Its first and last page differ from the others,
// which are all the frame of the row drawn with no text, from a document of a
// short row, and the name's lines that lie on the page.
void ReportPrinter::printTallRow(int row)
{
    const auto whole = rowDocument(row);
    const int pages = pageOf(rowText(*whole, 0).bottom()) + 1;
    drawPage(*whole, 0);
    if (pages > 2) {
        const auto frame = emptyRowDocument(row);
        const NameLines lines(*whole);
        int line = 0;
        for (int page = 1; page < pages - 1; ++page) {
            while (line < lines.count() && pageOf(lines.topOf(line)) < page)
                ++line;
            const QPointF at = lines.position - QPointF(0, (page - 1) * m_pageSize.height());
            drawPage(*frame, 1, [&](QPainter &painter) {
                painter.setPen(Qt::black);
                for (; line < lines.count() && pageOf(lines.topOf(line)) == page; ++line)
                    lines.layout->lineAt(line).draw(&painter, at);
            });
        }
    }
    if (pages > 1)
        drawPage(*whole, pages - 1);
}

void ReportPrinter::drawPageNumber(QPainter &painter, const QRectF &view)
{
    const qreal dpi = m_writer.logicalDpiY();
    const QPointF position(m_pageSize.width() - m_margin,
        m_pageSize.height() - m_margin + QFontMetrics(m_font, &m_writer).ascent() + 5 * dpi / 72.0);
    painter.setClipping(false);
    painter.setFont(m_font);
    const QString number = QString::number(m_pagesDrawn);
    painter.drawText(qRound(position.x() - painter.fontMetrics().horizontalAdvance(number)),
        qRound(position.y() + view.top()), number);
}

// Rows that all lie wholly on the first page, in one document, are the one
// table itself, and need no widths fixed.
bool ReportPrinter::printOnFirstPage()
{
    if (m_rows.size() > rowsToTry)
        return false;
    const auto table = document(m_pageRows);
    if (rowsWhollyOnFirstPage(*table) < m_rows.size())
        return false;
    drawPages(*table, table->pageCount());
    return true;
}

// Each page is a document of the rows that lie wholly on it, and of the row
// after them, which its layout drops to the next page, stretching the last
// row to the page end as the one table does. A row the page end would cut
// starts the next page, unless it starts the page: then it is taller than a
// page and prints over as many pages as it needs.
void ReportPrinter::print()
{
    if (printOnFirstPage())
        return;
    fixColumnWidths();
    int first = 0;
    int count = rowsToTry;
    while (first < m_rows.size()) {
        count = qMin(count, int(m_rows.size()) - first);
        auto page = pageDocument(first, count);
        const int whole = rowsWhollyOnFirstPage(*page);
        if (whole == count && first + count < m_rows.size()) {
            count *= 2;
        } else if (whole == count) {
            drawPages(*page, page->pageCount());
            return;
        } else if (whole == 0) {
            printTallRow(first);
            ++first;
        } else {
            if (pageOf(rowText(*page, whole).top()) == 0)
                page = pageDocument(first, whole);
            drawPages(*page, 1);
            first += whole;
            count = whole + 1;
        }
    }
}

} // namespace

QByteArray pdfReport(const strPairMap_t &book, const TotalsText &totals, const QString &title)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tallyra"));
        writer.setResolution(screenResolution());
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        ReportPrinter(writer, book, totals).print();
    }
    return pdf;
}

} // namespace Tallyra
