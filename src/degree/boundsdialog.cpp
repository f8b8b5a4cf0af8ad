// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boundsdialog.h"
#include "ui_boundsdialog.h"

#include <QPushButton>

// Edits the bands as text while m_bands keeps the last accepted value, so bands() still gives the
// ones passed in after a cancel or a refused text.
BoundsDialog::BoundsDialog(const Tallyra::Bands &bands, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::BoundsDialog)
    , m_bands(bands)
{
    ui->setupUi(this);
    ui->bandsEdit->setText(Tallyra::bandsText(bands));
    ui->errorLabel->hide();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &BoundsDialog::accept);
    // Replaces only the text; the defaults count once OK has parsed them.
    connect(ui->buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
        [this] { ui->bandsEdit->setText(Tallyra::bandsText(Tallyra::defaultBands())); });
}

BoundsDialog::~BoundsDialog()
{
    delete ui;
}

void BoundsDialog::accept()
{
    // Parsed into a local first, so a refused text cannot disturb m_bands.
    Tallyra::Bands parsed;
    QString error;
    if (!Tallyra::parseBands(ui->bandsEdit->text(), parsed, error)) {
        ui->errorLabel->setText(error);
        ui->errorLabel->show();
        ui->bandsEdit->setFocus();
        return;
    }
    m_bands = parsed;
    QDialog::accept();
}
