// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transcript.h"

#include "courserules.h"
#include "translation.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace Tallyra {

namespace {

// Dots per inch of the page layout; text and charts stay vectors whatever it is.
constexpr int resolution = 300;
constexpr qreal millimetre = resolution / 25.4;
constexpr qreal margin = 20 * millimetre;
constexpr qreal numberColumn = 20 * millimetre;
constexpr qreal padding = 1.5 * millimetre;
constexpr qreal chartHeight = 85 * millimetre;
// Enough for any real course; a longer name a file may hold is cut, so that
// no row is taller than a page.
constexpr int longestNameShown = 300;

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

QString shownName(const QString &name)
{
    if (name.size() <= longestNameShown)
        return name;
    QString cut = name.left(longestNameShown - 1);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut + QChar(0x2026);
}

QString retakeRuleText(RetakeRule rule)
{
    return rule == RetakeRule::All
        ? translated("every attempt at a course counts")
        : translated("a course taken again counts only its latest attempt");
}

QString classRuleText(ClassRule rule)
{
    switch (rule) {
    case ClassRule::Round:
        return translated("from the CGPA rounded half up to 2 decimals");
    case ClassRule::Cut:
        return translated("from the CGPA cut to 2 decimals");
    case ClassRule::Exact:
        break;
    }
    return translated("from the exact CGPA; GPAs shown cut to 2 decimals");
}

QString bandsDescription(const Bands &bands)
{
    QStringList classes;
    for (const DegreeClass &degreeClass : bands.classes)
        classes.append(
            translated("%1 from %2").arg(degreeClass.name, decimalText(degreeClass.lowerBound)));
    if (!bands.below.isEmpty())
        classes.append(translated("below that %1").arg(bands.below));
    return classes.join(QStringLiteral(", "));
}

// Text in lines of the width, broken between words, or inside a word wider
// than a line.
class Paragraph
{
public:
    Paragraph(const QString &text, const QFont &font, qreal width, QPaintDevice *device,
        Qt::Alignment alignment = Qt::AlignLeft)
        : m_layout(text, font, device)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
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

// The chart, laid out at the 96 dpi its point sizes are meant for, scaled onto the target.
void drawChart(QPainter &painter, QChart *chart, const QRectF &target)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setGeometry(QRectF(QPointF(0, 0), target.size() * (96.0 / resolution)));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, target, scene.sceneRect());
}

// The axis from low to high widened to whole steps, a tick at each, so that
// no label is a rounded figure between two.
void wholeTicks(QValueAxis *axis, qreal low, qreal high)
{
    const qreal span = std::max<qreal>(1, high - low);
    qreal step = 1;
    while (span / step > 10)
        step *= span / step > 50 ? 10 : span / step > 20 ? 5 : 2;
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

class TranscriptPrinter
{
public:
    TranscriptPrinter(QPdfWriter &writer, const QList<Semester> &semesters,
        const DegreeRules &rules, const TranscriptHeading &heading);
    void print();

private:
    void layOut();
    void headingPart();
    void semesterPart(int index);
    void tableTitles();
    void courseRow(const QString &name, const QPair<int, int> &course, bool shaded);
    void degreePart();
    void chartsPart();
    void paragraph(const QString &text, const QFont &font, qreal spaceAfter = millimetre);
    void keepRoomFor(qreal height);
    void nextPage();
    void pageNumber();
    qreal lineHeight(const QFont &font) const;
    QString totalsLine(const QString &sentence, const BookTotals &totals) const;
    QChart *gpaChart() const;
    QChart *unitsChart() const;

    QPdfWriter &m_writer;
    QPainter m_painter;
    const QList<Semester> &m_semesters;
    const DegreeRules &m_rules;
    const TranscriptHeading &m_heading;
    const DegreeFigures m_figures;
    const QRectF m_body;
    bool m_drawing = false;
    int m_page = 0;
    int m_pages = 0;
    qreal m_y = 0;
};

TranscriptPrinter::TranscriptPrinter(QPdfWriter &writer, const QList<Semester> &semesters,
    const DegreeRules &rules, const TranscriptHeading &heading)
    : m_writer(writer)
    , m_painter(&writer)
    , m_semesters(semesters)
    , m_rules(rules)
    , m_heading(heading)
    , m_figures(degreeFigures(semesters, rules.retakes))
    , m_body(margin, margin, writer.width() - 2 * margin, writer.height() - 2 * margin)
{ }

// Laid out twice, the same way: once to count the pages, once to draw them.
void TranscriptPrinter::print()
{
    layOut();
    m_pages = m_page + 1;
    m_drawing = true;
    m_page = 0;
    layOut();
    pageNumber();
}

void TranscriptPrinter::layOut()
{
    m_y = m_body.top();
    headingPart();
    for (int index = 0; index < m_semesters.size(); ++index)
        semesterPart(index);
    degreePart();
    chartsPart();
}

qreal TranscriptPrinter::lineHeight(const QFont &font) const
{
    return Paragraph(QStringLiteral("0"), font, m_body.width(), &m_writer).height();
}

void TranscriptPrinter::keepRoomFor(qreal height)
{
    if (m_y + height > m_body.bottom() && m_y > m_body.top())
        nextPage();
}

void TranscriptPrinter::nextPage()
{
    if (m_drawing) {
        pageNumber();
        m_writer.newPage();
    }
    ++m_page;
    m_y = m_body.top();
}

void TranscriptPrinter::pageNumber()
{
    const Paragraph number(translated("Page %1 of %2").arg(m_page + 1).arg(m_pages), fontOf(9),
        m_body.width(), &m_writer, Qt::AlignRight);
    number.draw(m_painter, QPointF(m_body.left(), m_body.bottom() + 6 * millimetre));
}

void TranscriptPrinter::paragraph(const QString &text, const QFont &font, qreal spaceAfter)
{
    const Paragraph lines(text, font, m_body.width(), &m_writer);
    keepRoomFor(lines.height());
    if (m_drawing)
        lines.draw(m_painter, QPointF(m_body.left(), m_y));
    m_y += lines.height() + spaceAfter;
}

void TranscriptPrinter::headingPart()
{
    paragraph(translated("Transcript"), fontOf(18, true), 3 * millimetre);
    if (!m_heading.student.isEmpty())
        paragraph(translated("Student: %1").arg(m_heading.student), boldFont());
    if (!m_heading.programme.isEmpty())
        paragraph(translated("Programme: %1").arg(m_heading.programme), bodyFont());
    if (m_heading.date.isValid())
        paragraph(translated("Date: %1").arg(m_heading.date.toString(Qt::ISODate)), bodyFont());
    paragraph(translated("Retakes: %1 (%2)")
                  .arg(ruleName(m_rules.retakes), retakeRuleText(m_rules.retakes)),
        bodyFont());
    paragraph(
        translated("Class: %1 (%2)").arg(ruleName(m_rules.classes), classRuleText(m_rules.classes)),
        bodyFont());
    paragraph(
        translated("Classes: %1").arg(bandsDescription(m_rules.bands)), bodyFont(), 6 * millimetre);
}

void TranscriptPrinter::semesterPart(int index)
{
    const Semester &semester = m_semesters.at(index);
    const SemesterFigures &figures = m_figures.semesters.at(index);
    const QString title = translated("Semester %1: %2")
                              .arg(QString::number(index + 1), QFileInfo(semester.file).fileName());
    const qreal rowHeight = lineHeight(bodyFont()) + 2 * padding;
    // The title stays with the column titles and the first row.
    keepRoomFor(Paragraph(title, fontOf(12, true), m_body.width(), &m_writer).height()
        + 2 * millimetre + 2 * rowHeight);
    paragraph(title, fontOf(12, true), 2 * millimetre);
    if (semester.book.isEmpty()) {
        paragraph(translated("No courses"), bodyFont(), 2 * millimetre);
    } else {
        tableTitles();
        bool shaded = false;
        for (auto it = semester.book.cbegin(); it != semester.book.cend(); ++it, shaded = !shaded) {
            const QString name = figures.replacedLater.contains(it.key())
                ? translated("%1 (replaced by a later attempt)").arg(shownName(it.key()))
                : shownName(it.key());
            courseRow(name, it.value(), shaded);
        }
        m_y += 2 * millimetre;
    }
    keepRoomFor(2 * lineHeight(boldFont()) + millimetre);
    paragraph(totalsLine(translated("Semester: TNU %1, TCP %2, GPA %3"), figures.own), boldFont());
    paragraph(totalsLine(translated("Cumulative: TNU %1, TCP %2, CGPA %3"), figures.cumulative),
        boldFont(), 7 * millimetre);
}

// The totals in a sentence with %1 for TNU, %2 for TCP and %3 for the GPA.
QString TranscriptPrinter::totalsLine(const QString &sentence, const BookTotals &totals) const
{
    return sentence.arg(QString::number(totals.tnu), QString::number(totals.tcp),
        tableGpaText(m_rules.classes, totals.tcp, totals.tnu));
}

void TranscriptPrinter::tableTitles()
{
    const qreal height = lineHeight(boldFont()) + 2 * padding;
    const qreal nameWidth = m_body.width() - 3 * numberColumn;
    if (m_drawing) {
        const QStringList titles { translated("Units"), translated("Grade"), translated("Points") };
        Paragraph(translated("Course"), boldFont(), nameWidth - 2 * padding, &m_writer)
            .draw(m_painter, QPointF(m_body.left() + padding, m_y + padding));
        for (int column = 0; column < titles.size(); ++column) {
            Paragraph(titles.at(column), boldFont(), numberColumn - 2 * padding, &m_writer,
                Qt::AlignRight)
                .draw(m_painter,
                    QPointF(m_body.left() + nameWidth + column * numberColumn + padding,
                        m_y + padding));
        }
        m_painter.drawLine(
            QPointF(m_body.left(), m_y + height), QPointF(m_body.right(), m_y + height));
    }
    m_y += height;
}

// A row that the page end would cut starts the next page, below the column titles.
void TranscriptPrinter::courseRow(const QString &name, const QPair<int, int> &course, bool shaded)
{
    const qreal nameWidth = m_body.width() - 3 * numberColumn;
    const Paragraph nameCell(name, bodyFont(), nameWidth - 2 * padding, &m_writer);
    const qreal height = nameCell.height() + 2 * padding;
    if (m_y + height > m_body.bottom()) {
        nextPage();
        tableTitles();
    }
    if (m_drawing) {
        if (shaded)
            m_painter.fillRect(
                QRectF(m_body.left(), m_y, m_body.width(), height), QColor(0xee, 0xee, 0xee));
        nameCell.draw(m_painter, QPointF(m_body.left() + padding, m_y + padding));
        const QList<qint64> numbers { course.first, course.second,
            qint64(course.first) * course.second };
        for (int column = 0; column < numbers.size(); ++column) {
            Paragraph(QString::number(numbers.at(column)), bodyFont(), numberColumn - 2 * padding,
                &m_writer, Qt::AlignRight)
                .draw(m_painter,
                    QPointF(m_body.left() + nameWidth + column * numberColumn + padding,
                        m_y + padding));
        }
    }
    m_y += height;
}

void TranscriptPrinter::degreePart()
{
    const BookTotals &totals = m_figures.totals;
    const QString degreeClass = Tallyra::degreeClass(m_rules, totals.tcp, totals.tnu);
    keepRoomFor(3 * lineHeight(fontOf(12, true)));
    paragraph(totalsLine(translated("Degree: TNU %1, TCP %2, CGPA %3"), totals), fontOf(12, true));
    paragraph(translated("Class of degree: %1")
                  .arg(degreeClass.isEmpty() ? QString(QChar(0x2013)) : degreeClass),
        fontOf(12, true), 6 * millimetre);
}

void TranscriptPrinter::chartsPart()
{
    for (QChart *(TranscriptPrinter::*chart)() const :
        { &TranscriptPrinter::gpaChart, &TranscriptPrinter::unitsChart }) {
        keepRoomFor(chartHeight);
        if (m_drawing)
            drawChart(m_painter, (this->*chart)(),
                QRectF(m_body.left(), m_y, m_body.width(), chartHeight));
        m_y += chartHeight + 4 * millimetre;
    }
}

QChart *TranscriptPrinter::gpaChart() const
{
    auto *chart = new QChart;
    chart->setTitle(translated("GPA and CGPA per semester"));
    auto *gpa = new QLineSeries;
    gpa->setName(translated("GPA"));
    auto *cgpa = new QLineSeries;
    cgpa->setName(translated("CGPA"));
    qreal low = 0, high = topGrade;
    for (int i = 0; i < m_figures.semesters.size(); ++i) {
        const SemesterFigures &semester = m_figures.semesters.at(i);
        gpa->append(i + 1, semester.own.gpa);
        cgpa->append(i + 1, semester.cumulative.gpa);
        low = std::min({ low, semester.own.gpa, semester.cumulative.gpa });
        high = std::max({ high, semester.own.gpa, semester.cumulative.gpa });
    }
    auto *bounds = new QCategoryAxis;
    bounds->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bounds->setGridLinePen(QPen(Qt::darkGray, 1, Qt::DashLine));
    const QList<DegreeClass> &classes = m_rules.bands.classes;
    for (auto it = classes.crbegin(); it != classes.crend(); ++it) {
        const qreal bound = qreal(it->lowerBound.numerator) / it->lowerBound.denominator;
        bounds->append(it->name, bound);
        high = std::max(high, bound);
    }
    auto *semesterAxis = new QValueAxis;
    semesterAxis->setTitleText(translated("Semester"));
    semesterAxis->setRange(0.5, std::max<qreal>(1, m_figures.semesters.size()) + 0.5);
    semesterAxis->setTickType(QValueAxis::TicksDynamic);
    semesterAxis->setTickAnchor(1);
    semesterAxis->setTickInterval(std::max(1, int(m_figures.semesters.size() / 12) + 1));
    semesterAxis->setLabelFormat(QStringLiteral("%d"));
    auto *gpaAxis = new QValueAxis;
    gpaAxis->setTitleText(translated("GPA"));
    wholeTicks(gpaAxis, low, high);
    bounds->setRange(gpaAxis->min(), gpaAxis->max());
    QFont boundsFont = bounds->labelsFont();
    boundsFont.setPointSizeF(boundsFont.pointSizeF() * 0.8);
    bounds->setLabelsFont(boundsFont);
    chart->addAxis(semesterAxis, Qt::AlignBottom);
    chart->addAxis(gpaAxis, Qt::AlignLeft);
    chart->addAxis(bounds, Qt::AlignRight);
    for (QLineSeries *series : { gpa, cgpa }) {
        series->setPointsVisible(true);
        chart->addSeries(series);
        series->attachAxis(semesterAxis);
        series->attachAxis(gpaAxis);
    }
    return chart;
}

QChart *TranscriptPrinter::unitsChart() const
{
    const QList<qint64> unitsPerGrade = Tallyra::unitsPerGrade(m_semesters, m_rules.retakes);
    auto *units = new QBarSet(translated("Units"));
    QStringList grades;
    qreal low = 0, high = 1;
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
    chart->setTitle(translated("Units per grade"));
    chart->addSeries(series);
    chart->legend()->hide();
    auto *gradeAxis = new QBarCategoryAxis;
    gradeAxis->setTitleText(translated("Grade"));
    gradeAxis->append(grades);
    auto *unitAxis = new QValueAxis;
    unitAxis->setTitleText(translated("Units"));
    // Room above the tallest bar for its label.
    wholeTicks(unitAxis, low, high * 1.15);
    chart->addAxis(gradeAxis, Qt::AlignBottom);
    chart->addAxis(unitAxis, Qt::AlignLeft);
    series->attachAxis(gradeAxis);
    series->attachAxis(unitAxis);
    return chart;
}

} // namespace

QByteArray transcriptPdf(
    const QList<Semester> &semesters, const DegreeRules &rules, const TranscriptHeading &heading)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(heading.student.isEmpty()
                ? translated("Transcript")
                : translated("Transcript of %1").arg(heading.student));
        writer.setCreator(QStringLiteral("Tallyra"));
        writer.setResolution(resolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        TranscriptPrinter(writer, semesters, rules, heading).print();
    }
    return pdf;
}

} // namespace Tallyra
