/*
 * Builds animation clips, either through setter calls from code or from JSON through Read. Read
 * takes the plain fields first, then the curves, then the events, and its helpers add to the clip
 * through the same setters, so length growth and sorting work alike on both routes. The first
 * problem ends the read: the helper writes the place and the cause into error, and the half-built
 * clip is dropped. The length has to be read before curves and events, because setting it stops
 * the growth and bounds the event times.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/anim/JsonRead.h"

namespace engine {

using animjson::Describe;
using animjson::Element;
using animjson::Member;
using animjson::Problem;

// Raises a negative length to 0 and turns Cover off from then on: after SetLength(1), a key at 2
// leaves the length at 1.
void AnimationClip::SetLength(float seconds) {
  length_ = std::max(0.0f, seconds);
  lengthSet_ = true;
}

// Only ever grows the length: end times 0.5, 1.2 and 0.8 added in turn give 1.2.
void AnimationClip::Cover(float time) {
  if (!lengthSet_) length_ = std::max(length_, time);
}

// Path and property together identify a curve, so a second one for the same pair takes the place
// of the first and keeps its position in the list. Replacing a long curve with a shorter one does
// not shrink the length, since Cover never goes back.
void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
  Cover(curve.endTime());
  for (ClipCurve& c : curves_) {
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return;
    }
  }
  curves_.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::SetSpriteCurve(std::string path, std::string property, std::vector<SpriteKey> keys) {
  // Stable, so keys with equal times keep the order they were given in. The next line relies on
  // the sort to find the latest time at the back.
  std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  if (!keys.empty()) Cover(keys.back().time);
  spriteCurves_.push_back({std::move(path), std::move(property), std::move(keys)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  Cover(event.time);
  // The upper bound places the new event behind those with the same time, so simultaneous events
  // stay in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

namespace {

// Sprite frames are told apart by the value of their first key.
bool IsSpriteCurve(const JsonView& keys) { return keys[0].isArray() && keys[0][1].isString(); }

// Names the on/off properties, whose value must jump and not blend. The suffix ".enabled" is 8
// characters long, so the size test asks for at least one character before the dot.
bool IsStepProperty(std::string_view property) {
  return property == "active" || (property.size() > 8 && property.ends_with(".enabled"));
}

// Appends to out and compares each time with the last key there, so out must come in empty. Times
// must strictly increase: [[0, "a"], [0, "b"]] fails at the time of the second key. Unlike
// SetSpriteCurve, which sorts, a file in the wrong order is refused.
bool ReadSpriteKeys(const JsonView& keys, const std::string& where, std::vector<SpriteKey>& out, std::string& error) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const JsonView k = keys[i];
    const std::string at = Element(where, i);
    SpriteKey key;
    if (!k.isArray() || k.size() != 2) {
      error = Problem(at, "expected [time, \"sprite name\"], got " + Describe(k));
      return false;
    }
    if (!animjson::ReadFloat(k[0], key.time)) {
      error = Problem(Element(at, 0), "expected a time in seconds, got " + Describe(k[0]));
      return false;
    }
    if (!k[1].isString()) {
      error = Problem(Element(at, 1), "expected a sprite name, got " + Describe(k[1]));
      return false;
    }
    if (!out.empty() && key.time <= out.back().time) {
      error = Problem(Element(at, 0), "key times must increase");
      return false;
    }
    key.sprite = k[1].asString();
    out.push_back(std::move(key));
  }
  return true;
}

bool ReadCurve(const JsonView& c, const std::string& at, AnimationClip& clip, std::string& error) {
  if (!c.isObject()) {
    error = Problem(at, "expected a curve {\"path\", \"property\", \"keys\"}, got " + Describe(c));
    return false;
  }
  // Unknown keys are refused so that a misspelt "tangents" is reported and not silently ignored.
  for (const std::string& key : c.keys()) {
    if (key != "path" && key != "property" && key != "keys" && key != "tangents") {
      error = Problem(Member(at, key), "unknown key (expected path, property, keys, tangents)");
      return false;
    }
  }
  const JsonView path = c.get("path"), property = c.get("property"), keys = c.get("keys");
  // A missing path is accepted, while a missing property is refused just below.
  if (path.exists() && !path.isString()) {
    error = Problem(Member(at, "path"), "expected a path such as \"Body/Eyes\", got " + Describe(path));
    return false;
  }
  if (!property.isString() || property.asString().empty()) {
    error = Problem(Member(at, "property"), "expected a property name such as \"localPosition.x\", got " +
                                                Describe(property));
    return false;
  }
  // An empty list has to stop here, because IsSpriteCurve looks at the first key without checking
  // that there is one.
  if (!keys.isArray() || keys.size() == 0) {
    error = Problem(Member(at, "keys"), "expected a list of keys, got " + Describe(keys));
    return false;
  }
  const std::string name = property.asString();
  // The first key settles the kind for the whole curve. In [[0, "a"], [1, 2]] the second key is
  // then read as a sprite key and fails at its value.
  if (IsSpriteCurve(keys)) {
    std::vector<SpriteKey> frames;
    if (!ReadSpriteKeys(keys, Member(at, "keys"), frames, error)) return false;
    clip.SetSpriteCurve(path.asString(), name, std::move(frames));
    return true;
  }
  AnimationCurve curve;
  JsonView tangents = c.get("tangents");
  if (!animjson::ReadCurveKeys(keys, tangents, at, curve, error)) return false;
  // An on/off property holds each value until the next key. The empty list of given tangents makes
  // ComputeTangents overwrite the slopes of every key, even those written in the file. Without
  // this, keys [0, true] and [1, false] would read 0.5 halfway under the default smooth mode.
  if (IsStepProperty(name)) {
    std::vector<Keyframe> k = curve.keys();
    ComputeTangents(k, TangentMode::Constant, {});
    curve = AnimationCurve(std::move(k));
  }
  clip.SetCurve(path.asString(), name, std::move(curve));
  return true;
}

// Goes through the keys in whatever order they come, so whether the required ones were there can
// only be checked after the loop.
bool ReadEvent(const JsonView& e, const std::string& at, AnimationClip& clip, std::string& error) {
  if (!e.isObject()) {
    error = Problem(at, "expected an event {\"time\", \"function\"}, got " + Describe(e));
    return false;
  }
  AnimationEvent event;
  for (const std::string& key : e.keys()) {
    const JsonView v = e.get(key);
    const std::string where = Member(at, key);
    if (key == "time") {
      if (!animjson::ReadFloat(v, event.time) || event.time < 0) {
        error = Problem(where, "expected a time of at least 0 seconds, got " + Describe(v));
        return false;
      }
    } else if (key == "function") {
      if (!v.isString() || v.asString().empty()) {
        error = Problem(where, "expected a function name, got " + Describe(v));
        return false;
      }
      event.functionName = v.asString();
    } else if (key == "string") {
      if (!v.isString()) {
        error = Problem(where, "expected a string, got " + Describe(v));
        return false;
      }
      event.stringParameter = v.asString();
    } else if (key == "float") {
      if (!animjson::ReadFloat(v, event.floatParameter)) {
        error = Problem(where, "expected a number, got " + Describe(v));
        return false;
      }
    } else if (key == "int") {
      // The range is tested before the cast, so a number too large for an int is an error and not
      // a cut-off value.
      if (!v.isInteger() || !std::in_range<int>(v.asInteger())) {
        error = Problem(where, "expected an integer an int holds, got " + Describe(v));
        return false;
      }
      event.intParameter = static_cast<int>(v.asInteger());
    } else {
      error = Problem(where, "unknown key (expected time, function, string, float, int)");
      return false;
    }
  }
  // The time defaults to 0, so only has() tells a missing time from a written 0. The name can be
  // empty here only if "function" was absent, since the loop refuses an empty one.
  if (!e.has("time") || event.functionName.empty()) {
    error = Problem(at, "an event needs a \"time\" and a \"function\"");
    return false;
  }
  clip.AddEvent(std::move(event));
  return true;
}

}  // namespace

// The default name holds until a "name" in the document replaces it. On success error is left as
// it was, so callers judge by the returned pointer.
std::shared_ptr<AnimationClip> AnimationClip::Read(const JsonView& json, std::string_view defaultName,
                                                   std::string& error) {
  if (!json.isObject()) {
    error = "expected a clip object, got " + Describe(json);
    return nullptr;
  }
  // Filled once, under the language's own guard for local statics, and only read afterwards, so
  // reads on several threads can share it.
  static const std::set<std::string, std::less<>> kKeys = {"name",   "length", "frameRate", "wrapMode",
                                                           "loop",   "curves", "events"};
  for (const std::string& key : json.keys()) {
    if (!kKeys.contains(key)) {
      error = Problem(key, "unknown key (expected name, length, frameRate, wrapMode, loop, curves, events)");
      return nullptr;
    }
  }
  auto clip = std::make_shared<AnimationClip>(std::string(defaultName));
  if (JsonView name = json.get("name"); name.exists()) {
    if (!name.isString()) {
      error = Problem("name", "expected a string, got " + Describe(name));
      return nullptr;
    }
    clip->name_ = name.asString();
  }
  // A short form of wrapMode that can only say Loop or Once.
  if (JsonView loop = json.get("loop"); loop.exists()) {
    if (!loop.isBool()) {
      error = Problem("loop", "expected true or false, got " + Describe(loop));
      return nullptr;
    }
    clip->wrapMode_ = loop.asBool() ? WrapMode::Loop : WrapMode::Once;
  }
  // Read after "loop" so that it wins when both are given: {"loop": true, "wrapMode": "clamp"}
  // ends as ClampForever.
  if (JsonView wrap = json.get("wrapMode"); wrap.exists()) {
    if (!wrap.isString() || !ParseWrapMode(wrap.asString(), clip->wrapMode_)) {
      error = Problem("wrapMode", "expected \"once\", \"loop\", \"pingpong\" or \"clamp\", got " + Describe(wrap));
      return nullptr;
    }
  }
  if (JsonView fps = json.get("frameRate"); fps.exists()) {
    if (!animjson::ReadFloat(fps, clip->frameRate_) || clip->frameRate_ <= 0) {
      error = Problem("frameRate", "expected a positive number, got " + Describe(fps));
      return nullptr;
    }
  }
  // An explicit 0 counts as set too: the clip then keeps length 0 whatever its keys cover.
  if (JsonView length = json.get("length"); length.exists()) {
    float seconds = 0;
    if (!animjson::ReadFloat(length, seconds) || seconds < 0) {
      error = Problem("length", "expected a length of at least 0 seconds, got " + Describe(length));
      return nullptr;
    }
    clip->SetLength(seconds);
  }
  const JsonView curves = json.get("curves");
  if (curves.exists() && !curves.isArray()) {
    error = Problem("curves", "expected a list of curves, got " + Describe(curves));
    return nullptr;
  }
  for (size_t i = 0; i < curves.size(); ++i)
    if (!ReadCurve(curves[i], Element("curves", i), *clip, error)) return nullptr;
  const JsonView events = json.get("events");
  if (events.exists() && !events.isArray()) {
    error = Problem("events", "expected a list of events, got " + Describe(events));
    return nullptr;
  }
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string at = Element("events", i);
    if (!ReadEvent(events[i], at, *clip, error)) return nullptr;
    // Applies only to a length given in the file, because otherwise AddEvent has already stretched
    // the clip over the event. With length 1.2, an event at 1.5 is refused.
    if (clip->lengthSet_ && events[i].get("time").asNumber() > clip->length_) {
      error = Problem(Member(at, "time"), "the event lies after the end of the clip (length " +
                                              std::to_string(clip->length_) + ")");
      return nullptr;
    }
  }
  return clip;
}

}  // namespace engine
