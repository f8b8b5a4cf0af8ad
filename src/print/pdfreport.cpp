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

// The block of the name in the table's first row.
QTextBlock nameBlock(const QTextDocument &document)
{
    return reportTable(document)->cellAt(0, 0).firstCursorPosition().block();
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

// A stretch of a text, from `start` to before `end`.
struct Stretch
{
    qsizetype start;
    qsizetype end;

    qsizetype size() const { return end - start; }
};

// The stretches of the text of at least `shortest` characters with nowhere to
// break a line inside them, first to last. The layout measures such a run as
// one word, to its end, for each line that starts in it.
QList<Stretch> unbrokenRuns(const QString &text, qsizetype shortest)
{
    QList<Stretch> runs;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isBreakingBlank(text.at(end)))
            ++end;
        if (end - start >= shortest) {
            // The places to break between blanks, seen from the blank before.
            const qsizetype from = qMax<qsizetype>(start - 1, 0);
            QTextBoundaryFinder breaks(
                QTextBoundaryFinder::Line, text.constData() + from, end - from);
            breaks.setPosition(start - from);
            for (qsizetype runStart = start; runStart < end;) {
                const qsizetype next = breaks.toNextBoundary();
                const qsizetype runEnd = next < 0 ? end : qMin(from + next, end);
                if (runEnd - runStart >= shortest)
                    runs.append({ runStart, runEnd });
                runStart = runEnd;
            }
        }
        start = end + 1;
    }
    return runs;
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

struct NameLines;

class ReportPrinter
{
public:
    ReportPrinter(QPdfWriter &writer, const strPairMap_t &book, const TotalsText &totals);
    void print();

private:
    std::unique_ptr<QTextDocument> unlaidDocument(const QStringList &rows,
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere) const;
    void layOut(QTextDocument &document) const;
    std::unique_ptr<QTextDocument> document(const QStringList &rows,
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere) const;
    std::unique_ptr<QTextDocument> pageDocument(int first, int count) const;
    std::unique_ptr<QTextDocument> rowDocument(int row) const;
    std::unique_ptr<QTextDocument> emptyRowDocument(int row, int lines) const;
    std::unique_ptr<QTextDocument> frameDocument(int row) const;
    QList<Stretch> partsBrokenAnywhere(const QString &text, qreal lineWidth) const;
    void layOutApart(const QTextBlock &block, const QTextLayout &cell) const;
    void printTallRow(int row, const QTextDocument &page);
    void printOverPages(
        int row, const QTextDocument &first, const QTextDocument &whole, const NameLines &lines);
    void cutNamesWithLongRuns();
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
    cutNamesWithLongRuns();
}

// A document without a page size is not laid out: it gets its page last, so
// that it is laid out once, with all its formats.
std::unique_ptr<QTextDocument> ReportPrinter::unlaidDocument(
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
    return document;
}

void ReportPrinter::layOut(QTextDocument &document) const
{
    // Without its glyphs kept, a block is shaped again each time a page
    // draws it, and a block over many pages is drawn by each of them.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    document.setPageSize(m_pageSize);
}

std::unique_ptr<QTextDocument> ReportPrinter::document(
    const QStringList &rows, QTextOption::WrapMode wrap) const
{
    auto document = unlaidDocument(rows, wrap);
    layOut(*document);
    return document;
}

std::unique_ptr<QTextDocument> ReportPrinter::pageDocument(int first, int count) const
{
    return document(m_pageRows.mid(first, count));
}

// The row whole, in a document of its own; a name with nowhere to break a
// line breaks anywhere, as the table breaks it.
std::unique_ptr<QTextDocument> ReportPrinter::rowDocument(int row) const
{
    return document({ m_rows.at(row) },
        m_cutRows.contains(row) && !hasBreakOpportunity(std::next(m_book.cbegin(), row - 1).key())
            ? QTextOption::WrapAnywhere
            : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The row with its name as that many empty lines.
std::unique_ptr<QTextDocument> ReportPrinter::emptyRowDocument(int row, int lines) const
{
    const auto course = std::next(m_book.cbegin(), row - 1);
    return document({ htmlCourseRow(row - 1, QStringLiteral("<br>").repeated(lines - 1),
        course.value().first, course.value().second) });
}

// The row with its name as empty lines that fill three pages: its second page
// is the frame of every page of a row over many pages but its first and last.
std::unique_ptr<QTextDocument> ReportPrinter::frameDocument(int row) const
{
    const int aPageOfLines =
        int(m_pageSize.height() / QFontMetricsF(m_font, &m_writer).lineSpacing());
    return emptyRowDocument(row, 3 * aPageOfLines + 1);
}

// The name's lines, and where a document of its row draws them: at the
// block's place, the table's offset rounded as a frame's is.
struct NameLines
{
    const QTextLayout *layout;
    QPointF position;

    NameLines(const QTextDocument &document, const QTextLayout &lines)
        : layout(&lines)
    {
        const QTextBlock block = nameBlock(document);
        const QPointF tableAt =
            document.documentLayout()->frameBoundingRect(reportTable(document)).topLeft();
        position = document.documentLayout()->blockBoundingRect(block).topLeft() - tableAt
            + QPointF(tableAt.toPoint());
    }

    explicit NameLines(const QTextDocument &document)
        : NameLines(document, *nameBlock(document).layout())
    { }

    int count() const { return layout->lineCount(); }
    qreal topOf(int line) const { return position.y() + layout->lineAt(line).y(); }
};

// The layout lays out each line word by word first, and only when its first
// word is wider than the line again anywhere, so a line that starts in a long
// run with nowhere to break costs it the rest of the run: a name with such a
// run (one word, words joined by no-break spaces, alone or beside words)
// costs time in the square of the run's length. One that fills more than a
// page with lines of the page's width is cut, in the rows of pages, to a
// start that still does: a page of other rows shows no more of it than its
// first page, the columns are as wide as the whole name makes them, and the
// name starts a page and prints alone, its lines laid out apart
// (printTallRow).
void ReportPrinter::cutNamesWithLongRuns()
{
    const QFontMetricsF metrics(m_font, &m_writer);
    const qreal pageOfText = (m_pageSize.height() / metrics.lineSpacing() + 2) * m_pageSize.width();
    const qsizetype shortest = qsizetype(pageOfText / metrics.maxWidth());
    int row = 1;
    for (auto it = m_book.cbegin(); it != m_book.cend(); ++it, ++row) {
        if (it.key().size() <= 2 * shortest || unbrokenRuns(it.key(), shortest).isEmpty())
            continue;
        const QString name = nameAsHeld(it.key());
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
        m_pageRows[row] =
            htmlCourseRow(row - 1, start.toHtmlEscaped(), it.value().first, it.value().second);
        m_cutRows.insert(row);
    }
}

// The parts of the text's long runs where a line that starts there is
// narrower than the rest of the run, however the table measures it: more than
// twice a line's width of the run follows. The table lays such a line out
// anywhere, once it has measured the rest of the run as one word.
QList<Stretch> ReportPrinter::partsBrokenAnywhere(const QString &text, qreal lineWidth) const
{
    // A shorter run costs the table no more than a few lines each.
    constexpr qsizetype shortest = 256;
    QList<Stretch> parts;
    for (const Stretch &run : unbrokenRuns(text, shortest)) {
        // The run's end that is twice as wide as a line, measured on a part
        // that doubles until it is wide enough.
        qsizetype end = shortest / 2;
        while (end < run.size()
            && textWidths(text.mid(run.end - end, end), m_font, &m_writer).natural < 2 * lineWidth)
            end *= 2;
        if (end < run.size())
            parts.append({ run.start, run.end - end });
    }
    return parts;
}

// Lays out the lines of the block, the name's, as the table's cell lays them
// out, at its line width and with its options, but lays out a line that
// starts where the table breaks a run anywhere (partsBrokenAnywhere) anywhere
// at once, without measuring the rest of the run. The block's text is the
// table's, so its lines are shaped as the table shapes them: the layout
// shapes a text in pieces that break where its script or format changes and
// every 4,096 characters, and a character added to it would move them.
void ReportPrinter::layOutApart(const QTextBlock &block, const QTextLayout &cell) const
{
    const QString text = block.text();
    const qreal lineWidth = cell.lineAt(0).width();
    const QList<Stretch> anywhere = partsBrokenAnywhere(text, lineWidth);
    QTextOption option = cell.textOption();
    QTextLayout &layout = *block.layout();
    layout.setCacheEnabled(true);
    auto part = anywhere.cbegin();
    qsizetype next = 0;
    layout.beginLayout();
    for (;;) {
        while (part != anywhere.cend() && part->end <= next)
            ++part;
        option.setWrapMode(part != anywhere.cend() && part->start <= next
                ? QTextOption::WrapAnywhere
                : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        next = line.textStart() + line.textLength();
    }
    layout.endLayout();
}

// Moves the lines to where the lines of `at`, the name of a document of the
// row with as many empty lines, lie, if each line is as high as its place. A
// line is as high as the highest font of each piece of text it shapes,
// however much of the piece lies on it, so a name with a line of another font
// can have lines of other heights.
bool placeLines(QTextLayout &lines, const QTextLayout &at)
{
    if (lines.lineCount() != at.lineCount())
        return false;
    for (int i = 0; i < lines.lineCount(); ++i) {
        QTextLine line = lines.lineAt(i);
        const QTextLine place = at.lineAt(i);
        if (line.ascent() != place.ascent() || line.descent() != place.descent()
            || line.leading() != place.leading())
            return false;
        line.setPosition(place.position());
    }
    return true;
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
// short row, and the name's lines that lie on the page. A name cut in the
// rows of pages has its lines laid out apart (layOutApart), in its row's
// document left unlaid, and placed as the empty lines of a row of as many:
// its first page is that of `page`, the document of the rows of pages that
// the row starts, and its last that of the row of empty lines with the lines
// on it. A name with lines of other heights prints from its row whole.
void ReportPrinter::printTallRow(int row, const QTextDocument &page)
{
    if (m_cutRows.contains(row)) {
        const auto name = unlaidDocument({ m_rows.at(row) });
        const QTextBlock block = nameBlock(*name);
        layOutApart(block, *nameBlock(page).layout());
        const auto empty = emptyRowDocument(row, block.layout()->lineCount());
        if (placeLines(*block.layout(), *nameBlock(*empty).layout())) {
            printOverPages(row, page, *empty, NameLines(*empty, *block.layout()));
            return;
        }
    }
    const auto whole = rowDocument(row);
    printOverPages(row, *whole, *whole, NameLines(*whole));
}

// Prints the row from the first page of `first` to the last of `whole`, the
// name's lines drawn on each page but the first, unless `whole` draws them.
void ReportPrinter::printOverPages(
    int row, const QTextDocument &first, const QTextDocument &whole, const NameLines &lines)
{
    const bool wholeDrawsLines = lines.layout == nameBlock(whole).layout();
    const int pages = pageOf(rowText(whole, 0).bottom()) + 1;
    int line = 0;
    // The name's lines that lie on the page, its frame drawn as page `at` of
    // its document.
    const auto linesOf = [&](int page, int at) {
        return [&, page, at](QPainter &painter) {
            while (line < lines.count() && pageOf(lines.topOf(line)) < page)
                ++line;
            const QPointF position = lines.position - QPointF(0, (page - at) * m_pageSize.height());
            painter.setPen(Qt::black);
            for (; line < lines.count() && pageOf(lines.topOf(line)) == page; ++line)
                lines.layout->lineAt(line).draw(&painter, position);
        };
    };
    drawPage(first, 0);
    if (pages > 2) {
        const auto frame = frameDocument(row);
        for (int page = 1; page < pages - 1; ++page)
            drawPage(*frame, 1, linesOf(page, 1));
    }
    if (pages > 1)
        drawPage(whole, pages - 1,
            wholeDrawsLines ? std::function<void(QPainter &)>() : linesOf(pages - 1, pages - 1));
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
            printTallRow(first, *page);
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
