// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studentdialog.h"
#include "ui_studentdialog.h"

// Fills two edit fields with the values given and hands back what they hold when asked, trimmed at
// both ends, so a field of blanks reads as empty.
StudentDialog::StudentDialog(const QString &student, const QString &programme, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::StudentDialog)
{
    ui->setupUi(this);
    ui->studentEdit->setText(student);
    ui->programmeEdit->setText(programme);
}

StudentDialog::~StudentDialog()
{
    delete ui;
}

QString StudentDialog::student() const
{
    return ui->studentEdit->text().trimmed();
}

QString StudentDialog::programme() const
{
    return ui->programmeEdit->text().trimmed();
}
