// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exportoption.h"
#include "ui_exportoption.h"

ExportOption::ExportOption(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ExportOption)
{
    ui->setupUi(this);
    ui->buttonGroup->setId(ui->radioButton1, PdfReport);
    ui->buttonGroup->setId(ui->radioButton2, TextReport);
    // What the dialog shows, however a button got checked: a click, a key or
    // an assistive technology's toggle.
    connect(ui->buttonGroup, &QButtonGroup::idToggled, this, &ExportOption::buttonSelected);
    // Escape and the close button reject without passing the button box.
    connect(this, &QDialog::rejected, this, &ExportOption::on_buttonBox_rejected);
    optionPicked = NoReport;
}

ExportOption::~ExportOption()
{
    delete ui;
}

void ExportOption::on_buttonBox_rejected()
{
    optionPicked = NoReport;
}

// Empty: the form connects OK to accept(), and the choice is taken as it is clicked.
void ExportOption::on_buttonBox_accepted() { }

void ExportOption::buttonSelected()
{
    optionPicked = Report(ui->buttonGroup->checkedId());
}

void ExportOption::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
