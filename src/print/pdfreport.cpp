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
#include <QPolygon>
#include <QScreen>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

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
    QTextLayout layout(text.simplified(), font, device);
    layout.beginLayout();
    layout.createLine().setLineWidth(std::numeric_limits<int>::max());
    layout.endLayout();
    return { layout.maximumWidth(), layout.minimumWidth() };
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
        const TextWidths name = textWidths(it.key(), font, device);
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

// Whether a line may break inside the text. Without such a place, the layout
// looks for one to the text's end for each line it fills, then breaks the
// line anywhere, as it breaks every line of a text laid out to break anywhere.
bool hasBreakOpportunity(const QString &text)
{
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
        return true;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const qsizetype next = breaks.toNextBoundary();
    return next > 0 && next < text.size();
}

// What a page draws, but for its text, to draw again on a page of the same
// rows; and where and how wide its text items are.
struct PageDrawing
{
    std::vector<std::function<void(QPainter &)>> commands;
    QList<std::pair<QPointF, qreal>> textItems;
};

// Passes on to a painter what is drawn on it, but for the rectangles and the
// text that lie wholly off the page. A cell over many pages has its edges
// drawn on each of them for every page it spans.

class PageCuller : public QPaintDevice, private QPaintEngine
{
public:
    // Without a target, it only keeps in the drawing what it is given.
    PageCuller(QPainter *target, QPaintDevice &device, const QSizeF &page, PageDrawing *drawing)
        : QPaintEngine(featuresOf(*device.paintEngine()))
        , m_target(target)
        , m_device(device)
        , m_page(QPointF(0, 0), page)
        , m_drawing(drawing)
    { }

    void keepIn(PageDrawing *drawing) { m_drawing = drawing; }

    QPaintEngine *paintEngine() const override { return const_cast<PageCuller *>(this); }

protected:
    int metric(PaintDeviceMetric metric) const override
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

private:
    static PaintEngineFeatures featuresOf(const QPaintEngine &engine)
    {
        PaintEngineFeatures features;
        for (unsigned bit = 1; bit != 0; bit <<= 1) {
            if (engine.hasFeature(PaintEngineFeature(bit)))
                features |= PaintEngineFeature(bit);
        }
        return features;
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    template<typename Command> void pass(Command command)
    {
        if (m_target)
            command(*m_target);
        if (m_drawing)
            m_drawing->commands.emplace_back(std::move(command));
    }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
        if (dirty & DirtyPen) {
            m_penWidth = state.pen().widthF();
            pass([pen = state.pen()](QPainter &p) { p.setPen(pen); });
        }
        if (dirty & DirtyBrush)
            pass([brush = state.brush()](QPainter &p) { p.setBrush(brush); });
        if (dirty & DirtyBrushOrigin)
            pass([origin = state.brushOrigin()](QPainter &p) { p.setBrushOrigin(origin); });
        if (dirty & DirtyFont)
            pass([font = state.font()](QPainter &p) { p.setFont(font); });
        if (dirty & DirtyBackground)
            pass([brush = state.backgroundBrush()](QPainter &p) { p.setBackground(brush); });
        if (dirty & DirtyBackgroundMode)
            pass([mode = state.backgroundMode()](QPainter &p) { p.setBackgroundMode(mode); });
        if (dirty & DirtyTransform)
            pass([transform = state.transform()](QPainter &p) { p.setTransform(transform); });
        if (dirty & DirtyClipRegion)
            pass([region = state.clipRegion(), operation = state.clipOperation()](
                     QPainter &p) { p.setClipRegion(region, operation); });
        if (dirty & DirtyClipPath)
            pass([path = state.clipPath(), operation = state.clipOperation()](
                     QPainter &p) { p.setClipPath(path, operation); });
        if (dirty & DirtyClipEnabled)
            pass([enabled = state.isClipEnabled()](QPainter &p) { p.setClipping(enabled); });
        if (dirty & DirtyHints)
            pass([hints = state.renderHints()](QPainter &p) { p.setRenderHints(hints); });
        if (dirty & DirtyCompositionMode)
            pass([mode = state.compositionMode()](QPainter &p) { p.setCompositionMode(mode); });
        if (dirty & DirtyOpacity)
            pass([opacity = state.opacity()](QPainter &p) { p.setOpacity(opacity); });
    }

    bool onPage(const QRectF &rect) const { return m_transform.mapRect(rect).intersects(m_page); }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // A pen of any width reaches past a rectangle by half its width.
            const qreal pen = qMax<qreal>(m_penWidth, 1);
            if (onPage(rects[i].adjusted(-pen, -pen, pen, pen)))
                pass([rect = rects[i]](QPainter &p) { p.drawRects(&rect, 1); });
        }
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        const qreal reach = item.ascent() + item.descent();
        if (!onPage(QRectF(position.x() - reach, position.y() - 2 * reach, item.width() + 2 * reach,
                4 * reach)))
            return;
        if (m_target)
            m_target->drawTextItem(position, item);
        if (m_drawing)
            m_drawing->textItems.append({ m_transform.map(position), item.width() });
    }
    void drawLines(const QLineF *lines, int count) override
    {
        pass([lines = QList<QLineF>(lines, lines + count)](QPainter &p) { p.drawLines(lines); });
    }
    void drawLines(const QLine *lines, int count) override
    {
        pass([lines = QList<QLine>(lines, lines + count)](QPainter &p) { p.drawLines(lines); });
    }
    void drawEllipse(const QRectF &rect) override
    {
        pass([rect](QPainter &p) { p.drawEllipse(rect); });
    }
    void drawEllipse(const QRect &rect) override
    {
        pass([rect](QPainter &p) { p.drawEllipse(rect); });
    }
    void drawPath(const QPainterPath &path) override
    {
        pass([path](QPainter &p) { p.drawPath(path); });
    }
    void drawPoints(const QPointF *points, int count) override
    {
        pass([points = QPolygonF(points, points + count)](QPainter &p) { p.drawPoints(points); });
    }
    void drawPoints(const QPoint *points, int count) override
    {
        pass([points = QPolygon(points, points + count)](QPainter &p) { p.drawPoints(points); });
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        pass([polygon = QPolygonF(points, points + count), mode](
                 QPainter &p) { drawPolygonOn(p, polygon, mode); });
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        pass([polygon = QPolygon(points, points + count), mode](
                 QPainter &p) { drawPolygonOn(p, polygon, mode); });
    }
    template<typename Polygon>
    static void drawPolygonOn(QPainter &target, const Polygon &polygon, PolygonDrawMode mode)
    {
        if (mode == PolylineMode)
            target.drawPolyline(polygon);
        else
            target.drawPolygon(polygon, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
    {
        pass([=](QPainter &p) { p.drawPixmap(rect, pixmap, source); });
    }
    void drawTiledPixmap(const QRectF &rect, const QPixmap &pixmap, const QPointF &offset) override
    {
        pass([=](QPainter &p) { p.drawTiledPixmap(rect, pixmap, offset); });
    }
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
        Qt::ImageConversionFlags flags) override
    {
        pass([=](QPainter &p) { p.drawImage(rect, image, source, flags); });
    }

    QPainter *const m_target;
    const QPaintDevice &m_device;
    const QRectF m_page;
    PageDrawing *m_drawing;
    QTransform m_transform;
    qreal m_penWidth = 1;
};

using RowLayouts = std::array<std::unique_ptr<QTextLayout>, 3>;

// A page of course rows of one line each, as its document lays it out: what
// it draws but its text, and where and how each cell lays out its line. A
// page of other rows of one line each, of the same heights, draws the same
// but for its text.
struct PageTemplate
{
    struct Cell
    {
        QPointF origin;
        qreal lineWidth;
        QTextOption option;
        qreal ascent;
        qreal descent;
        qreal leading;
    };
    PageDrawing drawing;
    QList<std::array<Cell, 3>> rows;
};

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
    void cutUnbreakableNames(const strPairMap_t &book);
    void fixColumnWidths(const strPairMap_t &book);
    int rowsWhollyOnFirstPage(const QTextDocument &document) const;
    int pageOf(qreal y) const { return int(y / m_pageSize.height()); }
    void drawPages(const QTextDocument &document, int pages, PageDrawing *drawing = nullptr);
    void drawPageNumber(QPainter &painter, const QRectF &view);
    bool layOutRow(
        int row, const std::array<PageTemplate::Cell, 3> &cells, RowLayouts &layouts) const;
    void keepTemplate(const QTextDocument &document, int first, int rows, PageDrawing drawing);
    bool drawLikeTemplate(int first);

    QPdfWriter &m_writer;
    QPainter m_painter;
    const QStringList m_rows;
    // The rows as the documents of pages lay them out.
    QStringList m_pageRows;
    QSet<int> m_cutRows;
    const QSizeF m_pageSize;
    const int m_margin;
    QList<QTextLength> m_columnWidths;
    int m_pagesDrawn = 0;
    // The cells' texts of the courses, which follow the titles' row.
    QList<std::array<QString, 3>> m_courseCells;
    const QFont m_font = QTextDocument().defaultFont();
    // By the parity of the page's first row, which shades the rows.
    std::array<std::optional<PageTemplate>, 2> m_templates;
};

ReportPrinter::ReportPrinter(QPdfWriter &writer, const strPairMap_t &book, const TotalsText &totals)
    : m_writer(writer)
    , m_painter(&writer)
    , m_rows(htmlReportRows(book, totals))
    , m_pageRows(m_rows)
    , m_pageSize(writer.width(), writer.height())
    , m_margin(printMargin(writer.logicalDpiY()))
{
    m_courseCells.reserve(book.size());
    for (auto it = book.cbegin(); it != book.cend(); ++it)
        m_courseCells.append(
            { it.key(), QString::number(it.value().first), QString::number(it.value().second) });
    cutUnbreakableNames(book);
    fixColumnWidths(book);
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
    QTextTable *table = reportTable(*document);
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(m_columnWidths);
    table->setFormat(format);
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

// A name with nowhere to break a line costs the layout time in the square of
// its length. One that fills more than a page with lines of the page's width
// is cut, in the rows of pages, to a start that still does: a page of other
// rows shows no more of it than its first page, the columns are as wide as
// the whole name makes them, and the name starts a page and prints alone.
// In its own document it breaks anywhere, as it would.
void ReportPrinter::cutUnbreakableNames(const strPairMap_t &book)
{
    const QFontMetricsF metrics(m_font, &m_writer);
    const qreal pageOfText = (m_pageSize.height() / metrics.lineSpacing() + 2) * m_pageSize.width();
    const qsizetype shortest = qsizetype(pageOfText / metrics.maxWidth());
    int row = 1;
    for (auto it = book.cbegin(); it != book.cend(); ++it, ++row) {
        const QString &name = it.key();
        if (name.size() <= 2 * shortest || hasBreakOpportunity(name))
            continue;
        const qreal width = textWidths(name, m_font, &m_writer).natural;
        if (width <= 2 * pageOfText)
            continue;
        const QString start = name.left(qsizetype(name.size() * (2 * pageOfText / width)) + 1);
        if (textWidths(start, m_font, &m_writer).natural <= pageOfText)
            continue;
        m_pageRows[row].replace(name.toHtmlEscaped(), start.toHtmlEscaped());
        m_cutRows.insert(row);
    }
}

// The one table of all rows sizes its columns by its widest cells; a table of
// the titles, the widest courses and the totals gets the same widths.
void ReportPrinter::fixColumnWidths(const strPairMap_t &book)
{
    QStringList rows { m_rows.constFirst() };
    for (int course : widestCourses(book, m_font, &m_writer))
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

// Draws the document's first pages as print() draws a page, page number
// included; what the first draws but its text is kept in the drawing.
void ReportPrinter::drawPages(const QTextDocument &document, int pages, PageDrawing *drawing)
{
    for (int page = 0; page < pages; ++page) {
        if (m_pagesDrawn > 0)
            m_writer.newPage();
        ++m_pagesDrawn;
        m_painter.save();
        PageCuller culler(&m_painter, m_writer, m_pageSize, page == 0 ? drawing : nullptr);
        QPainter painter(&culler);
        painter.translate(0, -page * m_pageSize.height());
        const QRectF view(QPointF(0, page * m_pageSize.height()), m_pageSize);
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        culler.keepIn(nullptr);
        drawPageNumber(painter, view);
        painter.end();
        m_painter.restore();
    }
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

// Whether the text is laid out in a cell as it is given: HTML would fold its
// spaces, and the direction and the characters without a glyph are left to
// the document.
bool plainLeftToRight(const QString &text)
{
    return !text.isRightToLeft() && text == text.simplified()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

// The course row's cells laid out as the template's cells, if each takes one
// line of the same height.
bool ReportPrinter::layOutRow(
    int row, const std::array<PageTemplate::Cell, 3> &cells, RowLayouts &layouts) const
{
    if (row < 1 || row > m_courseCells.size())
        return false;
    const std::array<QString, 3> &texts = m_courseCells.at(row - 1);
    for (size_t column = 0; column < cells.size(); ++column) {
        const PageTemplate::Cell &cell = cells[column];
        const QString &text = texts[column];
        if (!plainLeftToRight(text))
            return false;
        auto layout = std::make_unique<QTextLayout>(text, m_font, &m_writer);
        layout->setTextOption(cell.option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(cell.lineWidth);
        const bool fits = line.textLength() == text.size() && line.ascent() == cell.ascent
            && line.descent() == cell.descent && line.leading() == cell.leading;
        layout->endLayout();
        if (!fits)
            return false;
        layouts[column] = std::move(layout);
    }
    return true;
}

bool sameTextItems(const PageDrawing &a, const PageDrawing &b)
{
    return std::equal(a.textItems.cbegin(), a.textItems.cend(), b.textItems.cbegin(),
        b.textItems.cend(), [](const auto &x, const auto &y) {
            return x.first.x() == y.first.x() && x.first.y() == y.first.y() && x.second == y.second;
        });
}

// Kept when the page's rows and the row the page end drops are course rows
// of one line each, all of the same height, and their lines laid out apart
// draw their text where the document does.
void ReportPrinter::keepTemplate(
    const QTextDocument &document, int first, int rows, PageDrawing drawing)
{
    const QTextTable *table = reportTable(document);
    const QAbstractTextDocumentLayout *documentLayout = document.documentLayout();
    PageTemplate page { std::move(drawing), {} };
    for (int row = 0; row <= rows; ++row) {
        std::array<PageTemplate::Cell, 3> cells;
        for (int column = 0; column < int(cells.size()); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            const QTextBlock block = cell.firstCursorPosition().block();
            if (block != cell.lastCursorPosition().block() || block.layout()->lineCount() != 1)
                return;
            const QTextLine line = block.layout()->lineAt(0);
            cells[column] = { documentLayout->blockBoundingRect(block).topLeft(), line.width(),
                block.layout()->textOption(), line.ascent(), line.descent(), line.leading() };
            const PageTemplate::Cell &above =
                page.rows.isEmpty() ? cells[column] : page.rows.constFirst()[column];
            if (cells[column].lineWidth != above.lineWidth || cells[column].ascent != above.ascent
                || cells[column].descent != above.descent || cells[column].leading != above.leading)
                return;
        }
        page.rows.append(cells);
    }
    PageDrawing probe;
    {
        PageCuller culler(nullptr, m_writer, m_pageSize, &probe);
        QPainter painter(&culler);
        for (int row = 0; row <= rows; ++row) {
            RowLayouts layouts;
            if (!layOutRow(first + row, page.rows.at(row), layouts))
                return;
            for (size_t column = 0; column < layouts.size(); ++column)
                layouts[column]->draw(&painter, page.rows.at(row)[column].origin);
        }
    }
    if (!sameTextItems(probe, page.drawing))
        return;
    page.rows.removeLast();
    m_templates[first % 2] = std::move(page);
}

// The page that starts at the row, drawn from the template of its parity if
// its rows and the row after them fit it.
bool ReportPrinter::drawLikeTemplate(int first)
{
    const std::optional<PageTemplate> &page = m_templates[first % 2];
    if (!page)
        return false;
    const int rows = int(page->rows.size());
    std::vector<RowLayouts> layouts(rows + 1);
    for (int row = 0; row <= rows; ++row) {
        if (!layOutRow(first + row, page->rows.at(qMin(row, rows - 1)), layouts[row]))
            return false;
    }
    if (m_pagesDrawn > 0)
        m_writer.newPage();
    ++m_pagesDrawn;
    m_painter.save();
    for (const auto &command : page->drawing.commands)
        command(m_painter);
    for (int row = 0; row < rows; ++row) {
        for (size_t column = 0; column < layouts[row].size(); ++column)
            layouts[row][column]->draw(&m_painter, page->rows.at(row)[column].origin);
    }
    m_painter.restore();
    m_painter.save();
    drawPageNumber(m_painter, QRectF(QPointF(0, 0), m_pageSize));
    m_painter.restore();
    return true;
}

// Each page is a document of the rows that lie wholly on it, and of the row
// after them, which its layout drops to the next page, stretching the last
// row to the page end as the one table does. A row the page end would cut
// starts the next page, unless it starts the page: then it is taller than a
// page and prints over as many pages as it needs.
void ReportPrinter::print()
{
    int first = 0;
    int count = 32;
    while (first < m_rows.size()) {
        if (drawLikeTemplate(first)) {
            first += int(m_templates[first % 2]->rows.size());
            continue;
        }
        count = qMin(count, int(m_rows.size()) - first);
        auto page = pageDocument(first, count);
        const int whole = rowsWhollyOnFirstPage(*page);
        if (whole == count && first + count < m_rows.size()) {
            count *= 2;
        } else if (whole == count) {
            drawPages(*page, page->pageCount());
            return;
        } else if (whole == 0) {
            const auto tall = rowDocument(first);
            drawPages(*tall, pageOf(rowText(*tall, 0).bottom()) + 1);
            ++first;
        } else if (pageOf(rowText(*page, whole).top()) == 0) {
            drawPages(*pageDocument(first, whole), 1);
            first += whole;
            count = whole + 1;
        } else {
            PageDrawing drawing;
            drawPages(*page, 1, &drawing);
            keepTemplate(*page, first, whole, std::move(drawing));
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
