/*
 * Builds a state machine from JSON and decides which clip a state plays. Read takes triggers
 * first, then states, then the default state and the transitions, because the later parts name
 * earlier ones and are stored as indexes into their lists. The first problem ends the reading with
 * an error text and a null result, so a caller never gets a half-read controller. An
 * AnimatorOverrideController borrows the machine of another controller and puts replacements,
 * keyed by the original clip's name, in front of its clips.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <set>

#include "engine/anim/JsonRead.h"

namespace engine {

using animjson::Describe;
using animjson::Element;
using animjson::Member;
using animjson::Problem;

// Goes through ClipFor, so an override controller lists its replacements. States without a clip
// are left out, and a shared clip appears once, at its first state.
std::vector<AnimationClipRef> RuntimeAnimatorController::animationClips() const {
  std::vector<AnimationClipRef> out;
  const auto machine = stateMachine();
  if (!machine) return out;
  for (const AnimatorState& s : machine->states()) {
    AnimationClipRef clip = ClipFor(s);
    if (clip && std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(std::move(clip));
  }
  return out;
}

int AnimatorController::AddState(std::string name, AnimationClipRef clip, float speed) {
  // A braced list is evaluated from left to right, so the name is read before clip is moved away.
  // With no path at hand, the clip's name fills that field.
  states_.push_back({std::move(name), clip ? clip->name() : std::string(), std::move(clip), speed});
  return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddTrigger(std::string name) {
  triggers_.push_back(std::move(name));
  return static_cast<int>(triggers_.size()) - 1;
}

// Gives the first match or -1. AddState does not check for duplicates, so a second state of the
// same name is reachable by index only.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i] == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Strict, so that a misspelt key is reported and not silently ignored. The set is sorted: "form"
// in a transition is answered with "canTransitionToSelf, exitTime, from, to, trigger".
bool CheckKeys(const JsonView& v, const std::set<std::string, std::less<>>& allowed, const std::string& at,
               std::string& error) {
  for (const std::string& key : v.keys()) {
    if (!allowed.contains(key)) {
      std::string list;
      for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
      error = Problem(Member(at, key), "unknown key (expected " + list + ")");
      return false;
    }
  }
  return true;
}

// Turns names into indexes of c, whose triggers and states must all have been read. out is
// expected to be freshly made, because keys that are absent leave its fields untouched.
bool ReadTransition(const JsonView& t, const std::string& at, AnimatorController& c, AnimatorTransition& out,
                    std::string& error) {
  if (!t.isObject()) {
    error = Problem(at, "expected a transition {\"from\", \"to\", \"trigger\" or \"exitTime\"}, got " + Describe(t));
    return false;
  }
  if (!CheckKeys(t, {"from", "to", "trigger", "exitTime", "canTransitionToSelf"}, at, error)) return false;
  auto stateIndex = [&](const char* key, int& index) {
    const JsonView v = t.get(key);
    // An absent key is no string and so fails as well, which makes "to" mandatory.
    index = v.isString() ? c.FindState(v.asString()) : -1;
    if (index < 0) error = Problem(Member(at, key), "expected the name of a state, got " + Describe(v));
    return index >= 0;
  };
  const JsonView from = t.get("from");
  // These two words are taken before state names, so a state called "*" or "Any State" cannot be
  // given as a source.
  if (from.exists() && !(from.isString() && (from.asString() == "*" || from.asString() == "Any State"))) {
    if (!stateIndex("from", out.from)) return false;
  }
  if (!stateIndex("to", out.to)) return false;
  if (const JsonView trigger = t.get("trigger"); trigger.exists()) {
    out.trigger = trigger.isString() ? c.FindTrigger(trigger.asString()) : -1;
    if (out.trigger < 0) {
      error = Problem(Member(at, "trigger"), "expected one of the controller's triggers, got " + Describe(trigger));
      return false;
    }
  }
  if (const JsonView exit = t.get("exitTime"); exit.exists()) {
    // Values above 1 are fine: 2.5 waits until halfway through the third pass.
    if (!animjson::ReadFloat(exit, out.exitTime) || out.exitTime < 0) {
      error = Problem(Member(at, "exitTime"), "expected a normalised time of at least 0, got " + Describe(exit));
      return false;
    }
    out.hasExitTime = true;
  }
  if (const JsonView self = t.get("canTransitionToSelf"); self.exists()) {
    if (!self.isBool()) {
      error = Problem(Member(at, "canTransitionToSelf"), "expected true or false, got " + Describe(self));
      return false;
    }
    out.canTransitionToSelf = self.asBool();
  }
  // Without a condition the transition would be ready on every frame.
  if (out.trigger < 0 && !out.hasExitTime) {
    error = Problem(at, "a transition needs a \"trigger\" or an \"exitTime\"");
    return false;
  }
  // With an exit time alone it would interrupt whichever state plays once that time is reached,
  // ahead of the state's own transitions.
  if (out.from == AnimatorTransition::kAnyState && out.trigger < 0) {
    error = Problem(at, "a transition from any state needs a \"trigger\"");
    return false;
  }
  return true;
}

}  // namespace

// defaultName stands unless the JSON has a "name". Triggers and transitions may be left out, but
// at least one state is required.
std::shared_ptr<AnimatorController> AnimatorController::Read(const JsonView& json, std::string_view defaultName,
                                                             const ClipLoader& loadClip, std::string& error) {
  if (!json.isObject()) {
    error = "expected a controller object, got " + Describe(json);
    return nullptr;
  }
  if (!CheckKeys(json, {"name", "triggers", "defaultState", "states", "transitions"}, "", error)) return nullptr;
  auto c = std::make_shared<AnimatorController>(std::string(defaultName));
  if (const JsonView name = json.get("name"); name.exists()) {
    if (!name.isString()) {
      error = Problem("name", "expected a string, got " + Describe(name));
      return nullptr;
    }
    c->name_ = name.asString();
  }
  const JsonView triggers = json.get("triggers");
  if (triggers.exists() && !triggers.isArray()) {
    error = Problem("triggers", "expected a list of trigger names, got " + Describe(triggers));
    return nullptr;
  }
  for (size_t i = 0; i < triggers.size(); ++i) {
    const JsonView t = triggers[i];
    // A repeated name is refused because FindTrigger would only ever find the first; state names
    // below follow the same rule.
    if (!t.isString() || t.asString().empty() || c->FindTrigger(t.asString()) >= 0) {
      error = Problem(Element("triggers", i), "expected a new trigger name, got " + Describe(t));
      return nullptr;
    }
    c->AddTrigger(t.asString());
  }
  const JsonView states = json.get("states");
  if (!states.isArray() || states.size() == 0) {
    error = Problem("states", "expected a list of states, got " + Describe(states));
    return nullptr;
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const JsonView s = states[i];
    const std::string at = Element("states", i);
    if (!s.isObject()) {
      error = Problem(at, "expected a state {\"name\", \"clip\"}, got " + Describe(s));
      return nullptr;
    }
    if (!CheckKeys(s, {"name", "clip", "speed"}, at, error)) return nullptr;
    const JsonView name = s.get("name"), clip = s.get("clip"), speed = s.get("speed");
    if (!name.isString() || name.asString().empty() || c->FindState(name.asString()) >= 0) {
      error = Problem(Member(at, "name"), "expected a new state name, got " + Describe(name));
      return nullptr;
    }
    if (clip.exists() && !clip.isString()) {
      error = Problem(Member(at, "clip"), "expected a clip path, got " + Describe(clip));
      return nullptr;
    }
    AnimatorState state;
    state.name = name.asString();
    if (speed.exists() && !animjson::ReadFloat(speed, state.speed)) {
      error = Problem(Member(at, "speed"), "expected a number, got " + Describe(speed));
      return nullptr;
    }
    if (clip.isString()) {
      state.clipPath = clip.asString();
      // Without a loader, or when it returns null, the state is kept with its path and no clip;
      // this is not an error.
      state.motion = loadClip ? loadClip(state.clipPath) : nullptr;
    }
    // Added directly, since AddState would store the clip's name in place of its path.
    c->states_.push_back(std::move(state));
  }
  if (const JsonView def = json.get("defaultState"); def.exists()) {
    c->defaultState_ = def.isString() ? c->FindState(def.asString()) : -1;
    if (c->defaultState_ < 0) {
      error = Problem("defaultState", "expected the name of a state, got " + Describe(def));
      return nullptr;
    }
  }
  const JsonView transitions = json.get("transitions");
  if (transitions.exists() && !transitions.isArray()) {
    error = Problem("transitions", "expected a list of transitions, got " + Describe(transitions));
    return nullptr;
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    // New for each entry, so nothing carries over from the transition before it.
    AnimatorTransition t;
    if (!ReadTransition(transitions[i], Element("transitions", i), *c, t, error)) return nullptr;
    // List order is kept, and Animator takes the first transition that is ready, so the order in
    // the JSON is the priority.
    c->transitions_.push_back(t);
  }
  return c;
}

// Takes the underlying machine and a copy of the replacements, so overriding an override does not
// build a chain, and later changes to the other controller do not show here.
AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> controller) {
  if (!controller) return;
  base_ = controller->stateMachine();
  if (auto* other = dynamic_cast<const AnimatorOverrideController*>(controller.get())) overrides_ = other->overrides_;
}

// A null replacement brings the original back. An Animator asks for clips when it enters a state
// or is given a controller, so a clip already playing stays until then.
void AnimatorOverrideController::Set(std::string_view originalClipName, AnimationClipRef replacement) {
  if (replacement) {
    overrides_[std::string(originalClipName)] = std::move(replacement);
  } else if (auto it = overrides_.find(originalClipName); it != overrides_.end()) {
    overrides_.erase(it);
  }
}

// Null means there is no replacement; unlike ClipFor it does not fall back to the original.
AnimationClipRef AnimatorOverrideController::Get(std::string_view originalClipName) const {
  auto it = overrides_.find(originalClipName);
  return it == overrides_.end() ? nullptr : it->second;
}

void AnimatorOverrideController::ApplyOverrides(
    const std::vector<std::pair<AnimationClipRef, AnimationClipRef>>& overrides) {
  for (const auto& [original, replacement] : overrides)
    if (original) Set(original->name(), replacement);
}

// Matches the name of the state's own clip, so all states with a clip of that name change together
// and a state without one cannot be overridden. The replacement's name is not looked up in turn.
AnimationClipRef AnimatorOverrideController::ClipFor(const AnimatorState& state) const {
  if (state.motion)
    if (auto it = overrides_.find(state.motion->name()); it != overrides_.end()) return it->second;
  return state.motion;
}

}  // namespace engine
