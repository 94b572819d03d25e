#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = mecha::parseOptions(args, error);
    if (!options) {
        std::cerr << "mecha: " << error << "\n"
                  << "usage: mecha [--headless] [--scene NAME] [--prefs PATH] [--seconds S]\n"
                  << "             [--script FILE [--render]] [--screenshot FILE --frames N]\n"
                  << "             [--publisher-sim [--sim-answer METHOD=TEXT ...]]\n"
                  << "             [--clock 2024-10-01T09:30:00+08:00] [--tz +08:00] [--ip-host URL]\n";
        return 2;
    }
    return mecha::runApp(*options);
}
