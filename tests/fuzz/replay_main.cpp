// Runs a fuzz target without libFuzzer, for the tests: every file of the corpus folders it is given, then
// a fixed number of inputs made from them by small changes (a bit flipped, bytes set to edge values,
// inserted, erased, copied, a file cut short or spliced with another), from a fixed seed so that a run is
// the same every time. The same target built with libFuzzer (tests/fuzz/run.sh) searches far longer.
//
//     <target> [-runs=N] [-seed=S] FOLDER_OR_FILE...
//
// Other "-flag=value" arguments are libFuzzer's and are passed over. The exit code is 0 when every input
// ran; a target that finds a fault stops the program (a trap, or a sanitizer's report).

#include "fuzz_target.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxChangedSize = 1 << 20;

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The seed files: the files given and those in the folders given, in name order.
std::vector<Bytes> Seeds(const std::vector<std::string>& places) {
    std::vector<std::filesystem::path> files;
    for (const std::string& place : places) {
        if (std::filesystem::is_directory(place)) {
            for (const auto& entry : std::filesystem::directory_iterator(place)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.emplace_back(place);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& file : files) {
        seeds.push_back(ReadAll(file));
    }
    return seeds;
}

class Changer {
public:
    explicit Changer(unsigned seed) : random_(seed) {}

    // A copy of one seed with one to four changes.
    Bytes Changed(const std::vector<Bytes>& seeds) {
        Bytes b = seeds[Below(seeds.size())];
        const std::size_t changes = 1 + Below(4);
        for (std::size_t i = 0; i < changes; ++i) {
            ChangeOnce(b, seeds);
        }
        if (b.size() > kMaxChangedSize) {
            b.resize(kMaxChangedSize);
        }
        return b;
    }

private:
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    std::uint8_t AnyByte() { return static_cast<std::uint8_t>(Below(256)); }

    void ChangeOnce(Bytes& b, const std::vector<Bytes>& seeds) {
        static constexpr std::uint8_t kEdges[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '\n',
                                                  '<',  '>',  '"',  '0',  '9',  '-'};
        switch (Below(b.empty() ? 1 : 8)) {
        case 0: { // insert a few bytes
            const std::size_t at = Below(b.size() + 1);
            const std::size_t n = 1 + Below(8);
            for (std::size_t i = 0; i < n; ++i) {
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), AnyByte());
            }
            break;
        }
        case 1: // flip a bit
            b[Below(b.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
            break;
        case 2: // an edge value
            b[Below(b.size())] = kEdges[Below(std::size(kEdges))];
            break;
        case 3: { // erase a run
            const std::size_t at = Below(b.size());
            const std::size_t n = 1 + Below(std::min<std::size_t>(b.size() - at, 64));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 4: { // copy a run elsewhere
            const std::size_t from = Below(b.size());
            const std::size_t n = 1 + Below(std::min<std::size_t>(b.size() - from, 64));
            const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(from),
                            b.begin() + static_cast<std::ptrdiff_t>(from + n));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(Below(b.size() + 1)), run.begin(), run.end());
            break;
        }
        case 5: { // a 32-bit edge number, either byte order
            static constexpr std::uint32_t kNumbers[] = {0,          1,     0x7fffffff, 0x80000000,
                                                         0xffffffff, 65535, 16777222};
            const std::uint32_t v = kNumbers[Below(std::size(kNumbers))];
            const std::size_t at = Below(b.size());
            const bool big = Below(2) == 0;
            for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i) {
                b[at + i] = static_cast<std::uint8_t>(v >> (big ? 24 - 8 * i : 8 * i));
            }
            break;
        }
        case 6: // cut short
            b.resize(Below(b.size()));
            break;
        default: { // splice with another seed
            const Bytes& other = seeds[Below(seeds.size())];
            const std::size_t keep = Below(b.size() + 1);
            const std::size_t from = Below(other.size() + 1);
            b.resize(keep);
            b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
        }
    }

    std::mt19937 random_;
};

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    long runs = 0;
    unsigned seed = 1;
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::strtol(arg.c_str() + 6, nullptr, 10);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 6, nullptr, 10));
        } else if (arg.rfind("-", 0) != 0) {
            places.push_back(arg);
        }
    }
    const std::vector<Bytes> seeds = Seeds(places);
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seed files in the corpus given\n", argv[0]);
        return 2;
    }
    for (const Bytes& s : seeds) {
        LLVMFuzzerTestOneInput(s.data(), s.size());
    }
    Changer changer(seed);
    for (long i = 0; i < runs; ++i) {
        const Bytes b = changer.Changed(seeds);
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    std::printf("%zu seeds and %ld changed inputs ran\n", seeds.size(), runs);
    return 0;
}
