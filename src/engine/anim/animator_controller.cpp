/*
 * Reads animation controllers from XML into plain tables of states, tracks, events and
 * transitions, and keeps loaded ones by name for sharing. Parse goes through the states first,
 * then the transitions, because a transition refers to states by index and may name any of them.
 * It stops at the first problem with an error text, so a caller gets a whole controller or none.
 * Much of its checking upholds what the playing code takes for granted: sprite tracks that are not
 * empty, key times that rise, events in time order and triggers that fit a 64-bit mask.
 */
#include "engine/anim/animator_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/parse_number.hpp"
#include "engine/core/text_position.hpp"
#include "engine/render/sprite_sheet.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct ControllerCache {
    std::mutex mutex;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

ControllerCache& Cache() {
    // The language builds this once, on the first call, even when several threads arrive together,
    // so they all share one mutex.
    static ControllerCache cache;
    return cache;
}

// Controllers may write a plus sign before a number.
bool ParseFloat(std::string_view text, float& out) {
    // The sign is dropped here because the number parser is handed the rest alone: +0.5 is read as
    // 0.5. When the text is not a number, out keeps its old value, which lets callers preset a
    // default.
    while (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const std::optional<float> value = ParseNumber<float>(text);
    if (value) {
        out = *value;
    }
    return value.has_value();
}

// The words are views into text, so they last only as long as it does. Runs of white space, line
// breaks included, count as one separator, and blank text gives an empty list.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// The channels a curve's property names, in the order its comma-separated values give them.
bool Channels(std::string_view property, std::vector<AnimatedProperty>& out) {
    using P = AnimatedProperty;
    static const std::pair<std::string_view, std::vector<P>> table[] = {
        {"position", {P::PositionX, P::PositionY}},
        {"position.x", {P::PositionX}},
        {"position.y", {P::PositionY}},
        {"scale", {P::ScaleX, P::ScaleY}},
        {"scale.x", {P::ScaleX}},
        {"scale.y", {P::ScaleY}},
        {"rotation", {P::Rotation}},
        {"color", {P::ColorR, P::ColorG, P::ColorB, P::ColorA}},
        {"alpha", {P::ColorA}},
    };
    for (const auto& [name, channels] : table) {
        if (name == property) {
            out = channels;
            return true;
        }
    }
    return false;
}

} // namespace

// Holds the first value before the first key and the last value after the last one, and runs in a
// straight line between. With keys 0:0 and 1:10, time 0.25 gives 2.5.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            return math::Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
        }
    }
    return keys.back().value;
}

std::optional<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source,
                                                            std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    // Each failure leaves through here: it writes the message with its place in the source, and
    // the returned nullopt converts to the function's result.
    auto fail = [&](std::ptrdiff_t offset, const std::string& problem) {
        error = ErrorAt(source, text, offset, problem);
        return std::nullopt;
    };
    if (!parsed) {
        return fail(parsed.offset, std::string("malformed XML: ") + parsed.description());
    }
    const pugi::xml_node root = doc.child("controller");
    if (!root) {
        return fail(0, "expected a <controller> element");
    }
    AnimatorController c;
    for (const pugi::xml_node node : root.children("state")) {
        AnimatorState state;
        state.name = node.attribute("name").value();
        if (state.name.empty()) {
            return fail(node.offset_debug(), "<state> needs a name");
        }
        // Names must be unique since a lookup returns the first match, which would hide the second
        // state from transitions and Play.
        if (c.FindState(state.name) >= 0) {
            return fail(node.offset_debug(), "state '" + state.name + "' appears twice");
        }
        state.hash = Animator::StringToHash(state.name);
        state.loop = node.attribute("loop").as_bool(true);
        if (node.attribute("speed") && (!ParseFloat(node.attribute("speed").value(), state.speed) ||
                                        state.speed < 0 || state.speed > kMaxStateSpeed)) {
            return fail(node.offset_debug(), "state '" + state.name + "': speed must be a number from 0 to " +
                                                 std::to_string(static_cast<int>(kMaxStateSpeed)));
        }
        // Below 0 stands for a length that was not written, so a written 0 can still mean a pose.
        float length = -1.0f;
        if (node.attribute("length") &&
            (!ParseFloat(node.attribute("length").value(), length) || length < 0)) {
            return fail(node.offset_debug(),
                        "state '" + state.name + "': length must be a number of seconds");
        }
        // Latest moment found in the tracks and events: 6 frames at 12 fps end at 0.5 s, and a
        // curve or event counts up to its last time.
        float longest = 0.0f;
        for (const pugi::xml_node part : node.children()) {
            const std::string_view kind = part.name();
            const std::string path = part.attribute("path").value();
            if (kind == "frames") {
                SpriteTrack track;
                track.path = path;
                if (part.attribute("fps") && (!ParseFloat(part.attribute("fps").value(), track.fps) ||
                                              track.fps <= 0 || track.fps > kMaxFps)) {
                    return fail(part.offset_debug(), "<frames> fps must be a number above 0 and at most " +
                                                         std::to_string(static_cast<int>(kMaxFps)));
                }
                const std::string sheetName = part.attribute("sheet").value();
                const auto sheet = SpriteSheet::Load(sheetName);
                if (!sheet) {
                    return fail(part.offset_debug(), "sprite sheet '" + sheetName + "' cannot be loaded");
                }
                // Names must be sprites in the sheet; the same one may be listed repeatedly to
                // hold it longer.
                for (std::string_view word : Words(part.child_value())) {
                    const Sprite* s = sheet->Find(word);
                    if (s == nullptr) {
                        return fail(part.offset_debug(),
                                    "sprite '" + std::string(word) + "' is not in the sheet " + sheetName);
                    }
                    track.frames.push_back(*s);
                }
                if (track.frames.empty()) {
                    return fail(part.offset_debug(), "<frames> lists no sprite");
                }
                longest = std::max(longest, static_cast<float>(track.frames.size()) / track.fps);
                state.sprites.push_back(std::move(track));
            } else if (kind == "curve") {
                std::vector<AnimatedProperty> channels;
                const std::string property = part.attribute("property").value();
                if (!Channels(property, channels)) {
                    return fail(part.offset_debug(), "unknown curve property '" + property + "'");
                }
                std::vector<AnimationCurve> curves(channels.size());
                for (std::size_t i = 0; i < channels.size(); ++i) {
                    curves[i].path = path;
                    curves[i].property = channels[i];
                }
                for (std::string_view word : Words(part.child_value())) {
                    const auto colon = word.find(':');
                    float time = 0;
                    if (colon == std::string_view::npos || !ParseFloat(word.substr(0, colon), time) ||
                        time < 0) {
                        return fail(part.offset_debug(), "key '" + std::string(word) + "' is not time:value");
                    }
                    // For position, the word 0.5:1,2 puts the value 1 on the x curve and 2 on the
                    // y curve, both at 0.5 s.
                    std::string_view values = word.substr(colon + 1);
                    for (std::size_t i = 0; i < channels.size(); ++i) {
                        const auto comma = values.find(',');
                        float v = 0;
                        // A comma must be missing at the last channel and nowhere else: for
                        // position, 0.5:1 fails at the first value and 0.5:1,2,3 at the second.
                        if (!ParseFloat(values.substr(0, comma), v) ||
                            (comma == std::string_view::npos) != (i + 1 == channels.size())) {
                            return fail(part.offset_debug(), "key '" + std::string(word) + "' needs " +
                                                                 std::to_string(channels.size()) +
                                                                 " value(s)");
                        }
                        values =
                            comma == std::string_view::npos ? std::string_view{} : values.substr(comma + 1);
                        // Equal times are refused as well, because Evaluate divides by the gap
                        // between two keys.
                        if (!curves[i].keys.empty() && time <= curves[i].keys.back().time) {
                            return fail(part.offset_debug(), "keys must go forward in time");
                        }
                        curves[i].keys.push_back({time, v});
                    }
                }
                if (curves.front().keys.empty()) {
                    return fail(part.offset_debug(), "<curve> has no key");
                }
                // The channels share their key times, so the first curve's last key stands for all
                // of them.
                longest = std::max(longest, curves.front().keys.back().time);
                for (AnimationCurve& curve : curves) {
                    state.curves.push_back(std::move(curve));
                }
            } else if (kind == "event") {
                AnimationEvent e;
                e.function = part.attribute("function").value();
                if (e.function.empty() || !ParseFloat(part.attribute("time").value(), e.time) || e.time < 0) {
                    return fail(part.offset_debug(), "<event> needs a time in seconds and a function name");
                }
                longest = std::max(longest, e.time);
                state.events.push_back(std::move(e));
            } else if (part.type() == pugi::node_element) {
                // Text or other nodes that are not elements are passed over; an element with an
                // unknown name is refused, so a misspelt one is noticed.
                return fail(part.offset_debug(), "unknown element <" + std::string(kind) + "> in a state");
            }
        }
        // FireEvents walks the list in order, so events must be sorted by time; the stable sort
        // keeps those with equal times in file order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        // A written length wins even when it is shorter than the tracks: with length 1, an event
        // at 1.5 is never passed.
        state.length = length >= 0 ? length : longest;
        // A lap shorter than a millisecond would be played thousands of times a frame.
        if (state.loop && state.length > 0 && state.length < kMinLoopLength) {
            return fail(node.offset_debug(),
                        "state '" + state.name +
                            "': a looping clip must last 0 (a pose) or at least 0.001 s");
        }
        if (state.length > kMaxLength) {
            return fail(node.offset_debug(), "state '" + state.name + "': a clip may last at most " +
                                                 std::to_string(static_cast<int>(kMaxLength)) + " s");
        }
        if (node.attribute("default").as_bool(false)) {
            // The index is taken before the state is added, so it is the place this state will
            // get; if several are marked, the last one wins.
            c.defaultState_ = static_cast<int>(c.states_.size());
        }
        c.maxTracks_ = std::max(c.maxTracks_, static_cast<int>(state.curves.size() + state.sprites.size()));
        c.states_.push_back(std::move(state));
    }
    if (c.states_.empty()) {
        return fail(root.offset_debug(), "the controller has no state");
    }
    for (const pugi::xml_node node : root.children("transition")) {
        AnimatorTransition t;
        const std::string from = node.attribute("from").value();
        const std::string to = node.attribute("to").value();
        // The check below compares the text as well, since the index alone need not tell the
        // any-state value from an unknown name.
        t.from = from == "*" ? AnimatorTransition::kAnyState : c.FindState(from);
        t.to = c.FindState(to);
        if ((from != "*" && t.from < 0) || t.to < 0) {
            return fail(node.offset_debug(),
                        "transition from '" + from + "' to '" + to + "' names an unknown state");
        }
        const std::string trigger = node.attribute("trigger").value();
        if (!trigger.empty()) {
            t.trigger = c.FindTrigger(trigger);
            if (t.trigger < 0) {
                if (static_cast<int>(c.triggers_.size()) == kMaxTriggers) {
                    return fail(node.offset_debug(), "more than 64 triggers");
                }
                t.trigger = static_cast<int>(c.triggers_.size());
                c.triggers_.push_back(trigger);
            }
        }
        if (node.attribute("exitTime") &&
            (!ParseFloat(node.attribute("exitTime").value(), t.exitTime) || t.exitTime < 0)) {
            return fail(node.offset_debug(), "exitTime must be a normalised time of 0 or more");
        }
        // With neither, both of Animator's transition checks would pass it over and it could not
        // fire.
        if (t.trigger < 0 && t.exitTime < 0) {
            return fail(node.offset_debug(), "a transition needs a trigger or an exitTime");
        }
        t.toSelf = node.attribute("self").as_bool(false);
        c.transitions_.push_back(t);
    }
    // Any-state transitions are checked first, as their own group.
    std::stable_partition(c.transitions_.begin(), c.transitions_.end(), [](const AnimatorTransition& t) {
        // The partition is stable, so within each group the file's order still decides which
        // transition comes first.
        return t.from == AnimatorTransition::kAnyState;
    });
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    ControllerCache& cache = Cache();
    // Held during the file read as well, so two threads asking for the same name load it once and
    // the second finds the entry.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.controllers.find(name); it != cache.controllers.end()) {
        return it->second;
    }
    auto result = LoadContentFile<AnimatorController>(
        "anim/" + std::string(name) + ".anim.xml", "Animation controller",
        [](const std::string& text, const std::filesystem::path& path, std::string& error) {
            return Parse(text, path.string(), error);
        });
    // Stored whatever the load returned, so the same name is not read again until ClearCache.
    cache.controllers.emplace(std::string(name), result);
    return result;
}

void AnimatorController::ClearCache() {
    ControllerCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // Animators hold their own shared pointers, so those in use go on playing the old data; the
    // next Load reads the file afresh.
    cache.controllers.clear();
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindStateByHash(int hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the index that Animator uses as a bit position, or -1, which callers must test before
// shifting.
int AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
