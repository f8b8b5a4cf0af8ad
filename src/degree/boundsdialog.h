// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOUNDSDIALOG_H
#define TALLYRA_BOUNDSDIALOG_H

#include "degreeclass.h"

#include <QDialog>

namespace Ui {
class BoundsDialog;
}

// The class bounds as tallyra-book's --bands takes them: OK keeps the dialog
// open, saying why, while the text is refused.
class BoundsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BoundsDialog(const Tallyra::Bands &bands, QWidget *parent = nullptr);
    ~BoundsDialog() override;

    Tallyra::Bands bands() const { return m_bands; }

public slots:
    void accept() override;

private:
    Ui::BoundsDialog *ui;
    Tallyra::Bands m_bands;
};

#endif // TALLYRA_BOUNDSDIALOG_H
