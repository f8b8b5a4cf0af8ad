// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Child of tst_screenreader, run under a time limit: a text interface that
// loops for ever fails the test instead of stopping the run. Shows the
// window with five courses and a name in its field, and a file dialog with
// a file name (argv[1] and argv[2]), then prints, one a line and tab-separated:
//   field FIELD INTERFACE TEXT CURSOR       every line edit, by the name of
//                                           the field or of its spin box
//   answer FIELD BOUNDARY SIDE OFFSET START END TEXT
//   run FIELD OFFSET START END              the run of text attributes
// for every offset from before the text to past its end, every boundary and
// every side a screen reader asks for.
#include "lineeditaccessible.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextStream>

namespace {

QString fieldName(const QLineEdit *field)
{
    if (auto *box = qobject_cast<const QSpinBox *>(field->parentWidget()))
        return box->objectName();
    return field->objectName();
}

void printAnswers(QTextStream &out, QLineEdit *field)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    QAccessibleTextInterface *text = accessible->textInterface();
    const bool ours = dynamic_cast<LineEditAccessible *>(accessible) != nullptr;
    out << "field\t" << fieldName(field) << '\t' << (ours ? "program" : "toolkit") << '\t'
        << field->text() << '\t' << field->cursorPosition() << '\n';
    out.flush();
    using Ask = QString (QAccessibleTextInterface::*)(
        int, QAccessible::TextBoundaryType, int *, int *) const;
    const std::pair<const char *, Ask> sides[] = {
        { "before", &QAccessibleTextInterface::textBeforeOffset },
        { "at", &QAccessibleTextInterface::textAtOffset },
        { "after", &QAccessibleTextInterface::textAfterOffset },
    };
    // The toolkit does not name its boundary types.
    const std::pair<const char *, QAccessible::TextBoundaryType> boundaries[] = {
        { "CharBoundary", QAccessible::CharBoundary },
        { "WordBoundary", QAccessible::WordBoundary },
        { "SentenceBoundary", QAccessible::SentenceBoundary },
        { "ParagraphBoundary", QAccessible::ParagraphBoundary },
        { "LineBoundary", QAccessible::LineBoundary },
        { "NoBoundary", QAccessible::NoBoundary },
    };
    for (int offset = -3; offset <= text->characterCount() + 1; ++offset) {
        int start = -9;
        int end = -9;
        text->attributes(offset, &start, &end);
        out << "run\t" << fieldName(field) << '\t' << offset << '\t' << start << '\t' << end
            << '\n';
    }
    for (const auto &[boundaryName, boundary] : boundaries) {
        for (const auto &[side, ask] : sides) {
            for (int offset = -3; offset <= text->characterCount() + 1; ++offset) {
                int start = -9;
                int end = -9;
                const QString piece = (text->*ask)(offset, boundary, &start, &end);
                out << "answer\t" << fieldName(field) << '\t' << boundaryName << '\t' << side
                    << '\t' << offset << '\t' << start << '\t' << end << '\t' << piece << '\n';
                // Flushed, so a hang shows after the last answer given.
                out.flush();
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    WindowDriver driver;
    // TNU 19, TCP 81, GPA 4.26.
    for (const Course &course : { Course { "Art", 5, 5 }, Course { "Bio", 5, 5 },
             Course { "Chem", 5, 4 }, Course { "Drama", 3, 3 }, Course { "Ethics", 1, 2 } })
        driver.addCourse(course);
    driver.putName(QString::fromLocal8Bit(argv[1]), NameInput::SetText);
    driver.nameField->setCursorPosition(3);
    driver.setSpinBox(driver.unitBox, 4);
    driver.setSpinBox(driver.gradeBox, 5);

    QFileDialog dialog(driver.window());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
        ->setText(QString::fromLocal8Bit(argv[2]));

    QTextStream out(stdout);
    for (const QWidget *window :
        { static_cast<QWidget *>(driver.window()), static_cast<QWidget *>(&dialog) }) {
        for (QLineEdit *field : window->findChildren<QLineEdit *>())
            printAnswers(out, field);
    }
    return 0;
}
