#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

ModalAnswerer::ModalAnswerer(Answer answer)
    : m_answer(std::move(answer))
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    m_timer.stop();
    m_answered = true;
    m_answer(modal);
}

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton press)
    : ModalAnswerer([this, press](QWidget *modal) { answer(modal, press); })
{ }

void MessageBoxAnswerer::answer(QWidget *modal, QMessageBox::StandardButton press)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
        unexpectedDialog = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
        return;
    }
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    if (QAbstractButton *button = box->button(press))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        box->reject();
}
