/*
 * Keeps one process-wide table in which a picture's id is its index, with a map from path to id
 * beside it. Interning only adds an entry; the first request for pixels decodes the file, and a
 * release frees them while the entry and its id stay. The public calls share one mutex, held while
 * a file is decoded too, so a slow load holds up the other threads' calls.
 */
#include "engine/render/image_store.hpp"

#include "engine/core/log.hpp"
#include "engine/render/png_decoder.hpp"

#include <SDL.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string path;
    DecodedPicture picture;
    bool failed = false;
    std::uint64_t askedAt = 0; // the store's ask count when it was last asked for
};

struct Store {
    std::mutex mutex; // scene preparation may intern paths on a worker thread
    // Slot 0 stands for kNoImage, so the first path interned gets id 1 and Count starts at 1.
    std::vector<Entry> entries{Entry{}};
    std::unordered_map<std::string, ImageId> byPath;
    std::uint64_t asks = 0;

    ~Store() {
        for (Entry& e : entries) {
            e.picture.Free();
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
    // Normalised as text, without touching the disk: "a/./b.png" and "a/x/../b.png" share one id.
    const std::string key = path.lexically_normal().string();
    if (auto it = s.byPath.find(key); it != s.byPath.end()) {
        s.entries[it->second].askedAt = ++s.asks;
        return it->second;
    }
    const auto id = static_cast<ImageId>(s.entries.size());
    Entry& e = s.entries.emplace_back();
    e.path = key;
    e.askedAt = ++s.asks;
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
    // A failure is remembered, so a broken file is tried and logged once rather than at every
    // request; Release does not clear it.
    if (!e.picture && !e.failed) {
        // The file is checked before it is decoded: a huge or broken picture is refused with its reason.
        std::string problem;
        e.picture = PngDecoder::Load(e.path, problem);
        if (!e.picture) {
            e.failed = true;
            Log::Error("Picture " + e.path + ": " + problem);
        }
    }
    return e.picture.pixels;
}

void ImageStore::Release(ImageId id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (id != kNoImage && id < s.entries.size()) {
        s.entries[id].picture.Free();
    }
}

void ImageStore::ForgetAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    for (Entry& e : s.entries) {
        e.picture.Free();
    }
    // The next path gets id 1 again, while the ask count runs on.
    s.entries.resize(1);
    s.byPath.clear();
}

std::size_t ImageStore::BytesHeld() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::size_t bytes = 0;
    for (const Entry& e : s.entries) {
        if (e.picture) {
            // The pitch includes a row's padding: 50 rows of 400 bytes count as 20000.
            bytes += static_cast<std::size_t>(e.picture.pixels->pitch) *
                     static_cast<std::size_t>(e.picture.pixels->h);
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
