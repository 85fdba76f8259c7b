// Test helper: components that write their lifecycle calls into one shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace test {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
  // Empties the journal while reading it, so each expectation sees just the calls made since the
  // previous Take.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public engine::Component {
 public:
  explicit Recorder(Journal& journal) : journal_(journal) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The hook runs after "Update" is noted, so whatever it triggers is journalled behind this
    // line. An unset hook is skipped, since calling an empty std::function throws.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  std::function<void()> onUpdate;

 private:
  void Note(const char* what) { journal_.Add(gameObject()->name(), what); }
  // Held by reference: the journal must outlive the world that destroys this component.
  Journal& journal_;
};

}  // namespace test
