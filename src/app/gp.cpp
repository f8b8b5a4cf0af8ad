// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gp.h"
#include "ui_gp.h"

#include "accessibleinterfaces.h"
#include "announcer.h"
#include "bookfile.h"
#include "booktotals.h"
#include "courserules.h"
#include "exportoption.h"
#include "filename.h"
#include "filereplace.h"
#include "lcdnumberaccessible.h"
#include "pdfreport.h"
#include "reports.h"
#include "surrogates.h"
#include "unsavedbooks.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QValidator>
#include <QWindow>

namespace {

const QString bookFileFilter = QStringLiteral("Tallyra(*.tly);;All Files(*)");
// Remove's and Edit's answer when the field names no course.
const QString noSuchCourse = QStringLiteral("Course Name doesn't exist");

void setAllEnabled(const QList<QWidget *> &widgets, bool enabled)
{
    for (QWidget *widget : widgets)
        widget->setEnabled(enabled);
}

// The field's length limit cuts a name between the two halves of a
// character; half a character is no text a report can write. A control
// character, which paste or the accessibility interface can bring, is taken
// out as the course rules refuse it.
class WholeCharacters : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &text, int &cursor) const override
    {
        for (qsizetype i = 0; i < text.size();) {
            if (Tallyra::isLoneSurrogate(text, i) || Tallyra::isNameControl(text.at(i))) {
                text.remove(i, 1);
                if (cursor > i)
                    --cursor;
            } else {
                ++i;
            }
        }
        return Acceptable;
    }
};

// Hidden, Save Edit is out of reach; left enabled, a screen reader would
// still offer to press it.
void showSaveEdit(QPushButton *button, bool shown)
{
    button->setVisible(shown);
    button->setEnabled(shown);
}

const char programText[] = "tallyraProgramText";

// A read-only field still takes text through the accessibility interface;
// the totals shown stay the program's.
void keepProgramText(QLineEdit *field)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
        const QString own = field->property(programText).toString();
        if (field->text() != own)
            field->setText(own);
    });
}

void showProgramText(QLineEdit *field, const QString &text)
{
    field->setProperty(programText, text);
    field->setText(text);
}

// Keys and paste cannot put text into a spin box that it could never take;
// the accessibility interface sets the text unchecked.
void keepValidText(QSpinBox *box)
{
    auto *editor = box->findChild<QLineEdit *>();
    QObject::connect(editor, &QLineEdit::textChanged, box, [box, editor] {
        QString text = editor->text();
        int cursor = editor->cursorPosition();
        if (editor->validator()->validate(text, cursor) == QValidator::Invalid)
            box->interpretText();
    });
}

} // namespace

gp::gp(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::gp)
    , cu(0)
    , cg(0)
    , tnu(0)
    , tcp(0)
    , no_of_courses(0)
    , gpa(0)
    , currentMode(addMode)
    , rowEdited(-1)
{
    Tallyra::installAccessibleInterfaces();
    ui->setupUi(this);
    announcer = new Announcer(this);
    takeLimitsFromCourseRules();
    ui->cnLineEdit->setValidator(new WholeCharacters(ui->cnLineEdit));
    connect(ui->courseUnit, &QSpinBox::valueChanged, this, &gp::on_courseUnit_valueChanged);
    connect(ui->courseGrade, &QSpinBox::valueChanged, this, &gp::on_courseGrade_valueChanged);
    connect(ui->pbQuit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cnLineEdit, &QLineEdit::returnPressed, this, &gp::commitEntry);
    for (QLineEdit *total : { ui->tnulineEdit, ui->tcplineEdit, ui->gpaLineEdit })
        keepProgramText(total);
    for (QSpinBox *box : { ui->courseUnit, ui->courseGrade })
        keepValidText(box);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &gp::keepUnsavedBook);
    setMode(addMode);
}

gp::~gp()
{
    delete ui;
}

// The rules the command-line companion checks books against.
void gp::takeLimitsFromCourseRules()
{
    ui->cnLineEdit->setMaxLength(Tallyra::longestName);
    for (QSpinBox *box : { ui->courseUnit, ui->courseGrade })
        box->setRange(Tallyra::lowestValue, Tallyra::topGrade);
}

void gp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (isWindow())
        fitIntoScreen();
}

// Quit and closing discard the book unasked, as they always have; it is kept first.
void gp::closeEvent(QCloseEvent *event)
{
    keepUnsavedBook();
    QWidget::closeEvent(event);
}

// The form's size is taller than a small or scaled screen, which would hide
// the totals and Quit below its edge.
void gp::fitIntoScreen()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(size().boundedTo(screen()->availableGeometry().size().shrunkBy(frame)));
}

void gp::on_courseGrade_valueChanged()
{
    cg = ui->courseGrade->value();
}

void gp::on_courseUnit_valueChanged()
{
    cu = ui->courseUnit->value();
}

void gp::updateLcd()
{
    LcdNumberAccessible::display(ui->lnCounter, no_of_courses);
}

void gp::update_tnu_tcp(int &cuIn, int &cgIn)
{
    Tallyra::addToTotals(tnu, tcp, cuIn, cgIn);
    display_tnu_tcp_gpa();
}

void gp::display_tnu_tcp_gpa()
{
    gpa = Tallyra::gpaOf(tcp, tnu);
    const Tallyra::TotalsText text = tcp_tnu_gpaText();
    showProgramText(ui->tnulineEdit, text.tnu);
    showProgramText(ui->tcplineEdit, text.tcp);
    showProgramText(ui->gpaLineEdit, text.gpa);
    updateLcd();
}

// The one text form of the totals, for the total fields and both reports.
Tallyra::TotalsText gp::tcp_tnu_gpaText() const
{
    return Tallyra::totalsText(tcp, tnu, gpa);
}

void gp::updateTable(int &rowNo, const QString &cname, int &cunit, int &cgrade)
{
    ui->table->insertRow(rowNo);
    setRow(rowNo, cname, cunit, cgrade);
}

void gp::setRow(int row, const QString &name, int unit, int grade)
{
    auto *itemCol0 = new QTableWidgetItem(name);
    itemCol0->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->table->setItem(row, 0, itemCol0);

    auto *itemCol1 = new QTableWidgetItem(QString::number(unit));
    itemCol1->setTextAlignment(Qt::AlignCenter);
    ui->table->setItem(row, 1, itemCol1);

    auto *itemCol2 = new QTableWidgetItem(QString::number(grade));
    itemCol2->setTextAlignment(Qt::AlignCenter);
    ui->table->setItem(row, 2, itemCol2);
}

void gp::set_all_toZero()
{
    cu = cg = tnu = tcp = no_of_courses = 0;
    gpa = 0;
    gpMap.clear();
    cn.clear();
}

void gp::clear_all()
{
    set_all_toZero();
    ui->cnLineEdit->clear();
    onShow.fieldText.clear();
    showProgramText(ui->gpaLineEdit, QString());
    showProgramText(ui->tcplineEdit, QString());
    showProgramText(ui->tnulineEdit, QString());
    ui->courseUnit->setValue(0);
    ui->courseGrade->setValue(0);
    updateLcd();
    // One bulk removal: taking rows off one by one is quadratic in QTableWidget.
    ui->table->setRowCount(0);
}

void gp::setMode(Mode newMode)
{
    currentMode = newMode;
    const bool hasCourses = !gpMap.isEmpty();
    const QList<QWidget *> entryCommands { ui->pbAdd, ui->pbPrev, ui->pbNext };
    const QList<QWidget *> bookCommands { ui->pbEdit, ui->pbRemove, ui->saveBtn, ui->pbSaveAs,
        ui->pbExport };
    const QList<QWidget *> keptByAddMode { ui->pbClear, ui->pbLoad };
    switch (currentMode) {
    case editMode:
        setAllEnabled(entryCommands, false);
        setAllEnabled(bookCommands, false);
        setAllEnabled(keptByAddMode, false);
        showSaveEdit(ui->pbSaveEdit, true);
        ui->table->setSortingEnabled(false);
        // Else the focus falls from the disabled button into the table, while
        // Enter in the name field is what saves the edit.
        ui->cnLineEdit->setFocus(Qt::OtherFocusReason);
        break;
    case navMode:
        setAllEnabled(entryCommands, true);
        setAllEnabled(bookCommands, true);
        setAllEnabled(keptByAddMode, true);
        showSaveEdit(ui->pbSaveEdit, false);
        break;
    case addMode:
        setAllEnabled(entryCommands, true);
        setAllEnabled(bookCommands, hasCourses);
        showSaveEdit(ui->pbSaveEdit, false);
        ui->table->setSortingEnabled(false);
        break;
    }
}

void gp::showInformation(const QString &title, const QString &text)
{
    QMessageBox::information(this, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

// Shows the box the Add command refuses a course with, and says whether it
// may be added. ownName, the name of the course out for editing, may come back
// even where a loaded file holds it twice.
bool gp::acceptsCourse(const QString &name, QPair<int, int> values, const QString &ownName)
{
    if (name.isEmpty()) {
        showInformation(QStringLiteral("Error !"), QStringLiteral("Course Name not entered"));
        return false;
    }
    if (name != ownName && gpMap.contains(name)) {
        showInformation(QStringLiteral(" Error "),
            QStringLiteral("This name has been used already, try again"));
        return false;
    }
    // Else the totals would wrap, and the saved book would not load again.
    if (!Tallyra::totalsStayInRange(gpMap, values)) {
        showInformation(QStringLiteral("Error !"),
            tr("The totals would grow beyond what can be counted; the course was not added."));
        return false;
    }
    return true;
}

// Text left unfinished in a spin box is taken as leaving the box takes it:
// through the accessibility interface a box is emptied and a button pressed
// without the focus ever being in the box or leaving it.
void gp::takeSpinBoxTexts()
{
    for (QSpinBox *box : { ui->courseUnit, ui->courseGrade })
        box->interpretText();
}

void gp::on_pbAdd_clicked()
{
    takeSpinBoxTexts();
    // A long name on show is cut in the field; it is still that course's name.
    const auto named = entryInField();
    const QString name = named != gpMap.cend() ? named.key() : ui->cnLineEdit->text();
    if (acceptsCourse(name, qMakePair(cu, cg))) {
        addCourse(name, cu, cg);
        announceWithTotals(tr("Added %1.").arg(Tallyra::spokenCourse(name, cu, cg)));
    }
}

void gp::addCourse(const QString &name, int unit, int grade)
{
    cn = name;
    cnPrevious = cn;
    // Last of its name, as its row is the last row.
    gpMap.insert(gpMap.upperBound(cn), cn, qMakePair(unit, grade));
    onShow.occurrence = int(gpMap.count(cn)) - 1;
    ++no_of_courses;
    update_tnu_tcp(unit, grade);
    int rowNo = ui->table->rowCount();
    updateTable(rowNo, name, unit, grade);
    // The view lays out a new row later; scrolling to it needs it laid out now.
    ui->table->doItemsLayout();
    ui->table->scrollToItem(ui->table->item(rowNo, 0));
    ui->cnLineEdit->setFocus(Qt::OtherFocusReason);
    ui->cnLineEdit->cursorBackward(true, int(name.length()));
    onShow.fieldText = ui->cnLineEdit->text();
    setMode(navMode);
}

// Enter in the name field: while a course is out for editing it goes back
// through Save Edit, so no red row is left without a course behind it.
void gp::commitEntry()
{
    if (currentMode == editMode)
        on_pbSaveEdit_clicked();
    else
        on_pbAdd_clicked();
}

void gp::showCourse(strPairMap_t::const_iterator entry, bool scroll)
{
    ui->cnLineEdit->setText(entry.key());
    ui->courseUnit->setValue(entry.value().first);
    ui->courseGrade->setValue(entry.value().second);
    onShow.fieldText = ui->cnLineEdit->text();
    if (scroll)
        scrollToRow(rowOf(entry.key(), occurrenceOf(entry)));
}

// By its row: finding a row from its item reads through the whole table once
// rows above it have gone.
void gp::scrollToRow(int row)
{
    if (row >= 0)
        ui->table->scrollTo(ui->table->model()->index(row, 0));
}

void gp::showCurrentCourse()
{
    const auto current = entryAt(cnPrevious, onShow.occurrence);
    if (current != gpMap.cend())
        showCourse(current);
}

strPairMap_t::const_iterator gp::entryAt(const QString &name, int occurrence) const
{
    auto entry = gpMap.lowerBound(name);
    for (int seen = 0; entry != gpMap.cend() && entry.key() == name; ++entry, ++seen) {
        if (seen == occurrence)
            return entry;
    }
    return gpMap.cend();
}

int gp::occurrenceOf(strPairMap_t::const_iterator entry) const
{
    int occurrence = 0;
    for (auto earlier = gpMap.lowerBound(entry.key()); earlier != entry; ++earlier)
        ++occurrence;
    return occurrence;
}

// Compared when a command runs, as no signal comes from every way that text
// can reach the field (keys, paste, undo, an assistive technology).
bool gp::fieldShowsCourse() const
{
    return ui->cnLineEdit->text() == onShow.fieldText;
}

// The entry the commands act on: the one on show while the field reads as
// the program put it there, else the first entry named as the field reads.
strPairMap_t::const_iterator gp::entryInField() const
{
    if (fieldShowsCourse()) {
        const auto shown = entryAt(cnPrevious, onShow.occurrence);
        if (shown != gpMap.cend())
            return shown;
    }
    return gpMap.constFind(ui->cnLineEdit->text());
}

// The row of an entry, found by the table itself: the rows of a repeated name
// stand in book order. A scan of the name column takes about a tenth of a
// millisecond at the 2,000 courses of a large book.
int gp::rowOf(const QString &name, int occurrence) const
{
    for (int row = 0, seen = 0; row < ui->table->rowCount(); ++row) {
        if (ui->table->item(row, 0)->text() == name && seen++ == occurrence)
            return row;
    }
    return -1;
}

// A screen reader does not tell the colours apart, so the cell says what its
// colour means.
static void markName(QTableWidgetItem *item, const QColor &colour)
{
    item->setForeground(colour);
    QVariant meaning;
    if (colour == Qt::red)
        meaning = gp::tr("Being edited");
    else if (colour == Qt::blue)
        meaning = gp::tr("On show");
    item->setData(Qt::AccessibleDescriptionRole, meaning);
}

void gp::colourRow(int row, const QColor &colour)
{
    if (row >= 0)
        markName(ui->table->item(row, 0), colour);
}

void gp::browse(bool forward, bool scroll)
{
    auto target = entryInField();
    if (target == gpMap.cend()) {
        showCurrentCourse();
        return;
    }
    if (forward) {
        if (++target == gpMap.cend())
            target = gpMap.cbegin();
    } else {
        if (target == gpMap.cbegin())
            target = gpMap.cend();
        --target;
    }
    const QString targetName = target.key();
    const int targetOccurrence = occurrenceOf(target);
    const int targetRow = rowOf(targetName, targetOccurrence);
    showCourse(target, false);
    if (scroll)
        scrollToRow(targetRow);
    colourRow(targetRow, Qt::blue);
    // After the blue mark, so a course that steps onto itself ends black.
    if (!cnPrevious.isEmpty())
        colourRow(rowOf(cnPrevious, onShow.occurrence), Qt::black);
    cnPrevious = targetName;
    onShow.occurrence = targetOccurrence;
}

void gp::on_pbNext_clicked()
{
    browse(true);
    announcer->announce(spokenCourseOnShow());
}

void gp::on_pbPrev_clicked()
{
    browse(false);
    announcer->announce(spokenCourseOnShow());
}

// The course the field names while it reads as the program put it there;
// an empty book has none.
QString gp::spokenCourseOnShow() const
{
    const auto shown = entryAt(cnPrevious, onShow.occurrence);
    if (shown == gpMap.cend())
        return Tallyra::spokenTotals(no_of_courses, tcp_tnu_gpaText());
    return Tallyra::spokenCourse(shown.key(), shown.value().first, shown.value().second);
}

// What a command did, then the book it left, as the fields now show it.
void gp::announceWithTotals(const QString &done)
{
    announcer->announce(
        done + QLatin1Char(' ') + Tallyra::spokenTotals(no_of_courses, tcp_tnu_gpaText()));
}

void gp::on_pbRemove_clicked()
{
    if (currentMode == editMode)
        takeOutForEditing();
    else
        removeCourse();
}

void gp::removeCourse()
{
    const auto course = entryInField();
    if (course == gpMap.cend()) {
        showInformation(QStringLiteral("Error !"), noSuchCourse);
        showCurrentCourse();
        return;
    }
    if (gpMap.size() == 1) {
        const QString removed = course.key();
        emptyBook();
        announceWithTotals(tr("Removed %1.").arg(removed));
        return;
    }
    const QString cnPresent = course.key();
    const int occurrence = occurrenceOf(course);
    int cuPresent = -course.value().first;
    int cgPresent = course.value().second;
    // Moves on from this very entry: the field still names it. The view
    // scrolls once the row is gone, as the next row then moves into its place.
    browse(true, false);
    if (const int row = rowOf(cnPresent, occurrence); row >= 0)
        ui->table->removeRow(row);
    gpMap.erase(entryAt(cnPresent, occurrence));
    if (cnPrevious == cnPresent && onShow.occurrence > occurrence)
        --onShow.occurrence;
    scrollToRow(rowOf(cnPrevious, onShow.occurrence));
    --no_of_courses;
    update_tnu_tcp(cuPresent, cgPresent);
    setMode(navMode);
    announceWithTotals(tr("Removed %1. Showing %2.").arg(cnPresent, spokenCourseOnShow()));
}

void gp::takeOutForEditing()
{
    const auto course = entryInField();
    if (course == gpMap.cend()) {
        showInformation(QStringLiteral("Editing Error !"), noSuchCourse);
        setMode(addMode);
        return;
    }
    edited.name = course.key();
    edited.values = course.value();
    const int row = rowOf(edited.name, occurrenceOf(course));
    int cuPresent = -course.value().first;
    int cgPresent = course.value().second;
    // Its own values, so Save Edit without changes puts back the same course.
    showCourse(course, false);
    scrollToRow(row);
    edited.valuesShown = qMakePair(ui->courseUnit->value(), ui->courseGrade->value());
    if (row >= 0) {
        markName(ui->table->item(row, 0), Qt::red);
        rowEdited = row;
    }
    gpMap.erase(course);
    --no_of_courses;
    update_tnu_tcp(cuPresent, cgPresent);
    announceWithTotals(
        tr("Editing %1.")
            .arg(Tallyra::spokenCourse(edited.name, edited.values.first, edited.values.second)));
}

void gp::on_pbEdit_clicked()
{
    setMode(editMode);
    on_pbRemove_clicked();
}

void gp::on_pbSaveEdit_clicked()
{
    takeSpinBoxTexts();
    // The field shows a long name cut; unless the user changed it, the course
    // keeps its whole name.
    const QString name = fieldShowsCourse() ? edited.name : ui->cnLineEdit->text();
    // A spin box cannot show a loaded value outside its range; untouched, it
    // stands for the course's own value.
    const QPair<int, int> values(cu == edited.valuesShown.first ? edited.values.first : cu,
        cg == edited.valuesShown.second ? edited.values.second : cg);
    // Refuse before the red row goes, so a wrong name never costs the course.
    if (!acceptsCourse(name, values, edited.name))
        return;
    ui->table->removeRow(rowEdited);
    addCourse(name, values.first, values.second);
    setMode(addMode);
    announceWithTotals(
        tr("Saved the edit of %1.").arg(Tallyra::spokenCourse(name, values.first, values.second)));
}

void gp::on_pbClear_clicked()
{
    keepUnsavedBook();
    emptyBook();
}

void gp::emptyBook()
{
    clear_all();
    setMode(addMode);
    announcer->announce(tr("Cleared the book. No courses."));
}

// The book with the course out for editing, which Quit would discard too.
strPairMap_t gp::bookShown() const
{
    strPairMap_t book = gpMap;
    if (currentMode == editMode)
        book.insert(book.upperBound(edited.name), edited.name, edited.values);
    return book;
}

// Silent, and never in the way: the window discards as it always has, and a
// book that cannot be kept is not worth a box at that moment.
void gp::keepUnsavedBook()
{
    const strPairMap_t book = bookShown();
    if (book.isEmpty() || book == coursesOnDisk)
        return;
    QString name = currFile.isEmpty() ? QStringLiteral("untitled") : QFileInfo(currFile).fileName();
    if (!name.endsWith(QLatin1String(".tly"), Qt::CaseInsensitive))
        name += QLatin1String(".tly");
    QByteArray kept;
    QString error;
    if (Tallyra::keepInUnsavedBooks(
            Tallyra::encodedFileName(name), Tallyra::encodeBook(book), kept, error))
        coursesOnDisk = book;
}

// Empty: the constructor connects Quit to close().
void gp::on_pbQuit_clicked() { }

void gp::on_saveBtn_clicked()
{
    Tallyra::FileStamp expected = currFileStamp;
    if (currFile.isEmpty())
        on_pbSaveAs_clicked();
    else if (mayReplaceCurrentFile(expected))
        saveFile(currFile, &expected);
}

// Another program or window may have written the file since; its changes are
// not lost unasked. A file whose times alone changed still holds the book.
// expected becomes the file the user agreed to replace.
bool gp::mayReplaceCurrentFile(Tallyra::FileStamp &expected)
{
    if (Tallyra::unchangedSince(currFile, currFileStamp))
        return true;
    expected = Tallyra::fileStampOf(currFile);
    return askReplaceChangedFile();
}

bool gp::askReplaceChangedFile()
{
    return QMessageBox::question(this, tr("File Changed"),
               tr("%1 has changed on disk since this window loaded or saved it.\n"
                  "Do you want to replace it with the book shown here?")
                   .arg(Tallyra::shownFileName(QFileInfo(currFile).fileName())),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void gp::on_pbSaveAs_clicked()
{
    const QString fileSaveName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save GP"), QDir::homePath(), bookFileFilter);
    if (fileSaveName.isEmpty())
        return;
    // The dialog asks before it replaces a file it could name; one it names
    // with U+FFFD it took for new.
    const QString fileName = Tallyra::existingFileName(fileSaveName);
    if (fileName == fileSaveName || mayReplaceExistingFile(fileName))
        saveFile(fileName);
}

// expected: the file as this window last saw it, asked about again if it
// changes while the save runs. Yes replaces the file as it was when asked,
// so a change while the question is up is asked about too.
bool gp::saveFile(const QString &fileName, const Tallyra::FileStamp *expected)
{
    QString error;
    Tallyra::FileStamp written;
    Tallyra::ReplaceOptions options;
    options.expected = expected;
    if (!Tallyra::replaceFile(fileName, Tallyra::encodeBook(gpMap), error, &written, options)) {
        if (expected && error == Tallyra::fileChangedReason()) {
            const Tallyra::FileStamp asked = Tallyra::fileStampOf(fileName);
            return askReplaceChangedFile() && saveFile(fileName, &asked);
        }
        showInformation(QStringLiteral("Error in Saving"), error);
        return false;
    }
    takeCurrentFile(fileName, written, TitleForm::Path);
    coursesOnDisk = gpMap;
    return true;
}

void gp::takeCurrentFile(
    const QString &fileName, const Tallyra::FileStamp &stamp, TitleForm titleForm)
{
    currFile = fileName;
    currFileStamp = stamp;
    setWindowTitle(titleForm == TitleForm::Path ? Tallyra::shownFileName(fileName)
                                                : QStringLiteral("Tallyra               ")
                + Tallyra::shownFileName(QFileInfo(fileName).fileName()));
}

void gp::on_pbLoad_clicked()
{
    QFileDialog dialog(this, QStringLiteral("Load tly file"),
        QDir::homePath() + QStringLiteral("/lang.tly"), bookFileFilter);
    // The dialog would refuse a name that is not UTF-8 as missing, as Qt
    // cannot name that file; Load finds it, or says why it cannot.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        loadFile(Tallyra::existingFileName(dialog.selectedFiles().constFirst()));
}

void gp::loadFile(const QString &fileName)
{
    // The whole file is read and checked before anything is cleared, so a
    // damaged file costs no book.
    strPairMap_t loaded;
    QString error;
    Tallyra::ReadFailure failure;
    Tallyra::FileStamp read;
    if (!Tallyra::readBookFile(fileName, loaded, error, &failure, &read)) {
        showInformation(QStringLiteral("Error in loading"),
            failure == Tallyra::ReadFailure::CannotOpen
                ? error
                : tr("%1: %2").arg(Tallyra::shownFileName(QFileInfo(fileName).fileName()), error));
        return;
    }
    keepUnsavedBook();
    takeCurrentFile(fileName, read, TitleForm::ProgramAndName);
    clear_all();
    gpMap = loaded;
    coursesOnDisk = loaded;
    if (gpMap.isEmpty())
        showInformation(
            tr("Nothing in file"), tr("The file you are attempting to open contains nothing."));
    else
        showLoadedBook();
    // The commands must match the new book, not the one the last mode change saw.
    setMode(currentMode);
}

void gp::showLoadedBook()
{
    // All rows at once, and the view told of their items once, not per item:
    // inserting rows one by one makes Load of a large book slow.
    ui->table->setRowCount(int(gpMap.size()));
    QAbstractItemModel *rows = ui->table->model();
    {
        const QSignalBlocker oneChangeForAll(rows);
        int rowNo = 0;
        for (auto it = gpMap.cbegin(); it != gpMap.cend(); ++it) {
            ++no_of_courses;
            setRow(rowNo, it.key(), it.value().first, it.value().second);
            ++rowNo;
        }
    }
    emit rows->dataChanged(rows->index(0, 0), rows->index(rows->rowCount() - 1, 2));
    cnPrevious = gpMap.firstKey();
    onShow.occurrence = 0;
    showCourse(gpMap.cbegin());
    const Tallyra::BookTotals totals = Tallyra::bookTotals(gpMap);
    tnu = totals.tnu;
    tcp = totals.tcp;
    display_tnu_tcp_gpa();
}

void gp::on_pbExport_clicked()
{
    ExportOption dialog(this);
    dialog.exec();
    switch (dialog.optionPicked) {
    case ExportOption::PdfReport:
        exportToPdf();
        break;
    case ExportOption::TextReport:
        exportToText();
        break;
    case ExportOption::NoReport:
        break;
    }
}

// The report's file name, or nothing when the user cancels. The extension may
// be appended after the dialog, so replacing a file is asked here, of the file
// that will be replaced.
QString gp::askReportFileName(
    const QString &caption, const QString &filter, const QString &extension)
{
    const QString chosen = QFileDialog::getSaveFileName(
        this, caption, QString(), filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return QString();
    const QString fileName = Tallyra::reportFileName(chosen, extension);
    return mayReplaceExistingFile(fileName) ? fileName : QString();
}

// Asked only where there is a file to replace.
bool gp::mayReplaceExistingFile(const QString &fileName)
{
    return !Tallyra::fileStampOf(fileName).known
        || QMessageBox::question(this, tr("Replace File"),
               tr("%1 already exists.\nDo you want to replace it?")
                   .arg(Tallyra::shownFileName(QFileInfo(fileName).fileName())),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void gp::exportToText()
{
    const QString fileName = askReportFileName(
        tr("Export as Text file.."), tr("TXT files (*.txt)"), QStringLiteral(".txt"));
    if (!fileName.isEmpty())
        writeTextReport(fileName);
}

void gp::writeTextReport(const QString &fileName)
{
    QString error;
    if (!Tallyra::replaceFile(fileName, Tallyra::textReportBytes(gpMap, tcp_tnu_gpaText()), error))
        showInformation(tr("Error in Exporting"), error);
}

void gp::exportToPdf()
{
    const QString fileName =
        askReportFileName(tr("Export as Pdf.."), tr("PDF files (*.pdf)"), QStringLiteral(".pdf"));
    if (!fileName.isEmpty())
        printPdfReport(fileName);
}

void gp::printPdfReport(const QString &fileName)
{
    const QString title =
        currFile.isEmpty() ? tr("Tallyra report") : QFileInfo(currFile).fileName();
    QString error;
    if (!Tallyra::replaceFile(fileName, Tallyra::pdfReport(gpMap, tcp_tnu_gpaText(), title), error))
        showInformation(tr("Error in Exporting"), error);
}
