// WAV files, read both ways the game reads them: whole into memory (short clips) and by their header
// with the samples streamed from the file (music). Both readers must agree on every file, and streaming
// it gives the same samples as reading it whole.

#include "fuzz_target.hpp"

#include "engine/audio/wav_file.hpp"
#include "engine/audio/wav_stream.hpp"

#include <array>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::Folder() / "sound.wav";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    std::string wholeError;
    const auto pcm = engine::WavFile::Parse(std::as_bytes(std::span(data, size)), file.string(), wholeError);
    std::string headerError;
    const auto layout = engine::WavFile::ReadLayout(file, headerError);
    fuzz::Require(pcm.has_value() == layout.has_value());
    if (!pcm) {
        fuzz::RequireErrorLine(wholeError, file.string() + ": ");
        fuzz::Require(wholeError == headerError);
        return 0;
    }
    fuzz::Require(pcm->sampleRate == layout->sampleRate && pcm->channels == layout->channels &&
                  pcm->frames() == layout->frames);

    engine::WavStream stream;
    fuzz::Require(stream.Open(file, *layout));
    std::array<std::int16_t, 512> block{};
    std::size_t at = 0;
    for (int frames = 0; (frames = stream.Read(block)) > 0;) {
        const std::size_t samples =
            static_cast<std::size_t>(frames) * static_cast<std::size_t>(layout->channels);
        fuzz::Require(at + samples <= pcm->samples.size() &&
                      std::memcmp(block.data(), pcm->samples.data() + at, samples * 2) == 0);
        at += samples;
    }
    fuzz::Require(at == pcm->samples.size());
    return 0;
}
