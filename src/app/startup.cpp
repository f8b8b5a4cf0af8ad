// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include "gp.h"
#include "versiontext.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <map>

#include <cstdio>
#include <cstdlib>

namespace Tallyra {

namespace {

// In the form the toolkit's parser reports wrong use.
void printError(const QString &message)
{
    std::fprintf(
        stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
}

// Without guessing the format: the guess loads every image format plugin
// installed, which costs more than the icon itself.
QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The icon at each size rendered into the resource, each rendering read only
// when it is first drawn.
class RenderedIconEngine : public QIconEngine
{
public:
    explicit RenderedIconEngine(QList<int> sides)
        : m_sides(std::move(sides))
    {
        std::sort(m_sides.begin(), m_sides.end());
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return rendering(size).pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        rendering(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return rendering(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : m_sides)
            sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine *clone() const override { return new RenderedIconEngine(*this); }

private:
    // The smallest rendering at least as large as asked for, or the largest.
    // The icons and their copies share the renderings read.
    QIcon rendering(const QSize &size) const
    {
        const int wanted = qMax(size.width(), size.height());
        auto side = std::find_if(
            m_sides.cbegin(), m_sides.cend(), [wanted](int side) { return side >= wanted; });
        if (side == m_sides.cend())
            --side;
        static std::map<int, QImage> renderings;
        QImage &image = renderings[*side];
        if (image.isNull())
            image = readPng(QStringLiteral(":/icons/%1.png").arg(*side));
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(image));
        return icon;
    }

    QList<int> m_sides;
};

// The sides the resource holds the icon at: every installed size.
QList<int> renderedSides()
{
    QList<int> sides;
    QDirIterator files(QStringLiteral(":/icons"), QDir::Files);
    while (files.hasNext())
        sides << QFileInfo(files.next()).baseName().toInt();
    return sides;
}

// Title bars, panels and task switchers draw the window's icon at most this
// large; larger views take the installed icon the desktop entry names.
constexpr int largestWindowManagerSide = 64;

} // namespace

bool chooseOffscreenWithoutDisplay(int argc, char **argv)
{
    for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        if (!qEnvironmentVariableIsEmpty(variable))
            return false;
    for (int i = 1; i < argc; ++i)
        for (const char *option : { "-platform", "--platform", "-display", "--display" })
            if (qstrcmp(argv[i], option) == 0)
                return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

int refuseWindowWithoutDisplay()
{
    printError(QCoreApplication::translate("main", "No display to show the window on."));
    return EXIT_FAILURE;
}

void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Tallyra"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TALLYRA_ID));
    QApplication::setWindowIcon(QIcon(new RenderedIconEngine(renderedSides())));
}

QIcon windowManagerIcon()
{
    QList<int> sides = renderedSides();
    sides.removeIf([](int side) { return side > largestWindowManagerSide; });
    return QIcon(new RenderedIconEngine(sides));
}

std::optional<QString> bookFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Works out a student's grade point average."));
    parser.addHelpOption();
    // The toolkit's own version option prints one line, not the GNU form.
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QCoreApplication::translate("QCommandLineParser", "Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("book"),
        QCoreApplication::translate("main", "The course book (.tly file) to open."),
        QStringLiteral("[book]"));
    parser.process(arguments);
    if (parser.isSet(version)) {
        std::fputs(qPrintable(versionText(QStringLiteral("tallyra"))), stdout);
        std::exit(EXIT_SUCCESS);
    }
    const QStringList books = parser.positionalArguments();
    if (books.size() > 1) {
        printError(QCoreApplication::translate("main", "Give at most one course book."));
        std::exit(EXIT_FAILURE);
    }
    if (books.isEmpty())
        return std::nullopt;
    return QFileInfo(books.first()).absoluteFilePath();
}

void showWindow(gp &window, const std::optional<QString> &book)
{
    // The window system converts every size of the icon a window is created
    // with, and creates it with the program's icon before the window's own.
    const QIcon programIcon = QGuiApplication::windowIcon();
    const QIcon icon = windowManagerIcon();
    window.setWindowIcon(icon);
    QGuiApplication::setWindowIcon(icon);
    window.show();
    QGuiApplication::setWindowIcon(programIcon);
    if (book)
        window.loadFile(*book);
}

} // namespace Tallyra
