/*
 * Turns skeleton JSON into vectors of bones, slots, constraints, skins, events and animations, and
 * later poses a skeleton from an animation at a given time. While reading, each reference by name
 * is resolved to an index, so a section must be read after the sections it refers to, and records
 * that cannot be resolved are dropped with a log line. Keys are stored sorted by time. Posing
 * relies on that: it finds the key segment by binary search, blends linearly inside it and writes
 * the result to the skeleton relative to its setup data.
 */
#include "engine/spine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/spine/Skeleton.h"

namespace spine {

using nlohmann::json;

namespace {

// Numbers from content are clamped so later float arithmetic stays finite.
constexpr double kMaxMagnitude = 1e9;
// Shared by keyTime and lastKeyTime, so a duration taken from raw JSON and the time of a stored
// key are cut at the same limit.
constexpr double kMaxTime = 1e6;
// Levels below an animation searched for key times: the deepest timeline
// (deform: skin / slot / attachment / keys) sits four levels down.
constexpr int kMaxKeySearchDepth = 6;

/// The latest "time" of any key in the arrays of objects below `value`.
float lastKeyTime(const json& value, int depth) {
    // Starts at 0, so an animation without keys, or whose keys all lack a time, gets a duration of
    // 0 and never a negative one.
    float last = 0;
    // Bounds the recursion on deeply nested content. With the animation at depth 0, "deform" is at
    // 1, its skin at 2, the slot at 3 and the attachment's key array at 4, so real timelines stay
    // inside the limit.
    if (depth > kMaxKeySearchDepth) return last;
    if (value.is_array()) {
        // An array counts as a list of keys and is not descended into: only a "time" directly on
        // an item is looked at, not one nested inside a key.
        for (const json& item : value) {
            if (!item.is_object()) continue;
            if (auto it = item.find("time"); it != item.end() && it->is_number()) {
                double time = it->get<double>();
                // The clamp runs on the double, before the narrowing to float, as a double too
                // large for a float has no defined conversion.
                if (std::isfinite(time)) last = std::max(last, static_cast<float>(std::clamp(time, 0.0, kMaxTime)));
            }
        }
    } else if (value.is_object()) {
        // Iterating a JSON object this way yields its values without the names, which is all the
        // search needs.
        for (const json& item : value) last = std::max(last, lastKeyTime(item, depth + 1));
    }
    return last;
}

/// How a timeline kind that is not applied is named in the log.
std::string timelineLabel(const std::string& kind) {
    // Different spellings of one kind map to the same label, so the set in Reader holds it once.
    // Other kinds keep their own name: "rgb" becomes "rgb timelines".
    if (kind == "deform" || kind == "attachments") return "deform timelines";
    if (kind == "drawOrder" || kind == "draworder") return "draw order timelines";
    if (kind == "shearx" || kind == "sheary") return "shear timelines";
    return kind + " timelines";
}

// A value of another type, such as 1 or "true", counts as missing and gives the fallback.
bool flag(const json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Missing, non-numeric and non-finite values give the fallback, which is returned as it is,
// without the clamp. The reader multiplies lengths by its scale after this call, so fallbacks are
// in file units too.
float number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    double value = it->get<double>();
    if (!std::isfinite(value)) return fallback;
    return static_cast<float>(std::clamp(value, -kMaxMagnitude, kMaxMagnitude));
}

// A key without a "time" is a key at 0, and negative times are raised to 0. The stored times
// therefore lie between 0 and kMaxTime, and the sorting and searching never meet a NaN.
float keyTime(const json& key) {
    auto it = key.find("time");
    if (it == key.end() || !it->is_number()) return 0;
    double value = it->get<double>();
    if (!std::isfinite(value)) return 0;
    return static_cast<float>(std::clamp(value, 0.0, kMaxTime));
}

// JSON null is not a string, so it gives the fallback just like a missing entry. Attachment keys
// depend on this: a null name becomes the empty string, which hides the attachment.
std::string text(const json& object, const char* key, const std::string& fallback = "") {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

// Returns -1 for a character that is no hex digit, so the caller can tell it from the digit 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "rrggbbaa" or "rrggbb"; false for anything else.
bool parseColor(const std::string& hex, engine::Color4F& out) {
    if (hex.size() != 8 && hex.size() != 6) return false;
    // Alpha starts at 1 and is only overwritten by a fourth pair. "ff8000" gives 255/255 = 1,
    // 128/255 = about 0.502, 0 and an alpha of 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.f;
    }
    // Written only after all digits have passed, so on failure the caller's colour keeps its
    // earlier value. The callers use that as their default.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Fills one SkeletonData in a single pass. It is meant for one call of read: the name maps and the
// list of unapplied content build up during that call and are not reset.
class Reader {
public:
    Reader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

    // The order of the sections is fixed by their references, not by the file: slots and ik
    // constraints look up bones, skins look up slots, and animations look up bones, slots, ik
    // constraints and events. Moving a section ahead of one it needs would make its records look
    // unknown and drop them.
    void read(const json& root) {
        if (auto it = root.find("skeleton"); it != root.end() && it->is_object()) {
            data_.width = number(*it, "width", 0) * scale_;
            data_.height = number(*it, "height", 0) * scale_;
        }
        if (auto it = root.find("bones"); it != root.end() && it->is_array()) readBones(*it);
        if (auto it = root.find("slots"); it != root.end() && it->is_array()) readSlots(*it);
        if (auto it = root.find("ik"); it != root.end() && it->is_array()) readIkConstraints(*it);
        for (const char* kind : {"transform", "path", "physics"}) {
            auto it = root.find(kind);
            // An empty array or object, or null, holds no content and so is not reported.
            if (it != root.end() && !it->empty()) notApplied(std::string(kind) + " constraints");
        }
        if (auto it = root.find("skins"); it != root.end()) readSkins(*it);
        // Must come before the animations, since an event key takes the event's index and its
        // default string from here.
        if (auto it = root.find("events"); it != root.end() && it->is_object()) readEvents(*it);
        if (auto it = root.find("animations"); it != root.end() && it->is_object()) readAnimations(*it);
        // Comes last, because skins and animations still add to the set.
        reportNotApplied();
    }

private:
    // Name lookups while reading go through maps: a large file stays linear.
    static int indexOf(const std::unordered_map<std::string, int>& index, const std::string& name) {
        auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }

    // Only logs. The caller decides what is lost: mostly it leaves the whole record out, but for a
    // bad colour it keeps the record with its default colour.
    void skip(const std::string& what) {
        engine::logOnce("spine: skeleton '%s': %s skipped", data_.name.c_str(), what.c_str());
    }

    /// Content read but not applied to the pose; named once per skeleton.
    void notApplied(const std::string& what) { notApplied_.insert(what); }

    void reportNotApplied() {
        if (notApplied_.empty()) return;
        std::string list;
        for (const std::string& what : notApplied_) list += (list.empty() ? "" : ", ") + what;
        engine::logOnce("spine: skeleton '%s': not applied to the pose: %s", data_.name.c_str(), list.c_str());
    }

    void readBones(const json& bones) {
        for (const json& bone : bones) {
            if (!bone.is_object()) continue;
            BoneData out;
            out.name = text(bone, "name");
            // A second bone of the same name is dropped, so the first one keeps the name and
            // references to it stay unambiguous.
            if (out.name.empty() || indexOf(bones_, out.name) >= 0) {
                skip("bone '" + out.name + "' without a unique name");
                continue;
            }
            std::string parent = text(bone, "parent");
            if (!parent.empty()) {
                // Only bones read so far can be found, which is what puts parents before their
                // children in the vector. A child listed ahead of its parent is skipped, and so is
                // any bone below a skipped one.
                out.parent = indexOf(bones_, parent);
                if (out.parent < 0) {
                    skip("bone '" + out.name + "' with unknown parent '" + parent + "'");
                    continue;
                }
            }
            out.x = number(bone, "x", 0) * scale_;
            out.y = number(bone, "y", 0) * scale_;
            out.rotation = number(bone, "rotation", 0);
            out.scaleX = number(bone, "scaleX", 1);
            out.scaleY = number(bone, "scaleY", 1);
            out.length = number(bone, "length", 0) * scale_;
            // The size before the push is the index the bone is about to get. Registering it only
            // here, after the checks, keeps skipped bones out of the lookup.
            bones_[out.name] = static_cast<int>(data_.bones.size());
            data_.bones.push_back(std::move(out));
        }
    }

    void readSlots(const json& slots) {
        for (const json& slot : slots) {
            if (!slot.is_object()) continue;
            SlotData out;
            out.name = text(slot, "name");
            // A slot on a skipped bone finds no index and is dropped in turn, so a stored slot has
            // a valid bone index.
            out.bone = indexOf(bones_, text(slot, "bone"));
            if (out.name.empty() || out.bone < 0 || indexOf(slots_, out.name) >= 0) {
                skip("slot '" + out.name + "' without a unique name or a known bone");
                continue;
            }
            out.attachmentName = text(slot, "attachment");
            std::string color = text(slot, "color");
            if (!color.empty() && !parseColor(color, out.color)) skip("colour of slot '" + out.name + "'");
            slots_[out.name] = static_cast<int>(data_.slots.size());
            data_.slots.push_back(std::move(out));
        }
    }

    void readIkConstraints(const json& constraints) {
        for (const json& constraint : constraints) {
            if (!constraint.is_object()) continue;
            IkConstraintData out;
            out.name = text(constraint, "name");
            // A fraction is cut off, so 1.7 counts as order 1. The clamp in number() keeps the
            // value within the range of an int.
            out.order = static_cast<int>(number(constraint, "order", 0));
            out.target = indexOf(bones_, text(constraint, "target"));
            out.mix = std::clamp(number(constraint, "mix", 1), 0.f, 1.f);
            out.bendDirection = flag(constraint, "bendPositive", true) ? 1 : -1;
            if (auto it = constraint.find("bones"); it != constraint.end() && it->is_array()) {
                // Unknown bones are stored as -1 instead of being left out. Otherwise a constraint
                // with one bad name out of two would pass as a valid one-bone constraint.
                for (const json& name : *it)
                    out.bones.push_back(name.is_string() ? indexOf(bones_, name.get<std::string>()) : -1);
            }
            if (!validIk(out)) {
                skip("ik constraint '" + out.name + "'");
                continue;
            }
            if (flag(constraint, "stretch", false) || flag(constraint, "compress", false))
                notApplied("ik stretch and compress");
            // This index holds only until the sort below. The entry is needed already now, since
            // validIk uses the map to detect duplicate names.
            iks_[out.name] = static_cast<int>(data_.ikConstraints.size());
            data_.ikConstraints.push_back(std::move(out));
        }
        // Stable: constraints of equal order keep the file's order.
        std::stable_sort(data_.ikConstraints.begin(), data_.ikConstraints.end(),
                         [](const IkConstraintData& l, const IkConstraintData& r) { return l.order < r.order; });
        // Sorting moved the constraints, so the indexes are written again. If "a" of order 2 is
        // read before "b" of order 0, they are registered as 0 and 1 but end up at 1 and 0.
        // Without this loop an ik timeline would drive the wrong constraint.
        for (size_t i = 0; i < data_.ikConstraints.size(); ++i) iks_[data_.ikConstraints[i].name] = static_cast<int>(i);
    }

    /// One or two known bones (the second a direct child of the first), a
    /// known target that is not one of them, and a unique name.
    bool validIk(const IkConstraintData& ik) const {
        if (ik.name.empty() || indexOf(iks_, ik.name) >= 0 || ik.target < 0) return false;
        if (ik.bones.empty() || ik.bones.size() > 2) return false;
        // Has to run before the parent check below, which uses the second index to access the
        // bones and so needs it to be known.
        for (int bone : ik.bones) {
            if (bone < 0 || bone == ik.target) return false;
        }
        // Naming the same bone twice fails here as well, because a parent's index is always lower
        // than that of its child.
        return ik.bones.size() == 1 || data_.bones[static_cast<size_t>(ik.bones[1])].parent == ik.bones[0];
    }

    void readSkins(const json& skins) {
        if (skins.is_object()) {
            // Objects of nlohmann::json iterate in the order of their sorted keys, not in file
            // order. Skins in this form, and also events and animations, are therefore indexed
            // alphabetically, while the array form keeps the file's order.
            for (const auto& [name, slots] : skins.items()) readSkin(name, slots);
        } else if (skins.is_array()) {
            for (const json& skin : skins) {
                if (!skin.is_object()) continue;
                auto attachments = skin.find("attachments");
                // A skin without "attachments" is kept as an empty skin, so looking it up by name
                // still works.
                readSkin(text(skin, "name"), attachments != skin.end() ? *attachments : json::object());
            }
        }
    }

    void readSkin(const std::string& name, const json& slots) {
        if (name.empty() || indexOf(skins_, name) >= 0 || !slots.is_object()) {
            skip("skin '" + name + "'");
            return;
        }
        SkinData skin;
        skin.name = name;
        for (const auto& [slotName, attachments] : slots.items()) {
            int slot = indexOf(slots_, slotName);
            // Only this slot's attachments are lost; the rest of the skin is still read.
            if (slot < 0 || !attachments.is_object()) {
                skip("attachments of unknown slot '" + slotName + "' in skin '" + name + "'");
                continue;
            }
            for (const auto& [key, value] : attachments.items()) {
                if (!value.is_object()) continue;
                AttachmentData attachment;
                attachment.name = key;
                // The arguments nest from the last resort outwards: with key "arm" and "name" set
                // to "left/arm", the path is "left/arm", and a "path" entry would win over both.
                attachment.path = text(value, "path", text(value, "name", key));
                attachment.type = text(value, "type", "region");
                // Drawn by the backend only as regions.
                if (attachment.type == "mesh" || attachment.type == "linkedmesh" || attachment.type == "clipping")
                    notApplied(attachment.type + " attachments");
                attachment.x = number(value, "x", 0) * scale_;
                attachment.y = number(value, "y", 0) * scale_;
                attachment.rotation = number(value, "rotation", 0);
                attachment.scaleX = number(value, "scaleX", 1);
                attachment.scaleY = number(value, "scaleY", 1);
                attachment.width = number(value, "width", 0) * scale_;
                attachment.height = number(value, "height", 0) * scale_;
                std::string color = text(value, "color");
                if (!color.empty() && !parseColor(color, attachment.color)) skip("colour of attachment '" + key + "'");
                // Has to be tested before the move on the next line empties the attachment. The
                // flag stays set once any skin has supplied such a region, and as the sizes are
                // already scaled, a scale of 0 or below keeps it from being set by positive sizes.
                data_.drawableRegions = data_.drawableRegions || attachment.isDrawableRegion();
                skin.attachments[slot][key] = std::move(attachment);
            }
        }
        skins_[skin.name] = static_cast<int>(data_.skins.size());
        data_.skins.push_back(std::move(skin));
    }

    void readEvents(const json& events) {
        for (const auto& [name, value] : events.items()) {
            if (indexOf(events_, name) >= 0) continue;
            EventData event;
            event.name = name;
            // An event whose value is not an object is still registered, with an empty default
            // string, so that its keys can be resolved.
            if (value.is_object()) event.stringValue = text(value, "string");
            events_[event.name] = static_cast<int>(data_.events.size());
            data_.events.push_back(std::move(event));
        }
    }

    void readAnimations(const json& animations) {
        for (const auto& [name, value] : animations.items()) {
            if (!value.is_object() || indexOf(animations_, name) >= 0) {
                skip("animation '" + name + "'");
                continue;
            }
            Animation animation;
            animation.name = name;
            for (const auto& [kind, timelines] : value.items()) {
                if (kind == "bones" && timelines.is_object()) {
                    readBoneTimelines(animation, timelines);
                } else if (kind == "slots" && timelines.is_object()) {
                    readSlotTimelines(animation, timelines);
                } else if (kind == "ik" && timelines.is_object()) {
                    readIkTimelines(animation, timelines);
                } else if (kind == "events" && timelines.is_array()) {
                    readEventKeys(animation, timelines);
                } else if (kind == "bones" || kind == "slots" || kind == "ik" || kind == "events") {
                    skip(kind + " of '" + name + "' of the wrong type");
                } else if (!timelines.empty()) {
                    notApplied(timelineLabel(kind));
                }
            }
            // Timelines not applied still make the animation last.
            animation.duration = std::max(animation.duration, lastKeyTime(value, 0));
            animations_[animation.name] = static_cast<int>(data_.animations.size());
            data_.animations.push_back(std::move(animation));
        }
    }

    // Key needs a `time` member, and Make turns one JSON object into a Key. The duration is only
    // ever raised, so one variable can be passed through all the timelines of an animation. Input
    // that is not an array gives no keys, which later leaves the pose alone.
    template <typename Key, typename Make>
    std::vector<Key> readKeys(const json& keys, float& duration, Make make) {
        std::vector<Key> out;
        if (!keys.is_array()) return out;
        for (const json& key : keys) {
            if (!key.is_object()) continue;
            out.push_back(make(key));
            duration = std::max(duration, out.back().time);
        }
        // keyBefore searches by bisection and needs this order. Because the sort is stable, keys
        // of equal time keep the file's order, and the later one takes effect from that time on.
        std::stable_sort(out.begin(), out.end(), [](const Key& l, const Key& r) { return l.time < r.time; });
        return out;
    }

    void readBoneTimelines(Animation& animation, const json& bones) {
        for (const auto& [boneName, timelines] : bones.items()) {
            int bone = indexOf(bones_, boneName);
            if (bone < 0 || !timelines.is_object()) {
                skip("timelines of unknown bone '" + boneName + "' in '" + animation.name + "'");
                continue;
            }
            BoneTimeline out{bone, {}, {}, {}, {}, {}, {}, {}};
            float& duration = animation.duration;
            for (const auto& [kind, keys] : timelines.items()) {
                // Must list the same kinds that are read below. A kind added to only one of the
                // two places would be either reported although it is applied, or dropped without a
                // word.
                static const std::set<std::string> applied{"rotate",     "translate", "scale", "translatex",
                                                           "translatey", "scalex",    "scaley"};
                if (!applied.count(kind) && !keys.empty()) notApplied(timelineLabel(kind));
            }
            if (auto it = timelines.find("rotate"); it != timelines.end()) {
                out.rotate = readKeys<RotateKey>(*it, duration, [](const json& k) {
                    // The angle may be stored under either name; "angle" wins when both are
                    // present. It is an offset from the setup rotation, so 0 is the neutral
                    // default.
                    return RotateKey{keyTime(k), number(k, "angle", number(k, "value", 0))};
                });
            }
            if (auto it = timelines.find("translate"); it != timelines.end()) {
                out.translate = readKeys<Vec2Key>(*it, duration, [this](const json& k) {
                    // Translations are lengths and take the reader's scale, like the bone
                    // positions they are added to.
                    return Vec2Key{keyTime(k), number(k, "x", 0) * scale_, number(k, "y", 0) * scale_};
                });
            }
            if (auto it = timelines.find("scale"); it != timelines.end()) {
                out.scale = readKeys<Vec2Key>(*it, duration, [](const json& k) {
                    // Factors on the setup scale: a missing axis must be 1 to change nothing, and
                    // the reader's length scale does not apply.
                    return Vec2Key{keyTime(k), number(k, "x", 1), number(k, "y", 1)};
                });
            }
            // Newer exports may key each axis on its own.
            const std::pair<const char*, std::vector<ValueKey>*> axes[] = {{"translatex", &out.translateX},
                                                                           {"translatey", &out.translateY}};
            for (const auto& [kind, target] : axes) {
                if (auto it = timelines.find(kind); it != timelines.end())
                    *target = readKeys<ValueKey>(*it, duration, [this](const json& k) {
                        return ValueKey{keyTime(k), number(k, "value", 0) * scale_};
                    });
            }
            const std::pair<const char*, std::vector<ValueKey>*> scales[] = {{"scalex", &out.scaleX},
                                                                             {"scaley", &out.scaleY}};
            for (const auto& [kind, target] : scales) {
                if (auto it = timelines.find(kind); it != timelines.end())
                    *target = readKeys<ValueKey>(*it, duration, [](const json& k) {
                        return ValueKey{keyTime(k), number(k, "value", 1)};
                    });
            }
            animation.bones.push_back(std::move(out));
        }
    }

    void readIkTimelines(Animation& animation, const json& constraints) {
        for (const auto& [constraintName, keys] : constraints.items()) {
            // Relies on the indexes rewritten after the constraints were sorted.
            int constraint = indexOf(iks_, constraintName);
            if (constraint < 0) {
                skip("timeline of unknown ik constraint '" + constraintName + "' in '" + animation.name + "'");
                continue;
            }
            IkTimeline out{constraint, readKeys<IkKey>(keys, animation.duration, [](const json& k) {
                               // The mix is limited at each key, so a blend between two keys stays
                               // within 0 and 1 as well.
                               return IkKey{keyTime(k), std::clamp(number(k, "mix", 1), 0.f, 1.f),
                                            flag(k, "bendPositive", true) ? 1 : -1};
                           })};
            animation.ik.push_back(std::move(out));
        }
    }

    void readSlotTimelines(Animation& animation, const json& slots) {
        for (const auto& [slotName, timelines] : slots.items()) {
            int slot = indexOf(slots_, slotName);
            if (slot < 0 || !timelines.is_object()) {
                skip("timelines of unknown slot '" + slotName + "' in '" + animation.name + "'");
                continue;
            }
            SlotTimeline out{slot, {}, {}};
            const std::string slotLabel = slotName;  // a lambda may not capture a structured binding
            float& duration = animation.duration;
            for (const auto& [kind, keys] : timelines.items()) {
                if (kind != "attachment" && kind != "color" && kind != "rgba" && !keys.empty())
                    notApplied(timelineLabel(kind));
            }
            if (auto it = timelines.find("attachment"); it != timelines.end()) {
                out.attachment = readKeys<AttachmentKey>(*it, duration, [](const json& k) {
                    // A key without a string name is kept with an empty one, since hiding the
                    // attachment is a change of its own.
                    return AttachmentKey{keyTime(k), text(k, "name")};
                });
            }
            // Older exports call the colour timeline "color", newer "rgba".
            for (const char* timelineName : {"color", "rgba"}) {
                auto it = timelines.find(timelineName);
                if (it == timelines.end()) continue;
                out.color = readKeys<ColorKey>(*it, duration, [&](const json& k) {
                    ColorKey key{keyTime(k), engine::Color4F::WHITE};
                    // On failure the key stays in place as white instead of being dropped, so the
                    // neighbouring keys do not blend across the gap.
                    if (!parseColor(text(k, "color"), key.color)) skip("colour key of slot '" + slotLabel + "'");
                    return key;
                });
            }
            animation.slots.push_back(std::move(out));
        }
    }

    void readEventKeys(Animation& animation, const json& keys) {
        for (const json& key : keys) {
            if (!key.is_object()) continue;
            std::string name = text(key, "name");
            int event = indexOf(events_, name);
            if (event < 0) {
                skip("key of unknown event '" + name + "' in '" + animation.name + "'");
                continue;
            }
            const EventData& data = data_.events[static_cast<size_t>(event)];
            // The key's own string wins even when it is empty; the event's default is used only
            // when the key has no string.
            animation.events.push_back({keyTime(key), event, text(key, "string", data.stringValue)});
            animation.duration = std::max(animation.duration, animation.events.back().time);
        }
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const EventKey& l, const EventKey& r) { return l.time < r.time; });
    }

    // Owned by the caller and filled in place, so it has to outlive the reader.
    SkeletonData& data_;
    float scale_;
    // Each map goes from a name to the index in the vector of the same kind in data_. An entry is
    // added together with its element, so a hit is always a usable index.
    std::unordered_map<std::string, int> bones_, slots_, iks_, skins_, events_, animations_;
    // A set, so that each kind of content is listed once however often it occurs, and in sorted
    // order.
    std::set<std::string> notApplied_;
};

/// Index of the key segment holding `time`: the last key at or before it,
/// -1 when time precedes the first key.
template <typename Key>
int keyBefore(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than `time`, and the one before it is the answer. With
    // keys at 0, 1, 1 and 2, a time of 1 gives index 2, the second of the equal pair. Past the end
    // the last index comes back, so the final key holds.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

/// Fraction of the way from key i to key i + 1 at `time` (0 at the last key).
template <typename Key>
float fraction(const std::vector<Key>& keys, int i, float time) {
    // Takes an `i` that is not negative, as keyBefore returns it once a key was reached. Callers
    // read key i + 1 only when the result is above 0, and this check is what guarantees that it
    // exists.
    if (static_cast<size_t>(i) + 1 >= keys.size()) return 0;
    float start = keys[static_cast<size_t>(i)].time, end = keys[static_cast<size_t>(i) + 1].time;
    // Keys at 1 and 3 give (1.5 - 1) / (3 - 1) = 0.25 at time 1.5. The comparison avoids a
    // division by zero for two keys of equal time.
    return end > start ? (time - start) / (end - start) : 0;
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

/// The value of a single-value timeline at `time`; false before its first key.
bool sample(const std::vector<ValueKey>& keys, float time, float& out) {
    int i = keyBefore(keys, time);
    // `out` is left unset here, so the caller may read it only after a result of true.
    if (i < 0) return false;
    float t = fraction(keys, i, time);
    float from = keys[static_cast<size_t>(i)].value;
    out = t > 0 ? lerp(from, keys[static_cast<size_t>(i) + 1].value, t) : from;
    return true;
}

}  // namespace

// The pointer refers into this skin's own map and is valid only as long as the skin is. Null means
// that the slot has no attachments in this skin or none of that name.
const AttachmentData* SkinData::find(int slot, const std::string& attachmentName) const {
    auto bySlot = attachments.find(slot);
    if (bySlot == attachments.end()) return nullptr;
    auto found = bySlot->second.find(attachmentName);
    return found == bySlot->second.end() ? nullptr : &found->second;
}

// Neither half looks at the event keys, so posing at a time fires no events.
void Animation::apply(Skeleton& skeleton, float time) const {
    applyBones(skeleton, time);
    applyIkAndSlots(skeleton, time);
}

// Values are computed from the setup data, not from the bone's present state, so applying the same
// time twice gives the same pose. Channels without a key yet keep what was there. Bone indexes are
// used unchecked: the skeleton must come from the same SkeletonData as this animation.
void Animation::applyBones(Skeleton& skeleton, float time) const {
    std::vector<Bone>& bones = skeleton.getBones();
    // `this->` is needed because the local `bones` of the skeleton hides the member that holds the
    // timelines.
    for (const BoneTimeline& timeline : this->bones) {
        Bone& bone = bones[static_cast<size_t>(timeline.bone)];
        const BoneData& setup = bone.getData();
        if (int i = keyBefore(timeline.rotate, time); i >= 0) {
            float from = timeline.rotate[static_cast<size_t>(i)].angle;
            float t = fraction(timeline.rotate, i, time);
            float to = t > 0 ? timeline.rotate[static_cast<size_t>(i) + 1].angle : from;
            // The shorter way round.
            float delta = std::remainder(to - from, 360.f);
            bone.setRotation(setup.rotation + from + delta * t);
        }
        if (int i = keyBefore(timeline.translate, time); i >= 0) {
            const Vec2Key& from = timeline.translate[static_cast<size_t>(i)];
            float t = fraction(timeline.translate, i, time);
            const Vec2Key& to = t > 0 ? timeline.translate[static_cast<size_t>(i) + 1] : from;
            bone.setX(setup.x + lerp(from.x, to.x, t));
            bone.setY(setup.y + lerp(from.y, to.y, t));
        }
        if (int i = keyBefore(timeline.scale, time); i >= 0) {
            const Vec2Key& from = timeline.scale[static_cast<size_t>(i)];
            float t = fraction(timeline.scale, i, time);
            const Vec2Key& to = t > 0 ? timeline.scale[static_cast<size_t>(i) + 1] : from;
            // Multiplied, not added: a setup scale of 2 with keys 1 and 1.5 gives 2 * 1.25 = 2.5
            // halfway.
            bone.setScaleX(setup.scaleX * lerp(from.x, to.x, t));
            bone.setScaleY(setup.scaleY * lerp(from.y, to.y, t));
        }
        // Runs after the joint timelines, so where both key an axis the split value replaces the
        // joint one. The other axis keeps its joint value.
        float value;
        if (sample(timeline.translateX, time, value)) bone.setX(setup.x + value);
        if (sample(timeline.translateY, time, value)) bone.setY(setup.y + value);
        if (sample(timeline.scaleX, time, value)) bone.setScaleX(setup.scaleX * value);
        if (sample(timeline.scaleY, time, value)) bone.setScaleY(setup.scaleY * value);
    }
}

void Animation::applyIkAndSlots(Skeleton& skeleton, float time) const {
    std::vector<IkConstraint>& constraints = skeleton.getIkConstraints();
    for (const IkTimeline& timeline : ik) {
        if (static_cast<size_t>(timeline.constraint) >= constraints.size()) continue;
        int i = keyBefore(timeline.keys, time);
        if (i < 0) continue;
        const IkKey& from = timeline.keys[static_cast<size_t>(i)];
        float t = fraction(timeline.keys, i, time);
        IkConstraint& constraint = constraints[static_cast<size_t>(timeline.constraint)];
        // Only sets the parameters of the constraint; nothing here turns a bone.
        constraint.setMix(t > 0 ? lerp(from.mix, timeline.keys[static_cast<size_t>(i) + 1].mix, t) : from.mix);
        // The bend flips at a key, it does not blend.
        constraint.setBendDirection(from.bendDirection);
    }
    std::vector<Slot>& slots = skeleton.getSlots();
    for (const SlotTimeline& timeline : this->slots) {
        // A name cannot be blended, so the attachment switches at its key and stays until the next
        // one.
        if (int i = keyBefore(timeline.attachment, time); i >= 0) {
            skeleton.showAttachment(timeline.slot, timeline.attachment[static_cast<size_t>(i)].name);
        }
        if (int i = keyBefore(timeline.color, time); i >= 0) {
            const engine::Color4F& from = timeline.color[static_cast<size_t>(i)].color;
            float t = fraction(timeline.color, i, time);
            const engine::Color4F& to = t > 0 ? timeline.color[static_cast<size_t>(i) + 1].color : from;
            // The key's colour replaces the slot's colour outright; unlike a bone's scale, it is
            // not combined with the setup colour.
            slots[static_cast<size_t>(timeline.slot)].getColor() = {lerp(from.r, to.r, t), lerp(from.g, to.g, t),
                                                                    lerp(from.b, to.b, t), lerp(from.a, to.a, t)};
        }
    }
}

std::shared_ptr<const SkeletonData> SkeletonData::readJson(const std::string& text, float scale,
                                                           const std::string& name) {
    auto data = std::make_shared<SkeletonData>();
    // Set before anything is read, as the reader's log lines take the name from the data.
    data->name = name;
    // A NaN or infinite scale would spread into every length. Zero and negative values pass
    // through unchanged.
    if (!std::isfinite(scale)) scale = 1;
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next. The null argument means that no parser callback is used.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log("spine: skeleton '%s' is not valid JSON; using an empty skeleton", name.c_str());
        return data;
    }
    // The reader and its name maps live only for this statement; the data keeps plain indexes and
    // names.
    Reader(*data, scale).read(root);
    return data;
}

// A linear scan, as the maps used for reading are gone by now; a caller that needs the index often
// does better to keep it. Bone names are unique after reading, so the first match is the only one.
// -1 means not found.
int SkeletonData::findBoneIndex(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findEventIndex(const std::string& eventName) const {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].name == eventName) return static_cast<int>(i);
    }
    return -1;
}

// Gives the position after sorting by order, the same index that IkTimeline::constraint holds.
int SkeletonData::findIkConstraintIndex(const std::string& constraintName) const {
    for (size_t i = 0; i < ikConstraints.size(); ++i) {
        if (ikConstraints[i].name == constraintName) return static_cast<int>(i);
    }
    return -1;
}

// The pointer refers into the skins vector, so it lasts only while this SkeletonData is alive and
// that vector is unchanged. Null when there is no such skin, which getDefaultSkin passes on.
const SkinData* SkeletonData::findSkin(const std::string& skinName) const {
    for (const SkinData& skin : skins) {
        if (skin.name == skinName) return &skin;
    }
    return nullptr;
}

// Same lifetime as for findSkin: whoever keeps the pointer must also keep the shared data alive.
const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
    for (const Animation& animation : animations) {
        if (animation.name == animationName) return &animation;
    }
    return nullptr;
}

}  // namespace spine
