// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the degree window's start-up: a bare window with a QTableView
// of the folder's semesters and a QChartView of their GPA and CGPA, the books
// read and their figures worked out by the libraries alone. Linked with
// firstframe.cpp, it ends at its first frame.
#include "degreefloor.h"

#include <QApplication>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QStandardItemModel>
#include <QTableView>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const Tallyra::DegreeFigures figures =
        figuresReadByTheLibraries(application.arguments().value(1));
    QStandardItemModel model(0, 8);
    auto *gpa = new QLineSeries;
    auto *cgpa = new QLineSeries;
    for (const Tallyra::SemesterFigures &semester : figures.semesters) {
        QList<QStandardItem *> row;
        for (const auto value : { semester.courses, semester.own.tnu, semester.own.tcp,
                 semester.cumulative.tnu, semester.cumulative.tcp })
            row << new QStandardItem(QString::number(value));
        row << new QStandardItem(QString::number(semester.own.gpa, 'f', 2))
            << new QStandardItem(QString::number(semester.cumulative.gpa, 'f', 2))
            << new QStandardItem(semester.file);
        model.appendRow(row);
        gpa->append(model.rowCount(), semester.own.gpa);
        cgpa->append(model.rowCount(), semester.cumulative.gpa);
    }
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *table = new QTableView;
    table->setModel(&model);
    auto *chart = new QChart;
    chart->addSeries(gpa);
    chart->addSeries(cgpa);
    chart->createDefaultAxes();
    layout->addWidget(table);
    layout->addWidget(new QChartView(chart));
    window.resize(1180, 760);
    window.show();
    return application.exec();
}
