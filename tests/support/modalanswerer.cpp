// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modalanswerer.h"

#include "exportoption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

// Answers modal dialogs that a test's own call opens and then waits in. The timer started by the
// base constructor fires inside the dialog's event loop, where poll() finds a dialog of the wanted
// class and passes it to the function the derived class gave. That function notes what the dialog
// shows before it ends it, since the waiting call then goes on. So an answerer must exist before
// the command that opens the dialog runs.
ModalAnswerer::ModalAnswerer(const char *dialogClass, Answer answer, int dialogs)
    : m_dialogClass(dialogClass)
    , m_answer(std::move(answer))
    , m_dialogs(dialogs)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !modal->inherits(m_dialogClass))
        return;
    // Counted, and at the last dialog the timer stopped, before the answer runs: the answer may
    // process events itself, and another tick could then hand over the same dialog again.
    if (++m_answered == m_dialogs)
        m_timer.stop();
    m_answer(modal);
}

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton press)
    : MessageBoxAnswerer(QList<QMessageBox::StandardButton> { press })
{ }

MessageBoxAnswerer::MessageBoxAnswerer(const QList<QMessageBox::StandardButton> &presses)
    : ModalAnswerer(
        "QMessageBox",
        [this, presses](QWidget *modal) {
            auto *box = static_cast<QMessageBox *>(modal);
            if (titles.isEmpty()) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = box->standardButtons();
                defaultButton = box->standardButton(box->defaultButton());
                parent = box->parentWidget();
                parentVisible = parent && parent->isVisible();
            }
            titles << box->windowTitle();
            texts << box->text();
            if (whileShown)
                whileShown(int(titles.size() - 1));
            // The place in presses follows titles, not the base's count: a caller that clears
            // titles between steps starts again at the first press, and title, text and the rest
            // are taken anew. A box without the wanted button is rejected, so that its event loop
            // still ends.
            if (QAbstractButton *button = box->button(presses.at(titles.size() - 1)))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                box->reject();
        },
        int(presses.size()))
{ }

FileDialogAnswerer::FileDialogAnswerer(const QString &path)
    : ModalAnswerer("QFileDialog", [this, path](QWidget *modal) {
        auto *dialog = static_cast<QFileDialog *>(modal);
        auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        caption = dialog->windowTitle();
        nameFilters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        suggestedName = nameField ? nameField->text() : QString();
        // Without the name field of Qt's own dialog there is nothing to type into, so Escape ends
        // the dialog as for an empty path.
        if (path.isEmpty() || !nameField) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        nameField->setText(path);
        QTest::keyClick(nameField, Qt::Key_Return);
    })
{ }

ExportChoiceAnswerer::ExportChoiceAnswerer(const QStringList &radioButtons, Ending ending)
    : ModalAnswerer("ExportOption", [this, radioButtons, ending](QWidget *modal) {
        auto *dialog = static_cast<ExportOption *>(modal);
        const QList<QRadioButton *> radios = dialog->findChildren<QRadioButton *>();
        openedUnchecked = std::none_of(
            radios.cbegin(), radios.cend(), [](QRadioButton *radio) { return radio->isChecked(); });
        for (const QString &name : radioButtons)
            QTest::mouseClick(dialog->findChild<QRadioButton *>(name), Qt::LeftButton);
        optionPicked = dialog->optionPicked;
        auto *buttonBox = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        switch (ending) {
        case Ok:
            QTest::mouseClick(buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
            break;
        case Cancel:
            QTest::mouseClick(buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            break;
        case Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case CloseButton:
            // Goes through the window, as a title bar's button does, so the dialog gets a close
            // event and no key or button press.
            dialog->windowHandle()->close();
            break;
        }
    })
{ }
