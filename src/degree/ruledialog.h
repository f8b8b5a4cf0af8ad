// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_RULEDIALOG_H
#define TALLYRA_RULEDIALOG_H

#include <QDialog>

#include <functional>
#include <optional>

namespace Ui {
class RuleDialog;
}

// A rule typed as the text tallyra-book's option takes: OK keeps the dialog
// open, saying why, while the text is refused.
class RuleDialog : public QDialog
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        QString name;
        QString description;
        QString explanation;
        QString label;
        QString editName;
        QString editDescription;
        QString reasonDescription;
    };
    // Takes the text, or gives the reason it is refused.
    using Take = std::function<bool(const QString &text, QString &error)>;

    RuleDialog(const Texts &texts, const QString &text, const QString &defaultText, Take take,
        QWidget *parent = nullptr);
    ~RuleDialog() override;

public slots:
    void accept() override;

private:
    void showTexts(const Texts &texts);

    Ui::RuleDialog *ui;
    Take m_take;
};

// The rule the user takes, or nothing when the dialog is cancelled.
template<typename Rule>
std::optional<Rule> askRule(const RuleDialog::Texts &texts, const Rule &current,
    const Rule &defaults, bool (*parse)(const QString &, Rule &, QString &),
    QString (*format)(const Rule &), QWidget *parent)
{
    Rule taken;
    RuleDialog dialog(
        texts, format(current), format(defaults),
        [&](const QString &text, QString &error) { return parse(text, taken, error); }, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return taken;
}

#endif // TALLYRA_RULEDIALOG_H
