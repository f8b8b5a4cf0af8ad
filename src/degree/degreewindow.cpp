// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreewindow.h"
#include "ui_degreewindow.h"

#include "coursemodel.h"
#include "courserules.h"
#include "degreecharts.h"
#include "degreereport.h"
#include "detachedrun.h"
#include "filereplace.h"
#include "planreport.h"
#include "remainingunits.h"
#include "ruledialog.h"
#include "semestermodel.h"
#include "standardstreams.h"
#include "studentdialog.h"
#include "transcript.h"
#include "unicodetext.h"

#include <QBoxLayout>
#include <QChartView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <optional>

namespace {

using namespace Tallyra;

const QString lastPathsKey = QStringLiteral("degree/paths");
const QString recentKey = QStringLiteral("degree/recentFolders");
const QString retakeKey = QStringLiteral("rules/retakes");
const QString classRuleKey = QStringLiteral("rules/class");
const QString bandsKey = QStringLiteral("rules/bands");
const QString letterGradesKey = QStringLiteral("rules/letterGrades");
const QString remainingKey = QStringLiteral("plan/remainingUnits");
const QString studentKey = QStringLiteral("transcript/student");
const QString programmeKey = QStringLiteral("transcript/programme");
constexpr int recentFolders = 8;
// A save is a burst of events (the temporary file, the rename): read once it is over.
constexpr int quietMilliseconds = 120;
constexpr int settleMilliseconds = 250;
constexpr int settleTries = 12;
// Long enough for a folder on a local disk, short enough not to look stuck.
constexpr int showAnywayMilliseconds = 250;
// A folder that cannot be read is tried again this often, in case it comes back.
constexpr int unreadableMilliseconds = 3000;
// Far longer than a folder on any disk that answers takes to read.
constexpr int slowMilliseconds = 3000;

QStringList droppedPaths(const QMimeData *mime)
{
    QStringList paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        const QFileInfo file(url.toLocalFile());
        const bool book = file.suffix().compare(QStringLiteral("tly"), Qt::CaseInsensitive) == 0;
        if (!file.isDir() && !book)
            return {};
        paths.append(file.absoluteFilePath());
    }
    return paths;
}

// The folders whose entries decide which books there are and what they hold.
QStringList foldersOf(const QStringList &paths)
{
    QStringList folders;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        folders.append(file.isDir() ? file.absoluteFilePath() : file.absolutePath());
    }
    folders.removeDuplicates();
    return folders;
}

// Writes the list only where it differs from the one kept, as writing the
// settings file takes as long as the rest of a start; true when it wrote.
bool keepList(QSettings &settings, const QString &key, const QStringList &list)
{
    if (settings.contains(key) && settings.value(key).toStringList() == list)
        return false;
    settings.setValue(key, list);
    return true;
}

// Lines of text that keep the GPA chart legible, its class names apart at
// bounds half a point apart.
constexpr int legibleChartLines = 24;

// The page's word-wrapped labels have the scroll area lay it out at its
// preferred height, which the tables' and charts' preferred heights would
// make taller than most windows: they take the height left instead, down to
// what keeps them legible, so the page scrolls only on a screen too small.
void letTheViewsTakeTheHeightLeft(QBoxLayout *page, QSplitter *splitter, QBoxLayout *tables)
{
    for (QWidget *view : splitter->findChildren<QAbstractScrollArea *>()) {
        QSizePolicy policy = view->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Ignored);
        view->setSizePolicy(policy);
        tables->setStretchFactor(view, 1);
    }
    splitter->setMinimumHeight(splitter->fontMetrics().height() * legibleChartLines);
    page->setStretchFactor(splitter, 1);
}

// The tables beside the charts where the page is wide enough to read both,
// and above them where it is not: a chart narrower than its axes and class
// names need has them cut.
class TablesBesideCharts : public QObject
{
public:
    TablesBesideCharts(QScrollArea *page, QSplitter *splitter)
        : QObject(splitter)
        , m_splitter(splitter)
    {
        page->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            arrange(static_cast<QWidget *>(watched)->width());
        return false;
    }

private:
    void arrange(int width)
    {
        constexpr int sideBySideCharacters = 100;
        const QFontMetrics metrics = m_splitter->fontMetrics();
        const Qt::Orientation orientation =
            width < metrics.averageCharWidth() * sideBySideCharacters ? Qt::Vertical
                                                                      : Qt::Horizontal;
        if (orientation == m_splitter->orientation())
            return;
        m_splitter->setOrientation(orientation);
        m_splitter->setMinimumHeight(
            metrics.height() * legibleChartLines * (orientation == Qt::Vertical ? 2 : 1));
        m_splitter->setSizes({ 1000, 1000 });
    }

    QSplitter *m_splitter;
};

// The folder on show and why it cannot be read: one the scan could not
// read, or one read before, so among the recent folders, that is gone now,
// as a folder on a mount that went is, which the scan takes for a book that
// cannot be opened.
std::optional<QPair<QString, QString>> unreadableFolder(
    const QStringList &paths, const DegreeScan &scan, const QStringList &recent)
{
    if (!scan.failedFolder.isEmpty())
        return qMakePair(scan.failedFolder, scan.folderReason);
    if (paths.size() == 1 && recent.contains(paths.first()) && scan.books.size() == 1
        && scan.books.first().file == paths.first() && !scan.books.first().counts())
        return qMakePair(paths.first(), scan.books.first().reason);
    return std::nullopt;
}

// A mount coming or going changes what the folder holds without a change
// the file watcher sees: a folder on a mount that goes reads as gone, or as
// the empty folder under it, and one that comes back is read again.
void readAgainWhenMountsChange(QObject *owner, QTimer *changed)
{
    auto *mounts = new QFile(QStringLiteral("/proc/self/mountinfo"), owner);
    if (!mounts->open(QIODevice::ReadOnly)) {
        delete mounts;
        return;
    }
    // The kernel marks the file as an exception on each change of the mounts.
    auto *notifier = new QSocketNotifier(mounts->handle(), QSocketNotifier::Exception, mounts);
    // Mounts change all the time on some machines, which must not put a
    // read off for ever, as restarting the quiet spell would.
    QObject::connect(notifier, &QSocketNotifier::activated, changed, [changed] {
        if (!changed->isActive())
            changed->start();
    });
}

QString tallyraProgram()
{
    const QString beside = QStandardPaths::findExecutable(
        QStringLiteral("tallyra"), { QCoreApplication::applicationDirPath() });
    return beside.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("tallyra")) : beside;
}

} // namespace

DegreeWindow::DegreeWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::DegreeWindow)
    , m_semesters(new SemesterModel(this))
    , m_courses(new CourseModel(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_changed(new QTimer(this))
    , m_settle(new QTimer(this))
    , m_unreadable(new QTimer(this))
{
    ui->setupUi(this);
    ui->semesterView->setModel(m_semesters);
    // The view moves its spans with the rows: those set no longer tell where they are.
    for (const auto signal :
        { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_semesters, signal, this, [this] { m_spansValid = false; });
    connect(m_semesters, &QAbstractItemModel::modelReset, this, [this] { m_spansValid = false; });
    ui->courseView->setModel(m_courses);
    for (QTableView *view : { static_cast<QTableView *>(ui->semesterView), ui->courseView }) {
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // The table and the charts share the width alike.
    ui->splitter->setSizes({ 1000, 1000 });
    letTheViewsTakeTheHeightLeft(ui->degreeLayout, ui->splitter, ui->semestersLayout);
    new TablesBesideCharts(ui->degreeScroll, ui->splitter);
    ui->courseView->horizontalHeader()->setSectionResizeMode(
        CourseModel::Name, QHeaderView::Stretch);
    QFont large = ui->cgpaLabel->font();
    large.setPointSizeF(large.pointSizeF() * 2.2);
    large.setBold(true);
    ui->cgpaLabel->setFont(large);
    large.setPointSizeF(large.pointSizeF() * 0.7);
    ui->classLabel->setFont(large);
    ui->retakeCombo->addItems({ tr("Every attempt counts"), tr("Only the latest attempt counts") });
    ui->classRuleCombo->addItems({ tr("The exact CGPA"), tr("The CGPA rounded to 2 decimals"),
        tr("The CGPA cut to 2 decimals") });
    m_charts = std::make_unique<DegreeCharts>(ui->gpaChartView, ui->unitsChartView);
    connect(ui->chartTabs, &QTabWidget::currentChanged, this, [this] { m_charts->showWaiting(); });
    followPalette();
    m_changed->setSingleShot(true);
    m_changed->setInterval(quietMilliseconds);
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMilliseconds);
    m_unreadable->setSingleShot(true);
    m_unreadable->setInterval(unreadableMilliseconds);
    readRules();
    connectControls();
    showRecentFolders();
    ui->pages->setCurrentWidget(ui->startPage);
    ui->actionOpenInTallyra->setEnabled(false);
    if (const QScreen *screen = this->screen()) {
        const QSize room = screen->availableSize();
        resize(std::min(1180, room.width() * 9 / 10), std::min(760, room.height() * 9 / 10));
    }
}

// A read still going is left to end on its own (runDetached): on a hung
// mount it never may.
DegreeWindow::~DegreeWindow()
{
    delete ui;
}

void DegreeWindow::connectControls()
{
    connect(ui->actionOpenFolder, &QAction::triggered, this, &DegreeWindow::chooseFolder);
    connect(ui->openFolderButton, &QPushButton::clicked, this, &DegreeWindow::chooseFolder);
    connect(ui->recentList, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { openPaths({ item->text() }); });
    connect(ui->actionOpenInTallyra, &QAction::triggered, this, &DegreeWindow::openInTallyra);
    connect(ui->semesterView, &QAbstractItemView::activated, this, &DegreeWindow::openInTallyra);
    connect(ui->actionExportTranscript, &QAction::triggered, this, &DegreeWindow::exportTranscript);
    connect(ui->actionExportCsv, &QAction::triggered, this, [this] {
        exportFigures(tr("Export as CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"),
            [this](const DegreeFigures &figures) { return degreeCsv(figures, m_rules); });
    });
    connect(ui->actionExportJson, &QAction::triggered, this, [this] {
        exportFigures(tr("Export as JSON"), tr("JSON files (*.json)"), QStringLiteral("json"),
            [this](const DegreeFigures &figures) { return degreeJson(figures, m_rules); });
    });
    connect(ui->actionStudent, &QAction::triggered, this, &DegreeWindow::askStudent);
    connect(ui->retakeCombo, &QComboBox::currentIndexChanged, this, &DegreeWindow::rulesChanged);
    connect(ui->classRuleCombo, &QComboBox::currentIndexChanged, this, &DegreeWindow::rulesChanged);
    connect(ui->boundsButton, &QPushButton::clicked, this, &DegreeWindow::editBounds);
    connect(ui->letterGradesButton, &QPushButton::clicked, this, &DegreeWindow::editLetterGrades);
    connect(ui->remainingUnitsSpin, &QSpinBox::valueChanged, this, [this](int units) {
        m_settings.setValue(remainingKey, units);
        showNeeds();
    });
    connect(
        m_watcher, &QFileSystemWatcher::directoryChanged, m_changed, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_changed, qOverload<>(&QTimer::start));
    connect(m_changed, &QTimer::timeout, this, &DegreeWindow::readAgain);
    connect(ui->actionReload, &QAction::triggered, this, &DegreeWindow::readAgain);
    connect(m_settle, &QTimer::timeout, this, &DegreeWindow::readBooks);
    connect(m_unreadable, &QTimer::timeout, this, &DegreeWindow::readBooks);
    readAgainWhenMountsChange(this, m_changed);
    connect(&m_reading, &QFutureWatcher<DegreeScan>::finished, this, &DegreeWindow::booksRead);
}

void DegreeWindow::openPaths(const QStringList &paths)
{
    QStringList absolute;
    for (const QString &path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    m_paths = absolute;
    m_scan = DegreeScan();
    m_lastRead = DegreeScan();
    m_degreeOnShow = false;
    m_settleTries = 0;
    keepList(m_settings, lastPathsKey, m_paths);
    setWindowTitle(tr("%1 – Tallyra Degree")
                       .arg(m_paths.size() == 1 ? QFileInfo(m_paths.first()).fileName()
                                                : tr("%n books", nullptr, int(m_paths.size()))));
    ui->pages->setCurrentWidget(ui->degreeScroll);
    showMessage(tr("Reading the books…"));
    // Nothing here looks at the paths, which on a hung mount would hang the
    // window; a read of the books shown before, stuck on one perhaps, is left
    // to end unseen.
    startReading();
    QTimer::singleShot(slowMilliseconds, this, [this, paths = m_paths] { sayStillReading(paths); });
}

void DegreeWindow::sayStillReading(const QStringList &paths)
{
    if (paths == m_paths && isReading() && m_scan.books.isEmpty() && m_scan.failedFolder.isEmpty())
        showMessage(tr("Still reading the books: %1 answers slowly or not at all, as a folder on "
                       "a network may. Another folder can be opened meanwhile.")
                        .arg(QDir::toNativeSeparators(paths.join(QStringLiteral(", ")))));
}

void DegreeWindow::openLastFolder()
{
    const QStringList last = m_settings.value(lastPathsKey).toStringList();
    if (!last.isEmpty())
        openPaths(last);
}

void DegreeWindow::showOpening(const QStringList &paths)
{
    if (paths.isEmpty())
        openLastFolder();
    else
        openPaths(paths);
    if (!isReading()) {
        show();
        return;
    }
    connect(this, &DegreeWindow::degreeShown, this, &QWidget::show, Qt::SingleShotConnection);
    QTimer::singleShot(showAnywayMilliseconds, this, &QWidget::show);
}

bool DegreeWindow::isReading() const
{
    return m_reading.isRunning() || m_changed->isActive() || m_settle->isActive();
}

void DegreeWindow::chooseFolder()
{
    // Books still being read may lie on a mount that hangs whatever looks at them.
    const QString start = m_paths.isEmpty() || isReading() ? QString() : foldersOf(m_paths).first();
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Open the Folder of Semester Books"), start);
    if (!folder.isEmpty())
        openPaths({ folder });
}

void DegreeWindow::readAgain()
{
    m_changed->stop();
    readBooks();
}

void DegreeWindow::readBooks()
{
    if (m_paths.isEmpty())
        return;
    if (m_reading.isRunning()) {
        m_readAgain = true;
        return;
    }
    startReading();
}

void DegreeWindow::startReading()
{
    m_readAgain = false;
    if (m_paths.isEmpty())
        return;
    // The books read before are kept where their files are untouched since.
    m_reading.setFuture(runDetached<DegreeScan>(
        [paths = m_paths, previous = m_lastRead] { return scanDegree(paths, previous); }));
}

void DegreeWindow::booksRead()
{
    const DegreeScan scan = m_reading.result();
    // Kept for the next read also where it is not shown, so that changes
    // coming faster than a read still leave less to read each time.
    m_lastRead = scan;
    if (m_readAgain || scan.unsettled) {
        if (!m_readAgain && ++m_settleTries < settleTries) {
            statusBar()->showMessage(tr("A book is being written; reading it again shortly…"));
            m_settle->start();
            return;
        }
        if (m_readAgain) {
            readBooks();
            return;
        }
    }
    m_settleTries = 0;
    statusBar()->clearMessage();
    // The same books from the same files: what is on show stays as it is.
    const bool unchanged = m_degreeOnShow && sameBooks(scan, m_scan);
    m_scan = scan;
    watchBooks();
    if (!unchanged)
        showDegree();
    rememberReadFolder();
    readAgainWhileUnreadable();
    emit degreeShown();
}

// Looked at once read, as the folder answered just now.
void DegreeWindow::rememberReadFolder()
{
    if (m_paths.size() == 1
        && m_settings.value(recentKey).toStringList().value(0) != m_paths.first()
        && QFileInfo(m_paths.first()).isDir())
        rememberFolder(m_paths.first());
}

// A folder on a mount that has gone, or taken away, may come back unannounced.
void DegreeWindow::readAgainWhileUnreadable()
{
    if (unreadableFolder(m_paths, m_scan, m_settings.value(recentKey).toStringList()))
        m_unreadable->start();
    else
        m_unreadable->stop();
}

void DegreeWindow::watchBooks()
{
    QStringList wanted = foldersOf(m_paths);
    for (const BookRead &read : m_scan.books)
        wanted.append(read.file);
    const QSet<QString> wantedSet(wanted.cbegin(), wanted.cend());
    QStringList stale;
    for (const QString &path : m_watcher->files() + m_watcher->directories()) {
        if (!wantedSet.contains(path))
            stale.append(path);
    }
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    const QSet<QString> watchedSet(watched.cbegin(), watched.cend());
    QStringList fresh;
    for (const QString &path : wanted) {
        if (!watchedSet.contains(path))
            fresh.append(path);
    }
    if (!fresh.isEmpty())
        m_watcher->addPaths(fresh);
}

void DegreeWindow::showMessage(const QString &message)
{
    ui->messageLabel->setText(message);
    ui->messageLabel->setVisible(!message.isEmpty());
    const bool figures = message.isEmpty();
    ui->resultBox->setVisible(figures);
    ui->splitter->setVisible(figures);
    for (QAction *action :
        { ui->actionExportTranscript, ui->actionExportCsv, ui->actionExportJson })
        action->setEnabled(figures);
}

void DegreeWindow::showDegree()
{
    const QString kept = selectedBook();
    if (const auto folder =
            unreadableFolder(m_paths, m_scan, m_settings.value(recentKey).toStringList())) {
        showMessage(tr("The folder %1 cannot be read: %2")
                        .arg(QDir::toNativeSeparators(folder->first), folder->second));
    } else if (m_scan.books.isEmpty()) {
        showMessage(
            tr("%1 holds no semester books (.tly files) yet. Save a semester from Tallyra "
               "into it, or open another folder.")
                .arg(QDir::toNativeSeparators(foldersOf(m_paths).join(QStringLiteral(", ")))));
    } else {
        showMessage(QString());
    }
    const QList<Semester> semesters = m_scan.semesters();
    m_figures = degreeFigures(semesters, m_rules.retakes);
    m_semesters->setDegree(
        m_scan, m_figures, coursesCounted(semesters, m_rules.retakes), m_rules.classes);
    showSpans();
    showResult(m_figures);
    showNeeds();
    m_charts->show(m_figures, m_rules.bands, unitsPerGrade(semesters, m_rules.retakes));
    selectBook(kept);
    m_degreeOnShow = true;
}

// A refused book's reason over the row; laid again only when the rows refused change.
void DegreeWindow::showSpans()
{
    QList<int> refused;
    for (int row = 0; row < m_semesters->rowCount(); ++row) {
        if (m_semesters->isRefused(row))
            refused.append(row);
    }
    if (m_spansValid && refused == m_spannedRows)
        return;
    ui->semesterView->clearSpans();
    for (const int row : std::as_const(refused))
        ui->semesterView->setSpan(row, SemesterModel::Courses, 1, SemesterModel::ColumnCount - 1);
    m_spannedRows = refused;
    m_spansValid = true;
}

void DegreeWindow::showResult(const DegreeFigures &figures)
{
    const BookTotals &totals = figures.totals;
    const QString cgpa = tableGpaText(m_rules.classes, totals.tcp, totals.tnu);
    const QString degreeClass = Tallyra::degreeClass(m_rules, totals.tcp, totals.tnu);
    const QString shownClass = degreeClass.isEmpty() ? QStringLiteral("–") : degreeClass;
    ui->cgpaLabel->setText(tr("CGPA %1").arg(cgpa));
    ui->classLabel->setText(shownClass);
    const std::optional<NextClass> next = nextClassReach(m_rules, totals.tcp, totals.tnu);
    if (!next) {
        ui->nextClassLabel->setText(tr("Next class: none; this is the highest."));
    } else {
        const QString reach = next->units
            ? tr("%n more units at grade %1", nullptr, int(*next->units)).arg(topGrade)
            : tr("it cannot be reached at grade %1").arg(topGrade);
        ui->nextClassLabel->setText(
            tr("Next class: %1 from %2, %3 to go; %4.")
                .arg(next->degreeClass.name, decimalText(next->degreeClass.lowerBound),
                    gapText(m_rules, *next, totals.tcp, totals.tnu), reach));
    }
    QStringList leftOut;
    for (const BookRead &read : m_scan.books) {
        if (!read.counts())
            leftOut.append(semesterLabel(read.file));
    }
    ui->leftOutLabel->setText(leftOut.isEmpty()
            ? QString()
            : tr("Not counted, as their books cannot be used: %1.")
                  .arg(leftOut.join(QStringLiteral(", "))));
    ui->leftOutLabel->setVisible(!leftOut.isEmpty());
    ui->totalsLabel->setText(
        tr("Total: TNU %1, TCP %2, CGPA %3, class %4")
            .arg(QString::number(totals.tnu), QString::number(totals.tcp), cgpa, shownClass));
}

void DegreeWindow::showNeeds()
{
    const int units = ui->remainingUnitsSpin->value();
    const BookTotals &totals = m_figures.totals;
    QStringList lines;
    for (const ClassNeed &need : classNeeds(m_rules, totals.tcp, totals.tnu, units)) {
        const QString from =
            tr("%1 from %2:").arg(need.degreeClass.name, decimalText(need.degreeClass.lowerBound));
        if (need.state == ClassNeed::Secured)
            lines.append(tr("%1 secured").arg(from));
        else if (need.state == ClassNeed::OutOfReach)
            lines.append(tr("%1 out of reach").arg(from));
        else
            lines.append(
                tr("%1 %2 points, an average of %3 a unit")
                    .arg(from, QString::number(need.points), averageText(need.points, units)));
    }
    ui->needsLabel->setText(lines.join(QLatin1Char('\n')));
}

void DegreeWindow::followPalette()
{
    m_charts->follow(palette());
    for (QChartView *view : { ui->gpaChartView, ui->unitsChartView })
        view->setBackgroundBrush(palette().base());
}

QString DegreeWindow::selectedBook() const
{
    const QModelIndexList rows = ui->semesterView->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : m_semesters->fileAt(rows.first().row());
}

void DegreeWindow::selectBook(const QString &file)
{
    QItemSelectionModel *selection = ui->semesterView->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &DegreeWindow::showCourses,
        Qt::UniqueConnection);
    int row = m_semesters->rowOf(file);
    if (row < 0)
        row = 0;
    if (row < m_semesters->rowCount()) {
        ui->semesterView->selectRow(row);
        selection->setCurrentIndex(m_semesters->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    showCourses();
}

void DegreeWindow::showCourses()
{
    const QString file = selectedBook();
    strPairMap_t book;
    for (const BookRead &read : m_scan.books) {
        if (read.file == file)
            book = read.book;
    }
    m_courses->setBook(book);
    ui->coursesHeading->setText(file.isEmpty() ? tr("&Courses of the semester")
                                               : tr("&Courses of %1").arg(semesterLabel(file)));
    ui->actionOpenInTallyra->setEnabled(!file.isEmpty());
}

void DegreeWindow::rememberFolder(const QString &folder)
{
    QStringList recent = m_settings.value(recentKey).toStringList();
    recent.removeAll(folder);
    recent.prepend(folder);
    // Opening the folder opened last changes nothing, and writes nothing.
    if (keepList(m_settings, recentKey, recent.mid(0, recentFolders)))
        showRecentFolders();
}

void DegreeWindow::showRecentFolders()
{
    const QStringList recent = m_settings.value(recentKey).toStringList();
    ui->recentList->clear();
    ui->recentList->addItems(recent);
    ui->recentHeading->setVisible(!recent.isEmpty());
    ui->recentList->setVisible(!recent.isEmpty());
}

void DegreeWindow::readRules()
{
    m_rules.retakes =
        retakeRuleNamed(m_settings.value(retakeKey).toString()).value_or(RetakeRule::All);
    m_rules.classes =
        classRuleNamed(m_settings.value(classRuleKey).toString()).value_or(ClassRule::Exact);
    QString error;
    Bands bands;
    if (parseBands(m_settings.value(bandsKey).toString(), bands, error))
        m_rules.bands = bands;
    LetterGrades letters;
    if (parseLetterGrades(m_settings.value(letterGradesKey).toString(), letters, error))
        m_courses->setLetterGrades(letters);
    ui->retakeCombo->setCurrentIndex(int(m_rules.retakes));
    ui->classRuleCombo->setCurrentIndex(int(m_rules.classes));
    ui->remainingUnitsSpin->setValue(m_settings.value(remainingKey, 0).toInt());
}

void DegreeWindow::rulesChanged()
{
    m_rules.retakes = RetakeRule(std::max(0, ui->retakeCombo->currentIndex()));
    m_rules.classes = ClassRule(std::max(0, ui->classRuleCombo->currentIndex()));
    m_settings.setValue(retakeKey, ruleName(m_rules.retakes));
    m_settings.setValue(classRuleKey, ruleName(m_rules.classes));
    m_settings.setValue(bandsKey, bandsText(m_rules.bands));
    // Until the books are first read there is nothing to show them on, and
    // the paths, on a hung mount perhaps, are not to be looked at here.
    if (!isReading() || !m_scan.books.isEmpty() || !m_scan.failedFolder.isEmpty())
        showDegree();
}

void DegreeWindow::editBounds()
{
    const RuleDialog::Texts texts { tr("Class Bounds"), tr("Class bounds"),
        tr("The classes of degree, each with the CGPA it starts from"),
        tr("Each class with the CGPA it starts from, and at most one class without a bound for "
           "the CGPAs below every bound, such as First Class=4.5,Second Class Upper=3.5,Fail."),
        tr("&Classes:"), tr("Classes"),
        tr("NAME=BOUND pairs separated by commas, as tallyra-book --bands takes them"),
        tr("Why the classes cannot be taken") };
    if (const auto bands =
            askRule(texts, m_rules.bands, defaultBands(), parseBands, bandsText, this)) {
        m_rules.bands = *bands;
        rulesChanged();
    }
}

void DegreeWindow::editLetterGrades()
{
    const RuleDialog::Texts texts { tr("Letter Grades"), tr("Letter grades"),
        tr("The letter shown for each grade point in the courses and the transcript"),
        tr("Each letter with the grade point it stands for, a whole number from 0 to 5, such as "
           "A=5,B=4,C=3,D=2,E=1,F=0. A grade point without a letter shows none; where several "
           "letters stand for one, the first is shown."),
        tr("&Letters:"), tr("Letters"),
        tr("LETTER=GRADE pairs separated by commas, as tallyra-book --grades takes them"),
        tr("Why the letters cannot be taken") };
    if (const auto letters = askRule(texts, m_courses->letterGrades(), defaultLetterGrades(),
            parseLetterGrades, letterGradesText, this)) {
        m_settings.setValue(letterGradesKey, letterGradesText(*letters));
        m_courses->setLetterGrades(*letters);
    }
}

void DegreeWindow::openInTallyra()
{
    const QString book = selectedBook();
    if (book.isEmpty())
        return;
    const QString program = tallyraProgram();
    if (program.isEmpty() || !QProcess::startDetached(program, { book })) {
        QMessageBox::warning(this, tr("Cannot Open Tallyra"),
            tr("The Tallyra window could not be started: it is neither beside this program nor "
               "on the PATH."));
    }
}

bool DegreeWindow::askStudent()
{
    StudentDialog dialog(
        m_settings.value(studentKey).toString(), m_settings.value(programmeKey).toString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_settings.setValue(studentKey, dialog.student());
    m_settings.setValue(programmeKey, dialog.programme());
    return true;
}

QString DegreeWindow::exportPath(
    const QString &caption, const QString &filter, const QString &suffix)
{
    const QString start =
        QDir(foldersOf(m_paths).value(0)).filePath(tr("degree") + QLatin1Char('.') + suffix);
    QString path = QFileDialog::getSaveFileName(this, caption, start, filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

void DegreeWindow::writeExport(const QString &path, const QByteArray &bytes)
{
    QStringList books;
    for (const BookRead &read : m_scan.books)
        books.append(read.file);
    QString error;
    if (const std::optional<QString> book = inputThatIsOutput(books, path))
        error = tr("it is the course book %1, which this window never writes").arg(*book);
    else if (replaceFile(path, bytes, error))
        return;
    QMessageBox::warning(this, tr("Export Failed"),
        tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), error));
}

void DegreeWindow::exportTranscript()
{
    if (!m_settings.contains(studentKey) && !askStudent())
        return;
    const QList<Semester> semesters = m_scan.semesters();
    for (const Semester &semester : semesters) {
        if (const QString reason = namesUtf8CannotHold(semester.book); !reason.isEmpty()) {
            QMessageBox::warning(this, tr("Export Failed"),
                tr("%1: %2").arg(QDir::toNativeSeparators(semester.file), reason));
            return;
        }
    }
    const QString path =
        exportPath(tr("Export Transcript"), tr("PDF files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const TranscriptHeading heading { m_settings.value(studentKey).toString(),
        m_settings.value(programmeKey).toString(), QDate::currentDate() };
    writeExport(path, transcriptPdf(semesters, m_rules, m_courses->letterGrades(), heading));
}

void DegreeWindow::exportFigures(const QString &caption, const QString &filter,
    const QString &suffix, const std::function<QByteArray(const DegreeFigures &)> &bytes)
{
    const QString path = exportPath(caption, filter, suffix);
    if (!path.isEmpty())
        writeExport(path, bytes(m_figures));
}

void DegreeWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DegreeWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openPaths(paths);
}

void DegreeWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_charts)
        followPalette();
}
