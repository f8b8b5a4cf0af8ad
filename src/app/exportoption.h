// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_EXPORTOPTION_H
#define TALLYRA_EXPORTOPTION_H

#include <QDialog>

namespace Ui {
class ExportOption;
}

// Asks which report to write.
class ExportOption : public QDialog
{
    Q_OBJECT

public:
    // Each report by its radio button's id in the form's button group.
    enum Report { NoReport = -1, PdfReport = 1, TextReport = 2 };
    Q_ENUM(Report)

    explicit ExportOption(QWidget *parent = nullptr);
    ~ExportOption() override;

    // NoReport until a report is clicked, and again once the dialog is rejected.
    Report optionPicked;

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
