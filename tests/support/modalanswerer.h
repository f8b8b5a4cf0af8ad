// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_MODALANSWERER_H
#define TALLYRA_MODALANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Watches for the next modal dialogs of one class and hands each to an
// answer, so a test can run a command that opens them without hanging in
// their event loops. Answerers for different classes can wait side by side.
class ModalAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget *modal)>;

    ModalAnswerer(const char *dialogClass, Answer answer, int dialogs = 1);

    bool answered() const { return m_answered > 0; }
    int answeredCount() const { return m_answered; }

private:
    void poll();

    const char *m_dialogClass;
    Answer m_answer;
    QTimer m_timer;
    int m_dialogs;
    int m_answered = 0;
};

// Answers the next message boxes, pressing the given buttons in turn, and
// keeps what they said: title, text, icon, buttons and parent are the first box's.
class MessageBoxAnswerer : public ModalAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton press = QMessageBox::Ok);
    explicit MessageBoxAnswerer(const QList<QMessageBox::StandardButton> &presses);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget *parent = nullptr;
    bool parentVisible = false;
    QStringList titles;
    QStringList texts;
    // Run with each box's index, from 0, while it is up and before it is
    // answered: what another program does while the user reads the box.
    std::function<void(int box)> whileShown;
};

// Answers the next file dialog: types the path into its name field and
// presses Enter, or cancels when the path is empty. Keeps how it was opened.
class FileDialogAnswerer : public ModalAnswerer
{
public:
    explicit FileDialogAnswerer(const QString &path = QString());

    QString caption;
    QStringList nameFilters;
    QString directory;
    QString suggestedName;
};

// Answers the next export choice dialog: clicks the named radio buttons in
// turn, then ends it the way given. Keeps what it saw on the way.
class ExportChoiceAnswerer : public ModalAnswerer
{
public:
    enum Ending { Ok, Cancel, Escape, CloseButton };

    ExportChoiceAnswerer(const QStringList &radioButtons, Ending ending);

    bool openedUnchecked = false;
    int optionPicked = 0; // as the dialog held it just before the ending
};

#endif // TALLYRA_MODALANSWERER_H
