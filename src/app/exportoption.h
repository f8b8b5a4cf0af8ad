// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_EXPORTOPTION_H
#define TALLYRA_EXPORTOPTION_H

#include <QDialog>

namespace Ui {
class ExportOption;
}

// Asks which report to write. optionPicked: -1 none (or rejected), 1 PDF, 2 text.
class ExportOption : public QDialog
{
    Q_OBJECT

public:
    explicit ExportOption(QWidget *parent = nullptr);
    ~ExportOption() override;

    int optionPicked;

private slots:
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();
    void buttonSelected();

protected:
    void changeEvent(QEvent *e) override;

private:
    Ui::ExportOption *ui;
};

#endif // TALLYRA_EXPORTOPTION_H
