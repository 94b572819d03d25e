/*
 * Parses the command line and hands it to runApp; bad options print usage to stderr and return 2,
 * help returns 0.
 */
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = mecha::parseOptions(args, error);
    if (!options) {
        std::cerr << "mecha: " << error << "\n" << mecha::usage();
        return 2;
    }
    if (options->help) {
        std::cout << mecha::usage();
        return 0;
    }
    return mecha::runApp(*options);
}
