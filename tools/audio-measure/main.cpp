// audio-measure FILE.wav: the loudness, true peak, clipped samples and clicks
// of a capture (mecha --audio-capture FILE.wav), as figure lines; with
// --phone, the loudness again through a 300 Hz high-pass; with --clicks, where
// each click is.
#include <cstdio>
#include <iostream>
#include <string>

#include "AudioMeasure.h"

using namespace mecha::audiomeasure;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: audio-measure FILE.wav [--phone | --clicks]\n";
        return 2;
    }
    Sound s;
    std::string error;
    if (!readWav(argv[1], s, error)) {
        std::cerr << "audio-measure: " << error << "\n";
        return 1;
    }
    std::cout << "audio-measure: " << argv[1] << ", " << s.seconds() << " s\n" << formatFigures(measure(s));
    const std::string flag = argc > 2 ? argv[2] : "";
    if (flag == "--clicks") {
        std::vector<double> at;
        clicks(s, &at);
        for (double t : at) std::printf("click at %.3f s\n", t);
    }
    if (flag == "--phone") {
        char b[128];
        std::snprintf(b, sizeof b, "figure: audio_lufs_through_300hz_highpass = %.1f LUFS\n", measure(highpass(s, 300)).lufs);
        std::cout << b;
    }
    return 0;
}
