// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_STUDENTDIALOG_H
#define TALLYRA_STUDENTDIALOG_H

#include <QDialog>

namespace Ui {
class StudentDialog;
}

// The student's name and programme that head the transcript.
class StudentDialog : public QDialog
{
    Q_OBJECT

public:
    StudentDialog(const QString &student, const QString &programme, QWidget *parent = nullptr);
    ~StudentDialog() override;

    QString student() const;
    QString programme() const;

private:
    Ui::StudentDialog *ui;
};

#endif // TALLYRA_STUDENTDIALOG_H
