// IMA ADPCM, the web build's compact music: what is written decodes to the sound it was made from, in
// the engine and in an outside decoder alike.

#include "engine/audio/ima_adpcm.hpp"
#include "engine/audio/wav_file.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::PcmBuffer;
using engine::WavFile;

// A second and a bit of a tune-like test sound: a chord with a vibrato that swells and fades, and, in a
// second channel, a decaying noise burst every quarter second (sharp starts, the hard case).
PcmBuffer TestSound(int channels, int frames = 50000) {
    PcmBuffer pcm;
    pcm.sampleRate = 44100;
    pcm.channels = channels;
    unsigned noise = 12345;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        const double swell = 0.5 - 0.45 * std::cos(2 * M_PI * t);
        const double chord = std::sin(2 * M_PI * 440 * t + 3 * std::sin(2 * M_PI * 5 * t)) +
                             0.5 * std::sin(2 * M_PI * 660 * t) + 0.3 * std::sin(2 * M_PI * 1320 * t);
        pcm.samples.push_back(static_cast<std::int16_t>(12000 * swell * chord));
        if (channels == 2) {
            noise = noise * 1103515245u + 12345u;
            const double burst = std::exp(-std::fmod(t, 0.25) * 30);
            pcm.samples.push_back(
                static_cast<std::int16_t>(burst * (static_cast<int>(noise >> 16) - 32768) * 0.5));
        }
    }
    return pcm;
}

// Signal to error, in decibels, of channel `c`.
double SignalToError(const PcmBuffer& original, const PcmBuffer& decoded, int c) {
    double signal = 0, error = 0;
    for (std::size_t i = static_cast<std::size_t>(c); i < original.samples.size();
         i += static_cast<std::size_t>(original.channels)) {
        const double s = original.samples[i];
        const double d = decoded.samples[i];
        signal += s * s;
        error += (s - d) * (s - d);
    }
    return 10 * std::log10(signal / std::max(error, 1.0));
}

PcmBuffer WriteAndRead(const PcmBuffer& pcm, const std::string& name) {
    const auto file = test::ScratchDir() / name;
    EXPECT_TRUE(WavFile::WriteImaAdpcm(file, pcm));
    std::string error;
    auto read = WavFile::Read(file, error);
    EXPECT_TRUE(read) << error;
    return read.value_or(PcmBuffer{});
}

TEST(ImaAdpcmTest, WhatIsWrittenDecodesCloseToTheSoundInEveryChannel) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const PcmBuffer pcm = TestSound(channels);
        const PcmBuffer read = WriteAndRead(pcm, "adpcm.wav");
        // A quarter of the bytes, give or take the headers and the last block's padding.
        EXPECT_LT(std::filesystem::file_size(test::ScratchDir() / "adpcm.wav"),
                  pcm.samples.size() * 2 / 4 + 4096);
        EXPECT_EQ(read.sampleRate, 44100);
        ASSERT_EQ(read.channels, channels);
        // Exactly the frames written: the padding of the last block is not sound.
        ASSERT_EQ(read.frames(), pcm.frames());
        EXPECT_GT(SignalToError(pcm, read, 0), 30.0);
        // Noise is the format's worst case: four bits of it are about what they can be.
        if (channels == 2) {
            EXPECT_GT(SignalToError(pcm, read, 1), 12.0);
        }
        // Each block's first sample is kept whole.
        const int perBlock =
            engine::ImaAdpcm::FramesInBlock(engine::ImaAdpcm::kBlockBytesPerChannel * channels, channels);
        EXPECT_EQ(perBlock, 2041);
        for (std::size_t f = 0; f < static_cast<std::size_t>(pcm.frames());
             f += static_cast<std::size_t>(perBlock)) {
            EXPECT_EQ(read.samples[f * static_cast<std::size_t>(channels)],
                      pcm.samples[f * static_cast<std::size_t>(channels)]);
        }
    }
}

// sox is the outside check that the files are IMA ADPCM as every other reader reads it: its samples are
// the engine's, one for one (it also plays the padding of the last block, which the engine leaves out).
TEST(ImaAdpcmTest, SoxDecodesTheFilesAsTheEngineDoes) {
    if (std::system("sox --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "sox is not installed (scripts/test installs it)";
    }
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const PcmBuffer pcm = TestSound(channels, 10000);
        const auto file = test::ScratchDir() / "outside.wav";
        const auto raw = test::ScratchDir() / "outside.raw";
        ASSERT_TRUE(WavFile::WriteImaAdpcm(file, pcm));
        const std::string command =
            "sox '" + file.string() + "' -t s16 -e signed-integer -L '" + raw.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(raw, std::ios::binary);
        std::vector<std::int16_t> sox(pcm.samples.size());
        in.read(reinterpret_cast<char*>(sox.data()), static_cast<std::streamsize>(sox.size() * 2));
        ASSERT_TRUE(in) << "sox gave fewer samples than were written";
        std::string error;
        const auto engine = WavFile::Read(file, error);
        ASSERT_TRUE(engine) << error;
        EXPECT_EQ(engine->samples, sox);
    }
}

} // namespace
