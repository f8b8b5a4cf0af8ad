// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transcript.h"

#include "courserules.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHash>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QScatterSeries>
#include <QTextLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tallyra {

namespace {

// Dots per inch of the page layout; text and charts stay vectors whatever it is.
constexpr int resolution = 300;
// Dots per millimetre, about 11.8 at 300 dpi. The lengths below are in these dots, the coordinates
// the writer and its painter use.
constexpr qreal millimetre = resolution / 25.4;
constexpr qreal sideMargin = 20 * millimetre;
// The running header stands in the top margin, the page number in the bottom one.
constexpr qreal topMargin = 27 * millimetre;
constexpr qreal bottomMargin = 20 * millimetre;
constexpr qreal headerTop = 12 * millimetre;
constexpr qreal numberColumn = 18 * millimetre;
// Units, grade, letter and points. The name column gets what these leave, so a figure added to the
// table rows needs this count raised with it.
constexpr int numberColumns = 4;
constexpr qreal padding = 1.5 * millimetre;
constexpr qreal boxPadding = 4 * millimetre;
// The least height of one chart. chartsPart() turns the page when two of these and the gap no
// longer fit.
constexpr qreal smallestChart = 60 * millimetre;
constexpr qreal chartGap = 5 * millimetre;
// A semester's totals never stand on a page without some of its rows.
constexpr int rowsKeptWithTotals = 2;
// Enough for any real course; a longer name a file may hold is cut, so that
// no row is taller than a page.
constexpr int longestNameShown = 300;

const QColor stripe(0xee, 0xee, 0xee);
const QColor resultShade(0xf3, 0xf3, 0xf3);
const QColor gpaColour(0x1f, 0x4e, 0x9a);
const QColor cgpaColour(0xc0, 0x50, 0x00);

QString dash()
{
    return QString(QChar(0x2013));
}

QFont fontOf(qreal pointSize, bool bold = false)
{
    QFont font;
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont bodyFont()
{
    return fontOf(10);
}

QFont boldFont()
{
    return fontOf(10, true);
}

QFont smallFont()
{
    return fontOf(9);
}

// A name of 301 characters keeps its first 299 and gains an ellipsis, so it comes to 300.
QString shownName(const QString &name)
{
    if (name.size() <= longestNameShown)
        return name;
    QString cut = name.left(longestNameShown - 1);
    // The cut may fall inside a surrogate pair. Its first half alone is no valid character, so it
    // goes too.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut + QChar(0x2026);
}

// The book's name as the student calls the semester: its file without ".tly".
QString semesterName(const QString &file)
{
    // "books/Autumn.TLY" gives "Autumn". A file called just ".tly" keeps its name, as the title
    // would otherwise be blank.
    const QString name = QFileInfo(file).fileName();
    const QString suffix = QStringLiteral(".tly");
    return name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size()
        ? name.chopped(suffix.size())
        : name;
}

QString retakeRuleText(RetakeRule rule)
{
    return rule == RetakeRule::All
        ? QStringLiteral("every attempt at a course counts")
        : QStringLiteral("a course taken again counts only its latest attempt");
}

QString classRuleText(ClassRule rule)
{
    // Exact leaves the switch for the return at the end, which also gives the function a value on
    // the path after the switch.
    switch (rule) {
    case ClassRule::Round:
        return QStringLiteral("from the CGPA rounded half up to 2 decimals");
    case ClassRule::Cut:
        return QStringLiteral("from the CGPA cut to 2 decimals");
    case ClassRule::Exact:
        break;
    }
    return QStringLiteral("from the exact CGPA; GPAs shown cut to 2 decimals");
}

QString bandsDescription(const Bands &bands)
{
    // The bands are told in their stored order, with the class below the lowest bound last and
    // only if it has a name. The name and the bound go in with one arg() call, so a percent sign
    // and digit inside a name stay text.
    QStringList classes;
    for (const DegreeClass &degreeClass : bands.classes)
        classes.append(QStringLiteral("%1 from %2")
                           .arg(degreeClass.name, decimalText(degreeClass.lowerBound)));
    if (!bands.below.isEmpty())
        classes.append(QStringLiteral("below that %1").arg(bands.below));
    return classes.join(QStringLiteral(", "));
}

// Text in lines of the width, broken between words, or inside a word wider
// than a line.
class Paragraph
{
public:
    // The device supplies the font metrics. It has to be the one drawn on, or the line breaks and
    // the height would not match the print.
    Paragraph(const QString &text, const QFont &font, qreal width, QPaintDevice *device,
        Qt::Alignment alignment = Qt::AlignLeft)
        : m_layout(text, font, device)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            // Setting the width is what fills the line with text, so it comes before the height is
            // read. Each line starts where the heights of those before it end.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }

    qreal height() const { return m_height; }
    void draw(QPainter &painter, const QPointF &topLeft) const { m_layout.draw(&painter, topLeft); }

private:
    QTextLayout m_layout;
    qreal m_height = 0;
};

using Text = std::shared_ptr<const Paragraph>;

// One line of a table: its cells from the course name on, and how tall the
// tallest makes it.
struct Row
{
    // The name comes first and the figures follow in column order. The cells are shared, as the
    // same figure may stand in many rows.
    QList<Text> cells;
    // Includes the padding above and below the text, so rows stack by this height alone.
    qreal height = 0;
    bool shaded = false;
};

// Declared ahead because ChartMaker points to one of its methods and PageContent stores such
// pointers before the class is defined.
class TranscriptPrinter;
using ChartMaker = QChart *(TranscriptPrinter::*)() const;

// What a page shows besides its running header and number, laid out before
// the page count is known.
struct PageContent
{
    // drawPage() paints the four lists in the order they are declared here, so a fill lies behind
    // the text of its page even when it was recorded after it.
    QList<QPair<QRectF, QColor>> fills;
    QList<QLineF> lines;
    std::vector<std::pair<Text, QPointF>> texts;
    // Only the method and the place are kept. The chart itself is built when its page is drawn.
    QList<QPair<ChartMaker, QRectF>> charts;
};

// The chart, laid out at the 96 dpi its point sizes are meant for, scaled onto the target.
void drawChart(QPainter &painter, QChart *chart, const QRectF &target)
{
    // The scene takes ownership of the chart and deletes it on return, so a caller hands over a
    // new chart and must not use it again.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The full body width of 170 mm is about 2008 dots, which becomes about 643 scene units.
    // Rendering scales it back up by 300/96, so a 9 point label also prints as 9 points.
    chart->setGeometry(QRectF(QPointF(0, 0), target.size() * (96.0 / resolution)));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, target, scene.sceneRect());
}

// Point sizes that print legibly, whatever the platform's default font is.
void setChartFonts(QChart *chart)
{
    // Reaches only the axes already added to the chart, so it is called after the last addAxis().
    // A font meant to differ is set after this call.
    chart->setTitleFont(fontOf(11, true));
    chart->legend()->setFont(fontOf(9));
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(fontOf(9));
        axis->setTitleFont(fontOf(9, true));
    }
}

// The axis from low to high widened to whole steps, a tick at each, so that
// no label is a rounded figure between two.
void wholeTicks(QValueAxis *axis, qreal low, qreal high)
{
    // At least 1, so that a flat or very narrow range still gets a step of 1.
    const qreal span = std::max<qreal>(1, high - low);
    qreal step = 1;
    // The steps run 1, 2, 5, 10, 20, 50 and so on, until at most ten of them span the values. A
    // span of 15 takes step 2. A span of 300 goes to 10 first, then 30 is still over 20, so it is
    // multiplied by 5 to reach 50.
    while (span / step > 10)
        step *= span / step > 50 ? 10 : span / step > 20 ? 5 : 2;
    // Both ends become multiples of the step. From 0 to 69 with step 10 the axis runs from 0 to
    // 70, and with the ticks anchored at 0 one falls on either end.
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

// A line with a marker at each point, the marker shape in the legend: the two
// lines read apart without colour.
void addMarkedLine(QChart *chart, const QString &name, const QList<QPointF> &points,
    const QPen &pen, QScatterSeries::MarkerShape shape, const QColor &fill)
{
    // The same points go into two series. Only the markers get the name, since they stand for the
    // pair in the legend.
    auto *line = new QLineSeries;
    line->append(points);
    line->setPen(pen);
    auto *markers = new QScatterSeries;
    markers->setName(name);
    markers->append(points);
    markers->setMarkerShape(shape);
    markers->setMarkerSize(9);
    markers->setColor(fill);
    // A solid outline in the line's colour even where the line is dashed, so that a marker filled
    // with white still shows its shape.
    markers->setPen(QPen(pen.color(), 2));
    chart->addSeries(line);
    chart->addSeries(markers);
    // The legend has an entry for the line only once the chart holds the series, so this follows
    // addSeries().
    chart->legend()->markers(line).constFirst()->setVisible(false);
}

// Works in two passes. The part methods lay text out at m_y on the last page and record it in
// m_pages, without painting. The draw methods then paint those pages and add the header and the
// number. Code that adds content belongs in the first pass, where page breaks are still decided.
class TranscriptPrinter
{
public:
    TranscriptPrinter(QPdfWriter &writer, const QList<Semester> &semesters,
        const DegreeRules &rules, const LetterGrades &grades, const TranscriptHeading &heading);
    void print();

private:
    void headingPart();
    void resultPart();
    void semesterPart(int index);
    void chartsPart();

    Text text(const QString &text, const QFont &font, qreal width,
        Qt::Alignment alignment = Qt::AlignLeft) const;
    void place(const Text &text, qreal x);
    void paragraph(
        const QString &text, const QFont &font, qreal spaceAfter = millimetre, qreal indent = 0);
    bool fits(qreal height) const;
    void keepRoomFor(qreal height);
    void nextPage();
    PageContent &page();

    qreal nameWidth() const;
    Text figureCell(const QString &figure, const QFont &font) const;
    Row tableRow(const QString &name, const QStringList &numbers, const QFont &font) const;
    Row courseRow(const QString &name, const QPair<int, int> &course) const;
    QList<Row> courseRows(int index) const;
    void placeRow(const Row &row);
    void tableTop(const QString &title);
    qreal titleHeight(const QString &title) const;
    qreal tableTopHeight(const QString &title) const;
    QString totalsLine(const QString &sentence, const BookTotals &totals) const;
    QString gpaText(const BookTotals &totals) const;

    void drawPage(int index);
    void drawRunningHeader();
    void drawPageNumber(int index);
    QChart *gpaChart() const;
    QChart *unitsChart() const;

    QPdfWriter &m_writer;
    QPainter m_painter;
    // This and the next three members refer to the caller's objects, which must outlive the
    // printer.
    const QList<Semester> &m_semesters;
    const DegreeRules &m_rules;
    const LetterGrades &m_grades;
    const TranscriptHeading &m_heading;
    // Its semesters run parallel to m_semesters: the same index means the same semester in both.
    const DegreeFigures m_figures;
    // The area between the margins, in dots from the sheet's top left corner. Members are
    // initialised in declaration order, so it has to stand before m_y, which starts at its top.
    const QRectF m_body;
    std::vector<PageContent> m_pages;
    // Where the next item goes on the last page, measured from the top of the sheet and not of the
    // body.
    qreal m_y = 0;
    // The few figures and letters a table holds, each laid out once.
    mutable QHash<QPair<QString, bool>, Text> m_figureCells;
};

// The writer must already have its resolution and page layout, as its size is read here and the
// painter starts on it. On A4 the body comes to 170 by 250 mm.
TranscriptPrinter::TranscriptPrinter(QPdfWriter &writer, const QList<Semester> &semesters,
    const DegreeRules &rules, const LetterGrades &grades, const TranscriptHeading &heading)
    : m_writer(writer)
    , m_painter(&writer)
    , m_semesters(semesters)
    , m_rules(rules)
    , m_grades(grades)
    , m_heading(heading)
    , m_figures(degreeFigures(semesters, rules.retakes))
    , m_body(sideMargin, topMargin, writer.width() - 2 * sideMargin,
          writer.height() - topMargin - bottomMargin)
    , m_pages(1)
    , m_y(m_body.top())
{ }

// Laid out whole first, so that every page can say how many there are.
void TranscriptPrinter::print()
{
    // Each part begins at the height where the one before it stopped, so the order of these calls
    // is the order on paper.
    headingPart();
    resultPart();
    for (int index = 0; index < m_semesters.size(); ++index)
        semesterPart(index);
    chartsPart();
    for (int index = 0; index < int(m_pages.size()); ++index)
        drawPage(index);
}

Text TranscriptPrinter::text(
    const QString &text, const QFont &font, qreal width, Qt::Alignment alignment) const
{
    return std::make_shared<const Paragraph>(text, font, width, &m_writer, alignment);
}

void TranscriptPrinter::place(const Text &text, qreal x)
{
    // Records the text but leaves m_y alone. The caller moves on by the height, which lets the
    // cells of a row share one top.
    page().texts.emplace_back(text, QPointF(x, m_y));
}

void TranscriptPrinter::paragraph(
    const QString &text, const QFont &font, qreal spaceAfter, qreal indent)
{
    // The indent is taken off on both sides: with the box padding of 4 mm, 162 of the 170 mm are
    // left for the text.
    const Text lines = this->text(text, font, m_body.width() - 2 * indent);
    // The space after is not part of the room asked for. Blank space may run past the bottom, and
    // the next item then turns the page.
    keepRoomFor(lines->height());
    place(lines, m_body.left() + indent);
    m_y += lines->height() + spaceAfter;
}

bool TranscriptPrinter::fits(qreal height) const
{
    return m_y + height <= m_body.bottom();
}

void TranscriptPrinter::keepRoomFor(qreal height)
{
    // At the top of a page nothing is gained by turning it. Without the second test, something
    // taller than the body would leave an empty page before it.
    if (!fits(height) && m_y > m_body.top())
        nextPage();
}

void TranscriptPrinter::nextPage()
{
    // Only the record grows here; the writer starts its own page in drawPage(). Growing the vector
    // may move the pages, so a reference from page() must not be kept across this call.
    m_pages.emplace_back();
    m_y = m_body.top();
}

PageContent &TranscriptPrinter::page()
{
    return m_pages.back();
}

void TranscriptPrinter::headingPart()
{
    paragraph(QStringLiteral("Transcript"), fontOf(18, true), 3 * millimetre);
    // An empty name or programme and an invalid date leave out their line together with its space.
    if (!m_heading.student.isEmpty())
        paragraph(QStringLiteral("Student: %1").arg(m_heading.student), boldFont());
    if (!m_heading.programme.isEmpty())
        paragraph(QStringLiteral("Programme: %1").arg(m_heading.programme), bodyFont());
    if (m_heading.date.isValid())
        paragraph(QStringLiteral("Date: %1").arg(m_heading.date.toString(Qt::ISODate)), bodyFont());
    m_y += 3 * millimetre;
}

// What a reader looks for first, in a box before the semesters.
void TranscriptPrinter::resultPart()
{
    const BookTotals &totals = m_figures.totals;
    // The variable hides the function of the same name from its own initialiser on, so the
    // namespace has to be written out.
    const QString degreeClass = Tallyra::degreeClass(m_rules, totals.tcp, totals.tnu);
    const qreal top = m_y;
    m_y += boxPadding;
    paragraph(QStringLiteral("CGPA: %1").arg(gpaText(totals)), fontOf(16, true), 0, boxPadding);
    paragraph(QStringLiteral("Exact CGPA (TCP/TNU): %1/%2").arg(totals.tcp).arg(totals.tnu),
        fontOf(8), 2 * millimetre, boxPadding);
    paragraph(
        QStringLiteral("Class of degree: %1").arg(degreeClass.isEmpty() ? dash() : degreeClass),
        fontOf(14, true), 2 * millimetre, boxPadding);
    paragraph(QStringLiteral("TNU: %1    TCP: %2    Semesters: %3    Courses counted: %4")
                  .arg(totals.tnu)
                  .arg(totals.tcp)
                  .arg(m_semesters.size())
                  .arg(coursesCounted(m_semesters, m_rules.retakes)),
        bodyFont(), 2 * millimetre, boxPadding);
    // The commas between the letter grades get a space after them, so that a long list can wrap
    // there instead of inside an entry.
    for (const QString &rule :
        { QStringLiteral("Retakes: %1 (%2)")
                .arg(ruleName(m_rules.retakes), retakeRuleText(m_rules.retakes)),
            QStringLiteral("Class: %1 (%2)")
                .arg(ruleName(m_rules.classes), classRuleText(m_rules.classes)),
            QStringLiteral("Classes: %1").arg(bandsDescription(m_rules.bands)),
            QStringLiteral("Letter grades: %1")
                .arg(letterGradesText(m_grades).replace(QLatin1Char(','), QStringLiteral(", "))) })
        paragraph(rule, smallFont(), 0.5 * millimetre, boxPadding);
    m_y += boxPadding;
    // The box's height is known only after its text has been placed, hence the start kept in top
    // and the fill recorded last.
    page().fills.prepend({ QRectF(m_body.left(), top, m_body.width(), m_y - top), resultShade });
    m_y += 6 * millimetre;
}

qreal TranscriptPrinter::nameWidth() const
{
    // 170 mm less four columns of 18 mm leaves 98 mm for the name.
    return m_body.width() - numberColumns * numberColumn;
}

Text TranscriptPrinter::figureCell(const QString &figure, const QFont &font) const
{
    // The key holds the text and the weight but not the size. That is enough because the table's
    // plain and bold fonts are both 10 point; another size would get a cell laid out for the wrong
    // font. A new key starts as a null pointer, which the test below fills.
    Text &cell = m_figureCells[qMakePair(figure, font.bold())];
    if (!cell)
        cell = text(figure, font, numberColumn - 2 * padding, Qt::AlignRight);
    return cell;
}

// The name wraps in its column; the figures, and a letter, stand right.
Row TranscriptPrinter::tableRow(
    const QString &name, const QStringList &numbers, const QFont &font) const
{
    Row row;
    row.cells.append(text(name, font, nameWidth() - 2 * padding));
    qreal tallest = row.cells.constFirst()->height();
    for (const QString &number : numbers) {
        row.cells.append(figureCell(number, font));
        tallest = std::max(tallest, row.cells.constLast()->height());
    }
    // The tallest cell, usually a wrapped name, sets the height, with 1.5 mm of padding above it
    // and below it.
    row.height = tallest + 2 * padding;
    return row;
}

Row TranscriptPrinter::courseRow(const QString &name, const QPair<int, int> &course) const
{
    // The pair holds the units first and the grade second: 3 units at grade 5 make 15 points. The
    // product is taken in 64 bits, as two large ints could overflow an int. A grade without a
    // letter shows a dash.
    const QString letter = letterOf(m_grades, course.second);
    return tableRow(name,
        { QString::number(course.first), QString::number(course.second),
            letter.isEmpty() ? dash() : letter,
            QString::number(qint64(course.first) * course.second) },
        bodyFont());
}

QList<Row> TranscriptPrinter::courseRows(int index) const
{
    const strPairMap_t &book = m_semesters.at(index).book;
    const QSet<QString> &replaced = m_figures.semesters.at(index).replacedLater;
    QList<Row> rows;
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        // The name is shortened before the note is added, so the note itself is never cut off.
        const QString name = replaced.contains(it.key())
            ? QStringLiteral("%1 (replaced by a later attempt)").arg(shownName(it.key()))
            : shownName(it.key());
        rows.append(courseRow(name, it.value()));
        // The size already counts the new row, so the second, fourth and so on are shaded. The
        // shade belongs to the row and does not start afresh after a page break.
        rows.last().shaded = rows.size() % 2 == 0;
    }
    return rows;
}

void TranscriptPrinter::placeRow(const Row &row)
{
    // The stripe is recorded before m_y moves past the padding, so that it covers the full height
    // of the row.
    if (row.shaded)
        page().fills.append({ QRectF(m_body.left(), m_y, m_body.width(), row.height), stripe });
    m_y += padding;
    place(row.cells.constFirst(), m_body.left() + padding);
    // Column 1 is the first figure and starts right after the name column; each further one stands
    // 18 mm on. No room is checked here: the caller has to make sure the row fits.
    for (int column = 1; column < row.cells.size(); ++column)
        place(row.cells.at(column),
            m_body.left() + nameWidth() + (column - 1) * numberColumn + padding);
    // The padding above was already added, so m_y ends exactly one row height below where it
    // began.
    m_y += row.height - padding;
}

// The semester's title and the column titles, at its start or where it goes on.
void TranscriptPrinter::tableTop(const QString &title)
{
    // Callers make room for the whole top and a row first. Left to itself, paragraph() would look
    // only at the title and could part it from the column titles.
    paragraph(title, fontOf(12, true), 2 * millimetre);
    const Row titles = tableRow(QStringLiteral("Course"),
        { QStringLiteral("Units"), QStringLiteral("Grade"), QStringLiteral("Letter"),
            QStringLiteral("Points") },
        boldFont());
    placeRow(titles);
    page().lines.append(QLineF(m_body.left(), m_y, m_body.right(), m_y));
}

qreal TranscriptPrinter::titleHeight(const QString &title) const
{
    // Must use the same font, width and space after as the paragraph in tableTop(), or the room
    // kept would differ from the room used.
    return text(title, fontOf(12, true), m_body.width())->height() + 2 * millimetre;
}

qreal TranscriptPrinter::tableTopHeight(const QString &title) const
{
    // One column title stands for the row, as they share a font and take one line each. A title
    // long enough to wrap would make this too small.
    return titleHeight(title) + text(QStringLiteral("Course"), boldFont(), m_body.width())->height()
        + 2 * padding;
}

// A page may end before any row but the first and the last few, which stay
// with the totals; only rows too tall for that to fit on a page are parted.
void TranscriptPrinter::semesterPart(int index)
{
    const SemesterFigures &figures = m_figures.semesters.at(index);
    // The number goes in before the file's name, so a percent sign and digit in the name are not
    // taken for a place marker.
    const QString title = QStringLiteral("Semester %1: %2")
                              .arg(index + 1)
                              .arg(semesterName(m_semesters.at(index).file));
    const QList<Text> totals {
        text(totalsLine(QStringLiteral("Semester: TNU %1, TCP %2, GPA %3"), figures.own),
            boldFont(), m_body.width()),
        text(totalsLine(QStringLiteral("Cumulative: TNU %1, TCP %2, CGPA %3"), figures.cumulative),
            boldFont(), m_body.width()),
    };
    // Counts the 2 mm before the totals and the 1 mm between the two lines. The blank space after
    // the second needs no room on the page.
    const qreal totalsHeight =
        2 * millimetre + totals.first()->height() + millimetre + totals.last()->height();
    const QList<Row> rows = courseRows(index);
    if (rows.isEmpty()) {
        const Text none = text(QStringLiteral("No courses"), bodyFont(), m_body.width());
        // Title, note and totals are kept together, since there are no rows between which the page
        // could end.
        keepRoomFor(titleHeight(title) + none->height() + totalsHeight);
        paragraph(title, fontOf(12, true), 2 * millimetre);
        place(none, m_body.left());
        m_y += none->height();
    } else {
        // The last row that may open a new page before the totals. With 5 rows it is index 3, so
        // rows 3 and 4 stay with the totals. With 1 or 2 rows it is not above 0, and the tail
        // takes in the whole table.
        const int lastBreak = int(rows.size()) - rowsKeptWithTotals;
        qreal tail = totalsHeight;
        for (int i = std::max(lastBreak, 0); i < rows.size(); ++i)
            tail += rows.at(i).height;
        const QString continued = QStringLiteral("%1 (continued)").arg(title);
        // Turning the page for a tail that would not fit even under a continued title gains
        // nothing, so its rows then break one by one.
        const bool tailFitsAPage = tail <= m_body.height() - tableTopHeight(continued);
        // Asks for the titles with the first row, or with the whole tail when the table has two
        // rows or fewer. This keeps a title from standing alone at the foot of a page.
        keepRoomFor(tableTopHeight(title) + (lastBreak > 0 ? rows.first().height : tail));
        tableTop(title);
        for (int i = 0; i < rows.size(); ++i) {
            // Only the row at lastBreak asks for room for the rest of the table and the totals;
            // the others ask for their own height. The first row never turns the page, as its room
            // was secured before the titles were placed.
            const qreal kept = i == lastBreak && tailFitsAPage ? tail : rows.at(i).height;
            if (i > 0 && !fits(kept)) {
                nextPage();
                tableTop(continued);
            }
            placeRow(rows.at(i));
        }
    }
    m_y += 2 * millimetre;
    for (const Text &line : totals) {
        // Turns the page only where the tail could not be kept whole; otherwise the room is
        // already there.
        keepRoomFor(line->height());
        place(line, m_body.left());
        m_y += line->height() + millimetre;
    }
    m_y += 6 * millimetre;
}

// The totals in a sentence with %1 for TNU, %2 for TCP and %3 for the GPA.
QString TranscriptPrinter::totalsLine(const QString &sentence, const BookTotals &totals) const
{
    // One arg() call with three values replaces the markers at once, so the sentence can hold them
    // in whatever order it needs.
    return sentence.arg(QString::number(totals.tnu), QString::number(totals.tcp), gpaText(totals));
}

QString TranscriptPrinter::gpaText(const BookTotals &totals) const
{
    return tableGpaText(m_rules.classes, totals.tcp, totals.tnu);
}

// The charts under the last table where both fit at a readable size, or on
// a page of their own; either way they share the room left.
void TranscriptPrinter::chartsPart()
{
    // Two charts of 60 mm and the 5 mm gap need 125 mm, half the body. With just that left they
    // print at 60 mm each; on a fresh page each gets 122.5 mm.
    if (!fits(2 * smallestChart + chartGap))
        nextPage();
    const qreal height = (m_body.bottom() - m_y - chartGap) / 2;
    for (ChartMaker chart : { &TranscriptPrinter::gpaChart, &TranscriptPrinter::unitsChart }) {
        page().charts.append({ chart, QRectF(m_body.left(), m_y, m_body.width(), height) });
        m_y += height + chartGap;
    }
}

void TranscriptPrinter::drawPage(int index)
{
    // The painter opened the first page when it started on the writer, so a new one is asked for
    // only from the second on. The pages must therefore be drawn in order, once each.
    if (index > 0)
        m_writer.newPage();
    const PageContent &content = m_pages.at(index);
    for (const auto &[rect, colour] : content.fills)
        m_painter.fillRect(rect, colour);
    for (const QLineF &line : content.lines)
        m_painter.drawLine(line);
    for (const auto &[text, at] : content.texts)
        text->draw(m_painter, at);
    // Calls the stored method to build the chart now; drawChart() takes it over and deletes it.
    for (const auto &[chart, rect] : content.charts)
        drawChart(m_painter, (this->*chart)(), rect);
    drawRunningHeader();
    drawPageNumber(index);
}

// Whose transcript a loose page is.
void TranscriptPrinter::drawRunningHeader()
{
    QStringList whose;
    for (const QString &part : { m_heading.student, m_heading.programme }) {
        if (!part.isEmpty())
            whose.append(part);
    }
    const QString which = m_heading.date.isValid()
        ? QStringLiteral("Transcript, %1").arg(m_heading.date.toString(Qt::ISODate))
        : QStringLiteral("Transcript");
    const qreal whichWidth = 45 * millimetre;
    // 45 mm for the right part and 2 mm between leave 123 mm for the names. They are elided with
    // the writer's own metrics, as the width is in its dots.
    const qreal whoseWidth = m_body.width() - whichWidth - 2 * millimetre;
    // One line, however long the names, so that it never runs into the page.
    const QFont whoseFont = fontOf(9, true);
    const Paragraph left(
        QFontMetricsF(whoseFont, &m_writer)
            .elidedText(whose.join(QStringLiteral(" \u00b7 ")), Qt::ElideRight, whoseWidth),
        whoseFont, whoseWidth, &m_writer);
    const Paragraph right(which, fontOf(9), whichWidth, &m_writer, Qt::AlignRight);
    left.draw(m_painter, QPointF(m_body.left(), headerTop));
    right.draw(m_painter, QPointF(m_body.right() - whichWidth, headerTop));
    const qreal under = headerTop + std::max(left.height(), right.height()) + millimetre;
    // The same painter goes on to the next pages, so the grey pen must not stay set for their
    // table lines.
    m_painter.save();
    m_painter.setPen(QPen(Qt::darkGray, 0.25 * millimetre));
    m_painter.drawLine(QPointF(m_body.left(), under), QPointF(m_body.right(), under));
    m_painter.restore();
}

void TranscriptPrinter::drawPageNumber(int index)
{
    const Paragraph number(QStringLiteral("Page %1 of %2").arg(index + 1).arg(m_pages.size()),
        fontOf(9), m_body.width(), &m_writer, Qt::AlignRight);
    // 8 mm below the body, inside the 20 mm bottom margin that no laid out text is meant to reach.
    number.draw(m_painter, QPointF(m_body.left(), m_body.bottom() + 8 * millimetre));
}

QChart *TranscriptPrinter::gpaChart() const
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("GPA and CGPA per semester"));
    QList<QPointF> gpas, cgpas;
    // The axis shows the full scale from 0 to the top grade, and widens only for a figure or class
    // bound outside it.
    qreal low = 0, high = topGrade;
    for (int i = 0; i < m_figures.semesters.size(); ++i) {
        const SemesterFigures &semester = m_figures.semesters.at(i);
        gpas.append(QPointF(i + 1, semester.own.gpa));
        cgpas.append(QPointF(i + 1, semester.cumulative.gpa));
        low = std::min({ low, semester.own.gpa, semester.cumulative.gpa });
        high = std::max({ high, semester.own.gpa, semester.cumulative.gpa });
    }
    auto *bounds = new QCategoryAxis;
    bounds->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bounds->setGridLinePen(QPen(Qt::gray, 1, Qt::DotLine));
    const QList<DegreeClass> &classes = m_rules.bands.classes;
    // QCategoryAxis wants its values in rising order, so the list, which has the highest class
    // first, is walked from its end.
    for (auto it = classes.crbegin(); it != classes.crend(); ++it) {
        // Converted before dividing, as whole numbers would lose the fraction: 9/2 has to give 4.5
        // and not 4.
        const qreal bound = qreal(it->lowerBound.numerator) / it->lowerBound.denominator;
        bounds->append(it->name, bound);
        high = std::max(high, bound);
    }
    auto *semesterAxis = new QValueAxis;
    semesterAxis->setTitleText(QStringLiteral("Semester"));
    // Half a step of margin on both sides: 4 semesters give 0.5 to 4.5. With none the range is 0.5
    // to 1.5, so it is never empty.
    semesterAxis->setRange(0.5, std::max<qreal>(1, m_figures.semesters.size()) + 0.5);
    semesterAxis->setTickType(QValueAxis::TicksDynamic);
    semesterAxis->setTickAnchor(1);
    // Keeps the labels to at most 12: up to 11 semesters get one each, 12 to 23 every second, and
    // 30 every third, starting from 1.
    semesterAxis->setTickInterval(std::max(1, int(m_figures.semesters.size() / 12) + 1));
    semesterAxis->setLabelFormat(QStringLiteral("%d"));
    auto *gpaAxis = new QValueAxis;
    gpaAxis->setTitleText(QStringLiteral("GPA"));
    wholeTicks(gpaAxis, low, high);
    // No series is attached to this axis, so nothing else ties it to the scale on the left. It is
    // set after wholeTicks() has widened that scale, or the class lines would stand at the wrong
    // heights.
    bounds->setRange(gpaAxis->min(), gpaAxis->max());
    chart->addAxis(semesterAxis, Qt::AlignBottom);
    chart->addAxis(gpaAxis, Qt::AlignLeft);
    chart->addAxis(bounds, Qt::AlignRight);
    addMarkedLine(chart, QStringLiteral("GPA"), gpas, QPen(gpaColour, 2.5),
        QScatterSeries::MarkerShapeCircle, gpaColour);
    addMarkedLine(chart, QStringLiteral("CGPA"), cgpas, QPen(cgpaColour, 2, Qt::DashLine),
        QScatterSeries::MarkerShapeRectangle, Qt::white);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(semesterAxis);
        series->attachAxis(gpaAxis);
    }
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    setChartFonts(chart);
    // After setChartFonts(), which would set this axis back to 9 points.
    bounds->setLabelsFont(fontOf(8.5));
    return chart;
}

QChart *TranscriptPrinter::unitsChart() const
{
    const QList<qint64> unitsPerGrade = Tallyra::unitsPerGrade(m_semesters, m_rules.retakes);
    auto *units = new QBarSet(QStringLiteral("Units"));
    QStringList grades;
    // The bars stand on 0, and a high of at least 1 gives the axis a range even when no units were
    // counted. A negative sum pulls the low end down.
    qreal low = 0, high = 1;
    // The position in the list is the grade itself, so a grade without units still keeps its place
    // as an empty bar.
    for (int grade = 0; grade < unitsPerGrade.size(); ++grade) {
        const qint64 sum = unitsPerGrade.at(grade);
        *units << qreal(sum);
        grades << QString::number(grade);
        low = std::min<qreal>(low, sum);
        high = std::max<qreal>(high, sum);
    }
    auto *series = new QBarSeries;
    series->append(units);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Units per grade"));
    chart->addSeries(series);
    // There is a single bar set and the axis title already names it, so a legend would add
    // nothing.
    chart->legend()->hide();
    auto *gradeAxis = new QBarCategoryAxis;
    gradeAxis->setTitleText(QStringLiteral("Grade"));
    gradeAxis->append(grades);
    auto *unitAxis = new QValueAxis;
    unitAxis->setTitleText(QStringLiteral("Units"));
    // Room above the tallest bar for its label.
    wholeTicks(unitAxis, low, high * 1.15);
    chart->addAxis(gradeAxis, Qt::AlignBottom);
    chart->addAxis(unitAxis, Qt::AlignLeft);
    series->attachAxis(gradeAxis);
    series->attachAxis(unitAxis);
    setChartFonts(chart);
    // Set after the series joins the chart, whose theme would paint over them.
    units->setColor(QColor(0x5b, 0x84, 0xb1));
    units->setLabelColor(Qt::black);
    units->setLabelFont(fontOf(9));
    return chart;
}

} // namespace

// Returns the finished PDF as bytes. The arguments are only read, and need to last just for this
// call.
QByteArray transcriptPdf(const QList<Semester> &semesters, const DegreeRules &rules,
    const LetterGrades &grades, const TranscriptHeading &heading)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the bytes are returned, so the end of the
        // document is already in the buffer by then.
        QPdfWriter writer(&buffer);
        writer.setTitle(heading.student.isEmpty()
                ? QStringLiteral("Transcript")
                : QStringLiteral("Transcript of %1").arg(heading.student));
        writer.setCreator(QStringLiteral("Tallyra"));
        // This and the layout come before the printer is made, whose constructor measures the
        // page. The margins are zero so that width and height cover the whole sheet; the printer
        // keeps its own.
        writer.setResolution(resolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // The printer is a temporary, gone at the end of this statement. Its painter thus ends
        // before the writer it paints on is destroyed.
        TranscriptPrinter(writer, semesters, rules, grades, heading).print();
    }
    return pdf;
}

} // namespace Tallyra
