#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

ModalAnswerer::ModalAnswerer(const char *dialogClass, Answer answer)
    : m_dialogClass(dialogClass)
    , m_answer(std::move(answer))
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
    m_timer.stop();
    m_answered = true;
    m_answer(modal);
}

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton press)
    : ModalAnswerer("QMessageBox", [this, press](QWidget *modal) {
        auto *box = static_cast<QMessageBox *>(modal);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        for (QAbstractButton *button : box->buttons())
            buttonTexts << button->text();
        if (QAbstractButton *button = box->button(press))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->reject();
    })
{ }

FileDialogAnswerer::FileDialogAnswerer(const QString &path)
    : ModalAnswerer("QFileDialog", [this, path](QWidget *modal) {
        auto *dialog = static_cast<QFileDialog *>(modal);
        auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        caption = dialog->windowTitle();
        nameFilters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        suggestedName = nameField ? nameField->text() : QString();
        if (path.isEmpty() || !nameField) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        nameField->setText(path);
        QTest::keyClick(nameField, Qt::Key_Return);
    })
{ }
