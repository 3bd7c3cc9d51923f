// Compares two screenshots pixel by pixel: how many pixels differ, by how much at most and on average, and
// whether that stays within a tolerance. For checking that a change to the drawing leaves the picture as it
// was: take the same screenshots with the old build and the new one and compare them pairwise.
//
//   shot_compare BEFORE.png AFTER.png [TOLERANCE]
//
// TOLERANCE (default 0) is the largest difference allowed in any colour channel of any pixel, 0 to 255.
// Prints one line of figures; exits 0 when the pictures have the same size and stay within it, 1 when not,
// 2 when a picture cannot be read.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* Load(const char* file) {
    SDL_Surface* loaded = IMG_Load(file);
    if (loaded == nullptr) {
        std::fprintf(stderr, "shot_compare: %s cannot be read: %s\n", file, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return pixels;
}

std::uint32_t At(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s->pitch)[x];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "use: shot_compare BEFORE.png AFTER.png [TOLERANCE]\n");
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    SDL_Surface* a = Load(argv[1]);
    SDL_Surface* b = Load(argv[2]);
    if (a == nullptr || b == nullptr) {
        return 2;
    }
    if (a->w != b->w || a->h != b->h) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    long differing = 0;
    int largest = 0;
    int left = a->w, top = a->h, right = -1, bottom = -1; // where the differing pixels lie
    double total = 0.0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const std::uint32_t p = At(a, x, y), q = At(b, x, y);
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d =
                    std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
                worst = std::max(worst, d);
                total += d;
            }
            if (worst > 0) {
                ++differing;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
            largest = std::max(largest, worst);
        }
    }
    const long pixels = static_cast<long>(a->w) * a->h;
    std::printf(
        "pixels=%ld differing=%ld (%.4f%%) max_channel_diff=%d mean_channel_diff=%.5f tolerance=%d %s",
        pixels, differing, 100.0 * static_cast<double>(differing) / static_cast<double>(pixels), largest,
        total / (3.0 * static_cast<double>(pixels)), tolerance, largest <= tolerance ? "ok" : "DIFFERENT");
    if (differing > 0) {
        std::printf(" within x %d..%d y %d..%d", left, right, top, bottom);
    }
    std::printf("\n");
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return largest <= tolerance ? 0 : 1;
}
