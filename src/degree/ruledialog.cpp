// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ruledialog.h"
#include "ui_ruledialog.h"

#include <QPushButton>

// The take function is kept for the dialog's life and called at each OK, so whatever it refers to
// must outlive the dialog; askRule declares the rule it fills before the dialog for that.
RuleDialog::RuleDialog(
    const Texts &texts, const QString &text, const QString &defaultText, Take take, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::RuleDialog)
    , m_take(std::move(take))
{
    ui->setupUi(this);
    showTexts(texts);
    ui->ruleEdit->setText(text);
    ui->errorLabel->hide();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &RuleDialog::accept);
    // The default text is captured by copy, as the parameter is gone once the constructor returns.
    // Only the edit changes here: the rule is taken at OK.
    connect(ui->buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
        [this, defaultText] { ui->ruleEdit->setText(defaultText); });
}

RuleDialog::~RuleDialog()
{
    delete ui;
}

void RuleDialog::showTexts(const Texts &texts)
{
    setWindowTitle(texts.title);
    setAccessibleName(texts.name);
    setAccessibleDescription(texts.description);
    ui->explanation->setText(texts.explanation);
    ui->ruleLabel->setText(texts.label);
    ui->ruleEdit->setAccessibleName(texts.editName);
    ui->ruleEdit->setAccessibleDescription(texts.editDescription);
    ui->errorLabel->setAccessibleDescription(texts.reasonDescription);
}

void RuleDialog::accept()
{
    QString error;
    // A refusal returns before the base accept(), which would end exec() with the Accepted result
    // that askRule tests for.
    if (!m_take(ui->ruleEdit->text(), error)) {
        ui->errorLabel->setText(error);
        ui->errorLabel->show();
        ui->ruleEdit->setFocus();
        return;
    }
    QDialog::accept();
}
