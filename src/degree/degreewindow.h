// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREEWINDOW_H
#define TALLYRA_DEGREEWINDOW_H

#include "degreerules.h"
#include "degreescan.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QSettings>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace Ui {
class DegreeWindow;
}

namespace Tallyra {
class CourseModel;
class DegreeCharts;
class SemesterModel;
} // namespace Tallyra

// A student's degree from a folder of semester books, or books named one by
// one: the semesters, the result, the charts and what the rest needs, read
// again whenever a book changes. It never writes a book.
class DegreeWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DegreeWindow(QWidget *parent = nullptr);
    ~DegreeWindow() override;

    // A folder, or books in the order they were taken.
    void openPaths(const QStringList &paths);
    // The folder shown last, or the start page the first time.
    void openLastFolder();
    // Opens the paths, or else the folder shown last, and shows the window
    // once they are read, or after a moment when reading takes longer: so
    // the first frame holds the figures.
    void showOpening(const QStringList &paths);

    bool isReading() const;

public slots:
    // Reads the books again now, as a change to them does once it is over.
    void readAgain();

signals:
    // The figures on show are those of the books as last read.
    void degreeShown();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void connectControls();
    void chooseFolder();
    void readBooks();
    void startReading();
    void sayStillReading(const QStringList &paths);
    void booksRead();
    void rememberReadFolder();
    void readAgainWhileUnreadable();
    void showDegree();
    void showSpans();
    void showMessage(const QString &message);
    void showResult(const Tallyra::DegreeFigures &figures);
    void showNeeds();
    void followPalette();
    void showCourses();
    void selectBook(const QString &file);
    QString selectedBook() const;
    void watchBooks();
    void rememberFolder(const QString &folder);
    void showRecentFolders();
    void readRules();
    void rulesChanged();
    void editBounds();
    void editLetterGrades();
    void openInTallyra();
    bool askStudent();
    void exportTranscript();
    void exportFigures(const QString &caption, const QString &filter, const QString &suffix,
        const std::function<QByteArray(const Tallyra::DegreeFigures &)> &bytes);
    void writeExport(const QString &path, const QByteArray &bytes);
    QString exportPath(const QString &caption, const QString &filter, const QString &suffix);

    Ui::DegreeWindow *ui;
    Tallyra::SemesterModel *m_semesters;
    Tallyra::CourseModel *m_courses;
    QFileSystemWatcher *m_watcher;
    QTimer *m_changed; // books change in bursts: read once they pause
    QTimer *m_settle;
    QTimer *m_unreadable; // a folder that cannot be read is read again now and then
    std::unique_ptr<Tallyra::DegreeCharts> m_charts;
    QFutureWatcher<Tallyra::DegreeScan> m_reading;
    // One for the window's life: each new one reads the file again.
    QSettings m_settings;
    QStringList m_paths;
    Tallyra::DegreeScan m_scan;
    Tallyra::DegreeScan m_lastRead; // the latest read, shown or not
    Tallyra::DegreeFigures m_figures; // of m_scan under m_rules
    Tallyra::DegreeRules m_rules;
    bool m_readAgain = false;
    bool m_degreeOnShow = false; // the figures of m_scan are on show
    QList<int> m_spannedRows;
    bool m_spansValid = false;
    int m_settleTries = 0;
};

#endif // TALLYRA_DEGREEWINDOW_H
