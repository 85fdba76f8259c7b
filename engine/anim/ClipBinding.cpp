/*
 * Turns the curves of a clip into tracks that write to transforms, flags and registered setters.
 * The constructor does the name work once: it finds each curve's object by path, and Bind sorts
 * the curve into a track by its property name. Sample then evaluates the tracks at a given time
 * and writes the results, passing over targets that are gone. Tracks hold plain pointers into the
 * clip's curves, so those curves must stay in place as long as the binding is used.
 */
#include "engine/anim/ClipBinding.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine {

// Template arguments are cut before the namespace, since they may hold "::" themselves:
// "engine::Foo<engine::Bar>" becomes "engine::Foo", then "Foo". The other order would leave
// "Bar>". If demangling fails, the raw name goes through the same cuts.
std::string ComponentTypeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates with malloc and name already holds a copy; free accepts the null of a
  // failed call.
  std::free(demangled);
  if (const size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

namespace {

enum class Kind { Position, Euler, Scale, Active, Enabled, Color, Float, Unknown };

struct Property {
  Kind kind = Kind::Unknown;
  // Also the colour channel, 0 to 3 for r, g, b, a, when kind is Color.
  int axis = 0;
  std::string binding;  // component type (Enabled), binding name (Color, Float)
};

int AxisOf(std::string_view s) { return s == "x" ? 0 : s == "y" ? 1 : s == "z" ? 2 : -1; }
int ChannelOf(std::string_view s) { return s == "r" ? 0 : s == "g" ? 1 : s == "b" ? 2 : s == "a" ? 3 : -1; }

// A name without a component part belongs to SpriteRenderer: "color" becomes
// "SpriteRenderer.color", while "Image.color" stays as it is.
std::string WithRenderer(std::string_view binding) {
  return binding.find('.') == std::string_view::npos ? "SpriteRenderer." + std::string(binding)
                                                     : std::string(binding);
}

// Splits at the last dot and tries the special forms before the general one. "localPosition.y"
// gives Position with axis 1, "color.a" gives the same result as "alpha", and "Foo.x" passes the
// axis test but no transform head, so it ends as a Float named "Foo.x". A name without a dot,
// other than "active" and "alpha", stays Unknown.
Property ParseProperty(std::string_view name) {
  Property p;
  if (name == "active") return {Kind::Active, 0, {}};
  if (name == "alpha") return {Kind::Color, 3, "SpriteRenderer.color"};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return p;
  const std::string_view head = name.substr(0, dot), tail = name.substr(dot + 1);
  if (const int axis = AxisOf(tail); axis >= 0) {
    if (head == "localPosition") return {Kind::Position, axis, {}};
    if (head == "localEulerAngles") return {Kind::Euler, axis, {}};
    if (head == "localScale") return {Kind::Scale, axis, {}};
  }
  if (tail == "enabled") return {Kind::Enabled, 0, std::string(head)};
  if (const int channel = ChannelOf(tail); channel >= 0) {
    // Looks only at the last part of the head, so "color.g" and "Light.color.g" both count as
    // colours.
    const std::string_view last = head.substr(head.rfind('.') == std::string_view::npos ? 0 : head.rfind('.') + 1);
    if (last == "color" || last == "colour") return {Kind::Color, channel, WithRenderer(head)};
  }
  return {Kind::Float, 0, std::string(name)};
}

// Compares the exact class name, so naming a base class does not find a derived component. With
// several of one type the first in the list wins.
Component* FindComponentByType(GameObject* go, std::string_view type) {
  for (const auto& c : go->components())
    if (!c->IsDestroying() && ComponentTypeName(*c) == type) return c.get();
  return nullptr;
}

}  // namespace

// A null clip or root leaves the binding without tracks, and Sample then does nothing.
ClipBinding::ClipBinding(GameObject* root, AnimationClipRef clip, std::set<std::string>& reported)
    : clip_(std::move(clip)) {
  if (!clip_ || !root) return;
  auto resolve = [&](const std::string& path) -> GameObject* {
    if (path.empty()) return root;
    Transform* t = root->transform()->Find(path);
    if (!t) {
      std::string message = "Animation: clip '" + clip_->name() + "' on '" + root->name() + "': no object at path '" +
                            path + "'; its curves are skipped";
      // insert succeeds only for a message not yet in the set, so ten curves on the same missing
      // path log one warning.
      if (reported.insert(message).second) Log::Warning(message);
      return nullptr;
    }
    return t->gameObject();
  };
  for (const ClipCurve& c : clip_->curves())
    if (GameObject* target = resolve(c.path)) Bind(c, target, reported);
  for (const ClipSpriteCurve& c : clip_->spriteCurves()) {
    GameObject* target = resolve(c.path);
    if (!target) continue;
    const std::string name = WithRenderer(c.property);
    auto binding = AnimationBindings::FindSprite(name);
    if (!binding) {
      AnimationBindings::ReportUnknown(name, "Animation: no sprite binding '" + name + "' is registered (clip '" +
                                                 clip_->name() + "'); its sprite frames are skipped");
      continue;
    }
    SpriteTrack track;
    track.target = target;
    track.binding = std::move(binding);
    track.curve = &c;
    sprites_.push_back(std::move(track));
  }
}

// Curves of one transform share a track, so x, y and z reach it in a single setter call. The
// returned reference holds only until the next track is added; use it at once.
ClipBinding::TransformTrack& ClipBinding::TrackFor(Transform* t) {
  for (TransformTrack& track : transforms_)
    if (track.target == t) return track;
  TransformTrack track;
  track.target = t;
  transforms_.push_back(track);
  return transforms_.back();
}

// Matches by object and binding name, so the r, g, b and a curves of one colour meet in one track
// while two colours on the same object stay apart.
ClipBinding::ColorTrack& ClipBinding::ColorTrackFor(GameObject* target, const std::string& name) {
  for (ColorTrack& track : colors_)
    if (track.target == target && track.name == name) return track;
  ColorTrack track;
  track.target = target;
  track.name = name;
  colors_.push_back(std::move(track));
  return colors_.back();
}

// A case that binds its curve returns; one that breaks out of the switch reaches the
// unknown-binding report at the end. If two curves drive the same axis or channel, the later
// replaces the earlier, whereas float and flag curves each get their own track and run in clip
// order.
void ClipBinding::Bind(const ClipCurve& c, GameObject* target, std::set<std::string>& reported) {
  const Property p = ParseProperty(c.property);
  switch (p.kind) {
    case Kind::Position: TrackFor(target->transform()).position[p.axis] = &c.curve; return;
    case Kind::Euler: TrackFor(target->transform()).euler[p.axis] = &c.curve; return;
    case Kind::Scale: TrackFor(target->transform()).scale[p.axis] = &c.curve; return;
    case Kind::Active: {
      FlagTrack track;
      track.object = target;
      track.curve = &c.curve;
      flags_.push_back(std::move(track));
      return;
    }
    case Kind::Enabled:
      if (Component* component = FindComponentByType(target, p.binding)) {
        FlagTrack track;
        track.component = component;
        track.curve = &c.curve;
        flags_.push_back(std::move(track));
      } else {
        std::string message = "Animation: clip '" + clip_->name() + "': object '" + target->name() +
                              "' has no component '" + p.binding + "' to enable";
        if (reported.insert(message).second) Log::Warning(message);
      }
      return;
    case Kind::Color: {
      auto binding = AnimationBindings::FindColor(p.binding);
      // Checked before a track is made, so Sample can rely on each colour track having a binding.
      if (!binding) break;
      ColorTrack& track = ColorTrackFor(target, p.binding);
      track.binding = std::move(binding);
      track.channel[p.axis] = &c.curve;
      return;
    }
    case Kind::Float: {
      auto binding = AnimationBindings::FindFloat(p.binding);
      if (!binding) break;
      FloatTrack track;
      track.target = target;
      track.binding = std::move(binding);
      track.curve = &c.curve;
      floats_.push_back(std::move(track));
      return;
    }
    case Kind::Unknown: break;
  }
  // Unknown properties carry no binding name, so the property itself is reported. For "alpha" the
  // message names "SpriteRenderer.color" and adds the property, so the clip's author can find it.
  const std::string name = p.binding.empty() ? c.property : p.binding;
  std::string message = "Animation: clip '" + clip_->name() + "': no binding is registered for '" + name + "'";
  if (name != c.property) message += " (property " + c.property + ")";
  AnimationBindings::ReportUnknown(name, message + "; it is skipped");
}

void ClipBinding::Sample(float time) {
  for (TransformTrack& track : transforms_) {
    Transform* t = track.target.get();
    if (!t) continue;
    // Starts from the current value so that axes without a curve keep theirs: with only a y curve
    // giving 2, (3, 0, 5) becomes (3, 2, 5).
    auto apply = [time](const AnimationCurve* const* curves, Vector3 v) {
      float* parts[3] = {&v.x, &v.y, &v.z};
      for (int i = 0; i < 3; ++i)
        if (curves[i]) *parts[i] = curves[i]->Evaluate(time);
      return v;
    };
    // Without any curve for a part its setter is not called, which leaves position, rotation or
    // scale to other code.
    if (track.position[0] || track.position[1] || track.position[2])
      t->SetLocalPosition(apply(track.position, t->localPosition()));
    if (track.euler[0] || track.euler[1] || track.euler[2])
      t->SetLocalEulerAngles(apply(track.euler, t->localEulerAngles()));
    if (track.scale[0] || track.scale[1] || track.scale[2]) t->SetLocalScale(apply(track.scale, t->localScale()));
  }
  for (FloatTrack& track : floats_)
    if (GameObject* go = track.target.get()) track.binding->set(go, track.curve->Evaluate(time));
  for (ColorTrack& track : colors_) {
    GameObject* go = track.target.get();
    if (!go) continue;
    // A binding without a getter starts from white, so channels without a curve are written as
    // white's. A getter that returns no colour skips the track for this sample.
    std::optional<Color> current = track.binding->get ? track.binding->get(go) : Color::white();
    if (!current) continue;
    Color c = *current;
    float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int i = 0; i < 4; ++i)
      if (track.channel[i]) *parts[i] = track.channel[i]->Evaluate(time);
    track.binding->set(go, c);
  }
  for (SpriteTrack& track : sprites_) {
    GameObject* go = track.target.get();
    if (!go) continue;
    const auto& keys = track.curve->keys;
    // Finds the last key at or before time, which needs keys sorted by time. With keys at 0, 0.5
    // and 1, time 0.7 finds the key at 1 and steps back to index 1. A time before the first key
    // shows key 0.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const SpriteKey& k) { return t < k.time; });
    const int index = after == keys.begin() ? 0 : static_cast<int>(after - keys.begin()) - 1;
    // shown starts at -1, so the first sample sets a sprite; after that, one set by other code
    // stays until the key changes.
    if (index == track.shown) continue;
    track.shown = index;
    track.binding->set(go, keys[index].sprite);
  }
  // Flags last: deactivating an object (perhaps this player's own) must not cut the other curves short.
  for (FlagTrack& track : flags_) {
    // Flags are curves too: 0.5 and above means on. The setters below run only when the state
    // really changes.
    const bool on = track.curve->Evaluate(time) >= 0.5f;
    if (GameObject* go = track.object.get()) {
      if (go->activeSelf() != on) go->SetActive(on);
    } else if (Component* component = track.component.get()) {
      if (component->enabled() != on) component->SetEnabled(on);
    }
  }
}

}  // namespace engine
