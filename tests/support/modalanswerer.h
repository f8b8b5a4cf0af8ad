#ifndef TALLYRA_MODALANSWERER_H
#define TALLYRA_MODALANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <functional>

// Watches for the next modal dialog and hands it to an answer, so a test can
// run a command that opens one without hanging in its event loop.
class ModalAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalAnswerer(Answer answer);

    bool answered() const { return m_answered; }

private:
    void poll();

    Answer m_answer;
    QTimer m_timer;
    bool m_answered = false;
};

// Answers the next message box by pressing one of its buttons, and keeps
// what the box said. Any other kind of dialog is recorded by class and closed.
class MessageBoxAnswerer : public ModalAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton press = QMessageBox::Ok);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString unexpectedDialog;

private:
    void answer(QWidget *modal, QMessageBox::StandardButton press);
};

#endif // TALLYRA_MODALANSWERER_H
