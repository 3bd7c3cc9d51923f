#include "engine/render/image_store.hpp"

#include "engine/core/log.hpp"
#include "engine/render/png_header.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string path;
    SDL_Surface* pixels = nullptr;
    SDL_Surface* owner = nullptr; // the decoded surface `pixels` describes, when it was reordered in place
    bool failed = false;
    std::uint64_t askedAt = 0; // the store's ask count when it was last asked for
};

void FreePixels(Entry& e) {
    // A surface made over another's pixels does not own them: it goes first.
    for (SDL_Surface* surface : {e.pixels, e.owner}) {
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
    e.pixels = nullptr;
    e.owner = nullptr;
}

// A decoded PNG with an alpha channel comes in bytes R, G, B, A; the store's layout is B, G, R, A (ARGB8888
// as a little-endian word). Swapping red and blue where the pixels are spares a second picture of their
// size and a pass over them.
bool ReorderInPlace(SDL_Surface* loaded) {
    if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(loaded)) {
        return false;
    }
    for (int y = 0; y < loaded->h; ++y) {
        auto* row =
            static_cast<Uint32*>(loaded->pixels) + static_cast<std::ptrdiff_t>(y) * (loaded->pitch / 4);
        for (int x = 0; x < loaded->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & 0xff00ff00u) | ((p & 0x00ff0000u) >> 16) | ((p & 0x000000ffu) << 16);
        }
    }
    return true;
}

struct Store {
    std::mutex mutex; // scene preparation may intern paths on a worker thread
    std::vector<Entry> entries{Entry{}};
    std::unordered_map<std::string, ImageId> byPath;
    std::uint64_t asks = 0;

    ~Store() {
        for (Entry& e : entries) {
            FreePixels(e);
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

ImageId ImageStore::Intern(const std::filesystem::path& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const std::string key = path.lexically_normal().string();
    if (auto it = s.byPath.find(key); it != s.byPath.end()) {
        s.entries[it->second].askedAt = ++s.asks;
        return it->second;
    }
    const auto id = static_cast<ImageId>(s.entries.size());
    s.entries.push_back(Entry{key});
    s.entries.back().askedAt = ++s.asks;
    s.byPath.emplace(key, id);
    return id;
}

std::string ImageStore::PathOf(ImageId id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return id < s.entries.size() ? s.entries[id].path : s.entries[0].path;
}

SDL_Surface* ImageStore::Pixels(ImageId id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (id == kNoImage || id >= s.entries.size()) {
        return nullptr;
    }
    Entry& e = s.entries[id];
    if (e.pixels == nullptr && !e.failed) {
        // The header first: a huge picture would cost gigabytes before decoding it fails.
        if (!PngHeader::MayDecode(e.path)) {
            e.failed = true;
            return nullptr;
        }
        SDL_Surface* loaded = IMG_Load(e.path.c_str());
        if (loaded == nullptr) {
            e.failed = true;
            Log::Error("Picture " + e.path + " could not be read: " + IMG_GetError());
            return nullptr;
        }
        // One pixel layout for every picture keeps the painters simple.
        if (ReorderInPlace(loaded)) {
            e.owner = loaded;
            e.pixels = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32,
                                                          loaded->pitch, SDL_PIXELFORMAT_ARGB8888);
        } else {
            e.pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
        if (e.pixels == nullptr) {
            FreePixels(e);
            e.failed = true;
            Log::Error("Picture " + e.path + " could not be converted: " + SDL_GetError());
        }
    }
    return e.pixels;
}

void ImageStore::Release(ImageId id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (id != kNoImage && id < s.entries.size()) {
        FreePixels(s.entries[id]);
    }
}

std::size_t ImageStore::BytesHeld() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::size_t bytes = 0;
    for (const Entry& e : s.entries) {
        if (e.pixels != nullptr) {
            bytes += static_cast<std::size_t>(e.pixels->pitch) * static_cast<std::size_t>(e.pixels->h);
        }
    }
    return bytes;
}

std::uint32_t ImageStore::Count() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return static_cast<std::uint32_t>(s.entries.size());
}

void ImageStore::MarkAskedFor(ImageId id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (id != kNoImage && id < s.entries.size()) {
        s.entries[id].askedAt = ++s.asks;
    }
}

std::uint64_t ImageStore::AskSerial() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.asks;
}

std::uint64_t ImageStore::LastAskedFor(ImageId id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return id < s.entries.size() ? s.entries[id].askedAt : 0;
}

} // namespace engine
