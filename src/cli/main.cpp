#include "cli.h"
#include "safefile.h"

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    const std::unique_ptr<QCoreApplication> app = Cli::application(argc, argv);
    return Cli::run(QCoreApplication::arguments());
}
