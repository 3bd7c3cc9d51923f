// sound_maker [--ima-adpcm-music] OUTDIR [NAME...]
//
// Synthesizes every sound effect and music loop of the game into OUTDIR as 16-bit mono 44.1 kHz
// WAV files. With --ima-adpcm-music the music loops are IMA ADPCM, a quarter of the size: the web
// build's, whose page must download them (the short effects, whose sharp starts 4-bit samples would
// blur most, stay 16-bit). With names (file names without ".wav") only those are written, which is
// handy when tuning one sound. Runs at build time, so it is quiet unless something goes wrong.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "effects.hpp"
#include "songs.hpp"
#include "wav_file.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: sound_maker [--ima-adpcm-music] OUTDIR [NAME...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
#if defined(__SSE__)
    // Flush denormals to zero: decaying filter and reverb states otherwise crawl through
    // denormal numbers, which the CPU handles many times slower, for no audible difference.
    _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
    int first = 1;
    const bool adpcm = argc > 1 && std::string(argv[1]) == "--ima-adpcm-music";
    if (adpcm)
        ++first;
    if (argc <= first)
        return usage();
    const std::filesystem::path outDir = argv[first];
    std::set<std::string> wanted(argv + first + 1, argv + argc);
    const bool all = wanted.empty();
    const sound::WavForm musicForm = adpcm ? sound::WavForm::ImaAdpcm : sound::WavForm::Pcm16;

    try {
        std::filesystem::create_directories(outDir);
        for (const sound::Effect& e : sound::effects())
            if (all || wanted.erase(std::string(e.name)))
                sound::writeWav(outDir / (std::string(e.name) + ".wav"), e.make());
        // A song's patterns are read only when it is rendered: a badly written one fails the runs
        // that render that song (every full build does), not a run asked for effects only.
        for (const sound::Song& song : sound::songs())
            if (all || wanted.erase(song.name))
                sound::writeWav(outDir / (song.name + ".wav"), sound::renderSong(song), musicForm);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_maker: %s\n", e.what());
        return 2;
    }
    for (const std::string& name : wanted) {
        std::fprintf(stderr, "sound_maker: no sound named \"%s\"\n", name.c_str());
        return 2;
    }
    return 0;
}
