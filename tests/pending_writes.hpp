#pragma once
// The preference store's writes not yet committed, oldest first, each as it reads: "sound=0" (the last
// writer wins), "level_11_stars>=3" (never lowers), "ads=1 if absent", "delete all" and
// "delete all unless version=2".

#include "engine/prefs/preference_store.hpp"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> PendingWrites(const engine::PreferenceStore& store) {
    using Kind = engine::PreferenceStore::Change::Kind;
    std::vector<std::string> writes;
    for (const engine::PreferenceStore::Change& c : store.pendingChanges()) {
        const std::string pair = c.key + "=" + std::to_string(c.value);
        switch (c.kind) {
        case Kind::Set:
            writes.push_back(pair);
            break;
        case Kind::SetAtLeast:
            writes.push_back(c.key + ">=" + std::to_string(c.value));
            break;
        case Kind::SetIfAbsent:
            writes.push_back(pair + " if absent");
            break;
        case Kind::DeleteAll:
            writes.push_back("delete all");
            break;
        case Kind::DeleteAllUnless:
            writes.push_back("delete all unless " + pair);
            break;
        }
    }
    return writes;
}

} // namespace test
