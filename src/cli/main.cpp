#include "cli.h"
#include "safefile.h"

int main(int argc, char **argv)
{
    Tallyra::ignoreFileSizeSignal();
    return Cli::run(argc, argv);
}
