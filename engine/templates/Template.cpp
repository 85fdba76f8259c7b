/*
 * Loads templates from JSON and builds game objects from them. Loading makes a tree of
 * TemplateNode in one pass, turns component fields into appliers in a second, and caches the
 * outcome by path, even a null one. Nested templates load through the same library while the outer
 * one is being parsed, and the shared loading set catches cycles. Instantiate first creates the
 * objects and components with the top one inactive, then runs the appliers, and sets the wanted
 * active flag last.
 */
#include "engine/templates/Template.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/JsonLimits.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"

#ifndef LAVIMO_ASSET_DIR
#define LAVIMO_ASSET_DIR "assets"
#endif

namespace engine {

struct ComponentRecipe {
  const ComponentTypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldApplier> fields;
};

struct TemplateNode {
  std::string name;
  // An unset optional means the key was not given, which lets a nested template's own value stand
  // instead of resetting it.
  std::optional<bool> active;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<Vector3> position, rotation, scale;
  // Set when the object is an instance of another template; the components and children below are
  // then added to what that one brings.
  TemplateRef nested;
  std::vector<ComponentRecipe> components;
  std::vector<TemplateNode> children;
  const nlohmann::json* json = nullptr;  // valid while the document lives
  std::string path;                      // for messages
};

struct TemplateInternals {
  static TemplateRef Make(std::string path, std::shared_ptr<const void> doc, std::unique_ptr<TemplateNode> root) {
    std::shared_ptr<Template> t(new Template());
    t->path_ = std::move(path);
    // Kept with the tree because the nodes' json pointers lead into it, and RootField follows them
    // after loading.
    t->document_ = std::move(doc);
    t->root_ = std::move(root);
    return t;
  }
};

namespace {

using nlohmann::json;

// Deepest object tree a template may describe, and the longest chain of templates nested in each other.
constexpr int kMaxObjectDepth = 64;
constexpr size_t kMaxNestedTemplates = 32;

struct LibraryState {
  std::string root = LAVIMO_ASSET_DIR;
  std::map<std::string, TemplateRef, std::less<>> cache;  // failed loads are cached as null
  std::set<std::string, std::less<>> loading;             // for cycle detection
};
LibraryState& Library() {
  static LibraryState state;
  return state;
}

const TemplateNode* ChildNamed(const TemplateNode& node, std::string_view name);

// The children an instance of this node has: those of a nested template's root, then its own.
template <class F>
void ForEachInstanceChild(const TemplateNode& node, F&& f) {
  if (node.nested)
    ForEachInstanceChild(*node.nested->root(), f);
  for (const TemplateNode& c : node.children) f(c);
}

// Takes the first match, so of two children with the same name, a nested root's wins over one the
// node adds itself.
const TemplateNode* ChildNamed(const TemplateNode& node, std::string_view name) {
  const TemplateNode* found = nullptr;
  ForEachInstanceChild(node, [&](const TemplateNode& c) {
    if (!found && c.name == name) found = &c;
  });
  return found;
}

// Collects errors instead of logging them, so one load can report several. Fail prefixes the
// object, component and field set last, so SetLocation has to come before each check. A nested
// template is parsed with a context of its own and leaves this one's location alone.
class FileParseContext final : public ParseContext {
 public:
  FileParseContext(std::string templatePath, std::string filePath)
      : templatePath_(std::move(templatePath)), filePath_(std::move(filePath)) {}

  void SetLocation(std::string objectPath, std::string component, std::string field) {
    objectPath_ = std::move(objectPath);
    component_ = std::move(component);
    field_ = std::move(field);
  }
  void Fail(std::string message) override {
    std::string line = "Template '" + templatePath_ + "' (" + filePath_ + ")";
    if (!objectPath_.empty()) line += ": object '" + objectPath_ + "'";
    if (!component_.empty()) line += ": component '" + component_ + "'";
    if (!field_.empty()) line += ": field '" + field_ + "'";
    errors_.push_back(line + ": " + message);
  }
  // Walks down by name: "Panel/Play" looks for Panel under the root, then Play under Panel. Empty
  // parts and "." are skipped, so "" is the root itself. Before SetRoot no path is found.
  bool HasPath(std::string_view path) const override {
    const TemplateNode* node = root_;
    while (node && !path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      node = ChildNamed(*node, part);
    }
    return node != nullptr;
  }
  TemplateRef LoadTemplate(std::string_view path) override {
    TemplateRef t = TemplateLibrary::Load(path);
    if (!t) Fail("cannot load template '" + std::string(path) + "' (see the errors above)");
    return t;
  }

  void SetRoot(const TemplateNode* root) { root_ = root; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::string templatePath_, filePath_;
  std::string objectPath_, component_, field_;
  const TemplateNode* root_ = nullptr;
  std::vector<std::string> errors_;
};

// Pass 1: the object tree, with names, transforms and nested templates.
void BuildSkeleton(const json& j, TemplateNode& node, const std::string& parentPath, FileParseContext& ctx,
                   int depth = 1) {
  node.json = &j;
  // The root is level 1, so level 64 is accepted and level 65 is refused before its children are
  // visited.
  if (depth > kMaxObjectDepth) {
    ctx.SetLocation(parentPath, "", "children");
    ctx.Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return;
  }
  if (!j.is_object()) {
    ctx.SetLocation(parentPath, "", "");
    ctx.Fail("expected an object description, got " + std::string(j.type_name()));
    return;
  }
  static const std::set<std::string, std::less<>> kKeys = {"name",     "active",   "tag",      "layer",
                                                           "position", "rotation", "scale",    "components",
                                                           "children", "template", "comment"};
  if (auto it = j.find("template"); it != j.end()) {
    // The object has no path yet, as its name may come from this very template, so errors here
    // name the parent.
    ctx.SetLocation(parentPath, "", "template");
    if (!it->is_string()) {
      ctx.Fail("expected a template path");
    } else {
      node.nested = ctx.LoadTemplate(it->get<std::string>());
    }
  }
  if (auto it = j.find("name"); it != j.end() && it->is_string()) {
    node.name = it->get<std::string>();
  } else if (node.nested) {
    node.name = node.nested->root()->name;
  } else {
    node.name = "GameObject";
  }
  // Paths in messages begin with the root's name ("Menu/Panel/Play"), while a reference leaves it
  // out ("Panel/Play").
  node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;

  for (auto it = j.begin(); it != j.end(); ++it) {
    // A mistyped key is an error rather than silently ignored, so a new key must be added to kKeys
    // as well as read below.
    if (kKeys.contains(it.key())) continue;
    ctx.SetLocation(node.path, "", it.key());
    ctx.Fail("unknown key (expected name, active, tag, layer, position, rotation, scale, components, children "
             "or template)");
  }
  if (auto it = j.find("active"); it != j.end()) {
    ctx.SetLocation(node.path, "", "active");
    if (it->is_boolean()) node.active = it->get<bool>();
    else ctx.Fail("expected true or false");
  }
  if (auto it = j.find("tag"); it != j.end()) {
    ctx.SetLocation(node.path, "", "tag");
    if (it->is_string()) node.tag = it->get<std::string>();
    else ctx.Fail("expected a string");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    ctx.SetLocation(node.path, "", "layer");
    // 31 passes and 32 does not; 3.0 is refused too, since the library stores it as a float.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32)
      node.layer = static_cast<int>(it->get<long long>());
    else ctx.Fail("expected an integer from 0 to 31");
  }
  for (auto [key, slot] : {std::pair{"position", &node.position}, std::pair{"rotation", &node.rotation},
                           std::pair{"scale", &node.scale}}) {
    if (auto it = j.find(key); it != j.end()) {
      ctx.SetLocation(node.path, "", key);
      Vector3 v;
      // [3, 4] gives (3, 4, 0). On failure the slot stays unset and the codec has reported why.
      if (FieldCodec<Vector3>::Parse(JsonView(&*it), v, ctx)) *slot = v;
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      ctx.SetLocation(node.path, "", "children");
      ctx.Fail("expected a list of objects");
    } else {
      node.children.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) BuildSkeleton((*it)[i], node.children[i], node.path, ctx, depth + 1);
    }
  }
}

// Pass 2: components and their fields (references are checked against the finished tree).
void ParseComponents(TemplateNode& node, FileParseContext& ctx) {
  const json& j = *node.json;
  if (!j.is_object()) return;
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      ctx.SetLocation(node.path, "", "components");
      ctx.Fail("expected a list of components");
    } else {
      for (const json& cj : *it) {
        ctx.SetLocation(node.path, "", "");
        auto typeIt = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || typeIt == cj.end() || !typeIt->is_string()) {
          ctx.Fail("a component needs a \"type\" name");
          continue;
        }
        const std::string typeName = typeIt->get<std::string>();
        const ComponentTypeInfo* type = TemplateRegistry::Find(typeName);
        ctx.SetLocation(node.path, typeName, "");
        if (!type || !type->add) {
          ctx.Fail(type ? "this type cannot be added (abstract base)" : "unknown component type");
          continue;
        }
        ComponentRecipe recipe;
        recipe.type = type;
        for (auto f = cj.begin(); f != cj.end(); ++f) {
          if (f.key() == "type" || f.key() == "comment") continue;
          ctx.SetLocation(node.path, typeName, f.key());
          if (f.key() == "enabled") {
            if (f->is_boolean()) recipe.enabled = f->get<bool>();
            else ctx.Fail("expected true or false");
            continue;
          }
          // The search covers base types, so inherited fields are accepted.
          const FieldParser* parser = TemplateRegistry::FindField(*type, f.key());
          if (!parser) {
            ctx.Fail("unknown field");
            continue;
          }
          // The value is checked once, here; the applier that comes back is run for each instance.
          if (FieldApplier applier = (*parser)(JsonView(&*f), ctx)) recipe.fields.push_back(std::move(applier));
        }
        node.components.push_back(std::move(recipe));
      }
    }
  }
  for (TemplateNode& child : node.children) ParseComponents(child, ctx);
}

// Counts what one instance creates. A nested template's root is this node's object, so no extra 1
// is added: nesting a template of 3 objects and giving it 2 plain children makes 5.
int CountObjects(const TemplateNode& node) {
  int n = node.nested ? node.nested->objectCount() : 1;
  for (const TemplateNode& c : node.children) n += CountObjects(c);
  return n;
}

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // Tested right after opening, so an empty file still counts as found.
  ok = static_cast<bool>(in);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Gives a complete template or null: a single error in either pass discards the whole tree, after
// the collected errors have been logged.
TemplateRef Parse(std::string_view path, const std::string& filePath, std::string_view text) {
  FileParseContext ctx{std::string(path), filePath};
  auto doc = std::make_shared<json>();
  auto root = std::make_unique<TemplateNode>();
  std::string depthError;
  if (!CheckJsonDepth(text, depthError)) {
    ctx.Fail("bad JSON: " + depthError);
  } else {
    // Numbers out of range ("1e400") and the like come as other JSON exceptions than parse errors; a field
    // reader may throw too. Each becomes this template's error, never an exception for the caller.
    try {
      *doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
      BuildSkeleton(*doc, *root, "", ctx);
      ctx.SetRoot(root.get());
      // Skipped after errors in the tree, since references checked against an incomplete tree
      // could be reported as dangling when they are not. SetRoot has to come first because HasPath
      // starts from that root.
      if (ctx.errors().empty()) ParseComponents(*root, ctx);
    } catch (const json::exception& e) {
      ctx.Fail(std::string("bad JSON: ") + e.what());
    } catch (const std::exception& e) {
      ctx.Fail(std::string("cannot read it: ") + e.what());
    }
  }
  if (!ctx.errors().empty()) {
    for (const std::string& e : ctx.errors()) Log::Error(e);
    return nullptr;
  }
  return TemplateInternals::Make(std::string(path), doc, std::move(root));
}

// A component waiting for its fields. recipe points into the template, which must therefore stay
// alive until they are applied; contextRoot is the object its reference paths start from.
struct Pending {
  Component* component;
  const ComponentRecipe* recipe;
  GameObject* contextRoot;
};

// Touches only what the node gives. For a nested template this runs after the template's own
// settings: if that set position and scale and this node gives only a position, the scale stays.
void ApplyNodeSettings(const TemplateNode& node, GameObject* go) {
  if (node.tag) go->SetTag(*node.tag);
  if (node.layer) go->SetLayer(*node.layer);
  Transform* t = go->transform();
  if (node.position) t->SetLocalPosition(*node.position);
  if (node.rotation) t->SetLocalEulerAngles(*node.rotation);
  if (node.scale) t->SetLocalScale(*node.scale);
}

// Builds the objects of node under parent, all fields still unset. Returns the object and, through
// wantActive, the active flag it must end with (the top object stays inactive until everything is set).
GameObject* BuildNode(const TemplateNode& node, Transform* parent, GameObject* contextRoot, bool top,
                      bool& wantActive, std::vector<Pending>& pending) {
  GameObject* go;
  if (node.nested) {
    // The nested root becomes this node's object. The null context makes it the starting point for
    // its own references, so paths written in the nested template work wherever it is placed.
    go = BuildNode(*node.nested->root(), parent, nullptr, top, wantActive, pending);
    go->SetName(node.name);
  } else {
    go = GameObject::Create(node.name, parent);
    if (top) go->SetActive(false);
    wantActive = true;
  }
  ApplyNodeSettings(node, go);
  // Overrides the flag a nested root left in wantActive; without "active" here, that flag stands.
  if (node.active) wantActive = *node.active;
  if (!top) go->SetActive(wantActive);

  GameObject* context = contextRoot ? contextRoot : go;
  for (const ComponentRecipe& recipe : node.components) {
    Component* c = recipe.type->add(go);
    if (!recipe.enabled) c->SetEnabled(false);
    // A nested template's components were queued by the call above, so their fields are set before
    // those of the components added here.
    pending.push_back({c, &recipe, context});
  }
  for (const TemplateNode& child : node.children) {
    bool childActive = true;
    BuildNode(child, go->transform(), context, false, childActive, pending);
  }
  return go;
}

}  // namespace

Template::Template() = default;
Template::~Template() = default;

// Reads the raw JSON, so no instance is needed. The first component with the key wins, whatever
// its type, and this template's components come before a nested root's, so an outer value hides
// the nested one. The view points into a document this template keeps alive and must not outlive
// it.
JsonView Template::RootField(std::string_view field) const {
  for (const TemplateNode* node = root_.get(); node;) {
    auto it = node->json->find("components");
    if (it != node->json->end() && it->is_array())
      for (const json& c : *it)
        if (c.is_object())
          if (auto f = c.find(field); f != c.end()) return JsonView(&*f);
    node = node->nested ? node->nested->root() : nullptr;  // the nested root's own components
  }
  return JsonView();
}

int Template::objectCount() const { return CountObjects(*root_); }

void TemplateLibrary::SetRoot(std::string folder) {
  Library().root = std::move(folder);
  // The keys do not include the folder, so old entries would answer for files of the new one.
  // Templates that callers still hold live on.
  ClearCache();
}

const std::string& TemplateLibrary::root() { return Library().root; }

// The cache is asked first, so a path whose file was missing or broken is neither read nor
// reported again until the cache is cleared. Refusals for depth or a cycle are not cached under
// the refused path, since they depend on what was being loaded at the time.
TemplateRef TemplateLibrary::Load(std::string_view path) {
  LibraryState& lib = Library();
  if (auto it = lib.cache.find(path); it != lib.cache.end()) return it->second;
  const std::string key(path);
  const std::string file = lib.root + "/" + key + ".json";
  if (!IsSafeAssetPath(key)) {
    Log::Error("Template '" + key + "': refused path (absolute or leaving the asset folder)");
    lib.cache[key] = nullptr;
    return nullptr;
  }
  if (lib.loading.size() >= kMaxNestedTemplates) {
    Log::Error("Template '" + key + "' (" + file + "): templates nested in each other more than " +
               std::to_string(kMaxNestedTemplates) + " deep");
    return nullptr;
  }
  // If A contains B and B contains A, the inner load of A ends here, as A is cached only after its
  // parse. B then fails, and A with it.
  if (lib.loading.contains(key)) {
    Log::Error("Template '" + key + "' (" + file + "): it contains itself (a cycle of nested templates)");
    return nullptr;
  }
  bool ok = false;
  const std::string text = ReadFile(file, ok);
  if (!ok) {
    Log::Error("Template '" + key + "' (" + file + "): file not found");
    lib.cache[key] = nullptr;
    return nullptr;
  }
  lib.loading.insert(key);
  TemplateRef t = Parse(key, file, text);
  lib.loading.erase(key);
  lib.cache[key] = t;
  return t;
}

// Stores the text's template under the path, replacing any cached one, so a later Load of that
// path returns it without reading a file. Bad text stores null.
TemplateRef TemplateLibrary::LoadFromText(std::string_view path, std::string_view text) {
  const std::string key(path);
  Library().loading.insert(key);
  TemplateRef t = Parse(key, "text", text);
  Library().loading.erase(key);
  Library().cache[key] = t;
  return t;
}

void TemplateLibrary::ClearCache() { Library().cache.clear(); }

void RegisterTemplateResources() {
  Resources::RegisterLoader<Template>(
      [](const std::string& path) -> std::shared_ptr<void> {
        // The loader's return type has no const, so it is cast away here; a failed load stays
        // null.
        return std::const_pointer_cast<Template>(TemplateLibrary::Load(path));
      },
      [](const std::string& folder) { return Resources::ListFolder(folder, {".json"}); });
}

GameObject* Instantiate(const Template& t, Transform* parent) {
  if (!t.root()) return nullptr;
  std::vector<Pending> pending;
  bool wantActive = true;
  GameObject* root = BuildNode(*t.root(), parent, nullptr, true, wantActive, pending);
  // Runs once the whole tree exists, so a field may refer to an object or component created after
  // its own.
  for (const Pending& p : pending) {
    const InstanceContext ic(p.contextRoot);
    for (const FieldApplier& apply : p.recipe->fields) apply(p.component, ic);
  }
  root->SetActive(wantActive);
  return root;
}

}  // namespace engine
