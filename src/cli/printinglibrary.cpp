// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printing library that tallyra-book opens for a PDF: QtGui, its
// application, the PDF report and the transcript, kept out of the program
// itself.
#include "printing.h"

#include "pdfreport.h"
#include "transcript.h"

#include <QApplication>

namespace {

QtMessageHandler defaultHandler = nullptr;

// Qt's notes while the GUI starts (such as a missing XDG_RUNTIME_DIR) say
// nothing about the command; only what would stop it gets through.
void keepSevere(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        defaultHandler(type, context, message);
}

QCoreApplication *offscreenApplication(int &argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(keepSevere);
    auto *application = new QApplication(argc, argv);
    qInstallMessageHandler(defaultHandler);
    return application;
}

const Cli::Printing printing {
    offscreenApplication,
    [](const strPairMap_t &book, const Tallyra::TotalsText &totals, const QString &title) {
        return Tallyra::pdfReport(book, totals, title);
    },
    [](const QList<Tallyra::Semester> &semesters, const Tallyra::DegreeRules &rules,
        const Tallyra::LetterGrades &grades, const QString &student, const QString &programme,
        const QDate &date) {
        return Tallyra::transcriptPdf(semesters, rules, grades, { student, programme, date });
    },
};

} // namespace

extern "C" Q_DECL_EXPORT const Cli::Printing *tallyraBookPrinting()
{
    return &printing;
}
