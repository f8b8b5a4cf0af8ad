// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_GP_H
#define TALLYRA_GP_H

#include "coursebook.h"
#include "filestamp.h"
#include "totalstext.h"

#include <QString>
#include <QWidget>

class Announcer;

namespace Ui {
class gp;
}

// A fixed underlying type, so any int handed to setMode is a valid value.
enum Mode : int { editMode = 0, navMode = 1, addMode = 2 };

// The main window: the course book, its table and totals, and every command.
class gp : public QWidget
{
    Q_OBJECT

public:
    explicit gp(QWidget *parent = nullptr);
    ~gp() override;

    // Load of the named file, without the dialog.
    void loadFile(const QString &fileName);

public slots:
    void on_courseGrade_valueChanged();
    void on_courseUnit_valueChanged();
    void updateLcd();
    void update_tnu_tcp(int &cuIn, int &cgIn);
    void display_tnu_tcp_gpa();
    void clear_all();
    void set_all_toZero();
    void setMode(Mode newMode);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_saveBtn_clicked();
    void on_pbExport_clicked();
    void on_pbSaveEdit_clicked();
    void on_pbEdit_clicked();
    void on_pbClear_clicked();
    void on_pbNext_clicked();
    void on_pbPrev_clicked();
    void on_pbRemove_clicked();
    void on_pbLoad_clicked();
    void on_pbSaveAs_clicked();
    void on_pbQuit_clicked();
    void on_pbAdd_clicked();
    void commitEntry();

private:
    void takeLimitsFromCourseRules();
    bool saveFile(const QString &fileName, const Tallyra::FileStamp *expected = nullptr);
    bool askReplaceChangedFile();
    bool mayReplaceExistingFile(const QString &fileName);
    void emptyBook();
    strPairMap_t bookShown() const;
    void keepUnsavedBook();
    // The title names a saved file by its path, a loaded one by its name.
    enum class TitleForm { Path, ProgramAndName };
    void takeCurrentFile(
        const QString &fileName, const Tallyra::FileStamp &stamp, TitleForm titleForm);
    bool mayReplaceCurrentFile(Tallyra::FileStamp &expected);
    void showLoadedBook();
    void exportToText();
    void exportToPdf();
    QString askReportFileName(
        const QString &caption, const QString &filter, const QString &extension);
    void writeTextReport(const QString &fileName);
    void printPdfReport(const QString &fileName);
    void updateTable(int &rowNo, const QString &cname, int &cunit, int &cgrade);
    void setRow(int row, const QString &name, int unit, int grade);
    Tallyra::TotalsText tcp_tnu_gpaText() const;
    void showInformation(const QString &title, const QString &text);
    void takeSpinBoxTexts();
    bool acceptsCourse(
        const QString &name, QPair<int, int> values, const QString &ownName = QString());
    void addCourse(const QString &name, int unit, int grade);
    void showCourse(strPairMap_t::const_iterator entry, bool scroll = true);
    void scrollToRow(int row);
    void showCurrentCourse();
    void browse(bool forward, bool scroll = true);
    strPairMap_t::const_iterator entryAt(const QString &name, int occurrence) const;
    int occurrenceOf(strPairMap_t::const_iterator entry) const;
    bool fieldShowsCourse() const;
    strPairMap_t::const_iterator entryInField() const;
    int rowOf(const QString &name, int occurrence) const;
    void colourRow(int row, const QColor &colour);
    void removeCourse();
    void takeOutForEditing();
    void fitIntoScreen();
    void announceWithTotals(const QString &done);
    QString spokenCourseOnShow() const;

    Ui::gp *ui;
    int cu;
    int cg;
    int tnu;
    int tcp;
    int no_of_courses;
    double gpa;
    QString cn;
    // The name of the course on show; onShow says which entry of it.
    QString cnPrevious;
    // The book's file as this window last read or wrote it, set with the
    // title by takeCurrentFile.
    QString currFile;
    Tallyra::FileStamp currFileStamp;
    Mode currentMode;
    strPairMap_t gpMap;
    // The red row of the course out for editing; edited holds the course.
    int rowEdited;

    // Follows every command that puts a course on show: which entry named
    // cnPrevious it is, counted from 0 (only a loaded file repeats a name),
    // and the name field's text as the program put it there (a long name
    // shows cut to the field's length). While the field still reads so, it
    // names that course, however its text got there.
    struct CourseOnShow
    {
        int occurrence = 0;
        QString fieldText;
    };
    CourseOnShow onShow;

    // Follows Edit until Save Edit: the course out for editing, by its whole
    // name, its own unit and grade, and the spin boxes' values as they showed
    // them.
    struct EditUnderWay
    {
        QString name;
        QPair<int, int> values;
        QPair<int, int> valuesShown;
    };
    EditUnderWay edited;

    // The courses as last loaded, saved or kept in the unsaved-books folder:
    // a book that differs is kept there before it is discarded.
    strPairMap_t coursesOnDisk;

    // Says each command's result to a screen reader, wherever the focus is.
    Announcer *announcer;

    friend class WindowDriver;
};

#endif // TALLYRA_GP_H
