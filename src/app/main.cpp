#include "gp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    gp window;
    window.show();
    return app.exec();
}
