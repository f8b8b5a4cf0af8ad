#ifndef TALLYRA_MODALANSWERER_H
#define TALLYRA_MODALANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Watches for the next modal dialog of one class and hands it to an answer,
// so a test can run a command that opens one without hanging in its event
// loop. Answerers for different classes can wait side by side.
class ModalAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget *modal)>;

    ModalAnswerer(const char *dialogClass, Answer answer);

    bool answered() const { return m_answered; }

private:
    void poll();

    const char *m_dialogClass;
    Answer m_answer;
    QTimer m_timer;
    bool m_answered = false;
};

// Answers the next message box by pressing one of its buttons, and keeps
// what the box said.
class MessageBoxAnswerer : public ModalAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton press = QMessageBox::Ok);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts;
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

#endif // TALLYRA_MODALANSWERER_H
