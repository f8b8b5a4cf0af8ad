#include "cli.h"

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = Cli::application(argc, argv);
    return Cli::run(QCoreApplication::arguments());
}
