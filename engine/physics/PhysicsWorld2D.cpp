/*
 * Keeps a Box2D body for each enabled collider and uses Box2D only to find overlaps, never to move
 * anything. Follow copies transforms and outlines into the bodies, and Rebuild cuts outlines into
 * convex pieces. Step compares the touching pairs with those of the step before and queues Enter,
 * Stay and Exit events, which Dispatch delivers to both objects. Callbacks run after Box2D's own
 * step has finished, so they may add and remove colliders. Queries read the same bodies and see
 * transforms as of the last sync.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/geometry/Polygon2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {
// Box2D works in metres: it welds vertices closer than 2.5 mm and pads its search boxes by 10 cm. The game's
// world units are small (its service screens are 2 units tall), so lengths are scaled up inside Box2D.
constexpr float kScale = 10.0f;
// Pieces of outline thinner than this (in Box2D units) are dropped rather than handed to Box2D, which
// refuses them by assertion.
constexpr float kMinEdge = 0.01f;
// In Box2D units squared: with lengths scaled by 10, this is 1e-6 square world units.
constexpr float kMinArea = 1e-4f;
// "Unlimited" rays stop here: Box2D needs a finite end point.
constexpr float kMaxRayLength = 1e5f;

b2Vec2 ToB2(Vector2 v) { return {v.x * kScale, v.y * kScale}; }
Vector2 FromB2(b2Vec2 v) { return {v.x / kScale, v.y / kScale}; }

// Add and Rebuild store the collider's address in the user data; this reads it back from a
// fixture.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool InMask(const Collider2D* c, int layerMask) {
  const int layer = c->gameObject()->layer();
  // A layer outside 0 to 31 matches no mask. The mask is made unsigned so that bit 31 shifts down
  // cleanly.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

float WorldZ(const Collider2D* c) { return c->transform()->localToWorldMatrix().m[3][2]; }

// The front-to-back order of the queries: lower z first, then the newer collider.
bool FrontFirst(const Collider2D* a, const Collider2D* b) {
  const float za = WorldZ(a), zb = WorldZ(b);
  if (za != zb) return za < zb;
  return a->creationIndex() > b->creationIndex();
}

// The tolerance is 1e-5 for values up to 1 and grows with them beyond that: at 100 it is 0.001.
bool Near(float x, float y) { return std::fabs(x - y) <= 1e-5f * std::max({1.0f, std::fabs(x), std::fabs(y)}); }

// Looks up through the parents, because an object under one that is being destroyed counts as
// going too.
bool BeingDestroyed(const GameObject* go) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject()->IsDestroying()) return true;
  return false;
}

// Box2D asserts on slivers; only pieces with real edges and area go to it.
bool UsablePiece(const std::vector<b2Vec2>& piece) {
  if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices) return false;
  float twiceArea = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    const b2Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
    twiceArea += a.x * b.y - b.x * a.y;
    for (size_t j = i + 1; j < piece.size(); ++j)
      if (b2DistanceSquared(piece[i], piece[j]) < kMinEdge * kMinEdge) return false;
  }
  // The absolute value accepts either winding, which a mirrored transform reverses;
  // b2PolygonShape::Set orders the points itself.
  return std::fabs(twiceArea) * 0.5f > kMinArea;
}

// A convex outline in pieces of at most Box2D's vertex limit, fanned around its first corner.
void FanSplit(const std::vector<b2Vec2>& convex, std::vector<std::vector<b2Vec2>>& pieces) {
  const size_t n = convex.size();
  if (n < 3) return;
  if (n <= b2_maxPolygonVertices) {
    pieces.push_back(convex);
    return;
  }
  // Each piece repeats the last corner of the one before, so no gap opens between them. With a
  // limit of 8, ten corners become 0 to 7 and then 0, 7, 8, 9.
  for (size_t first = 1; first + 1 < n; first += b2_maxPolygonVertices - 2) {
    std::vector<b2Vec2> piece{convex[0]};
    for (size_t i = first; i < n && piece.size() < b2_maxPolygonVertices; ++i) piece.push_back(convex[i]);
    pieces.push_back(std::move(piece));
  }
}

// Contacts are reported for pairs with a trigger among them, never between colliders of one object.
class TriggerFilter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    // Two plain colliders never form a contact, so they cost no events later.
    return (a->isTrigger || b->isTrigger) && a->gameObject() != b->gameObject();
  }
};

// The older collider comes first, so a pair has one form whichever way Box2D reports it. Ordering
// by creation index rather than address keeps the order of events repeatable.
struct Pair {
  Collider2D* a;  // the older of the two
  Collider2D* b;
  bool operator<(const Pair& o) const {
    if (a->creationIndex() != o.a->creationIndex()) return a->creationIndex() < o.a->creationIndex();
    return b->creationIndex() < o.b->creationIndex();
  }
  bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

Pair MakePair(Collider2D* x, Collider2D* y) { return x->creationIndex() < y->creationIndex() ? Pair{x, y} : Pair{y, x}; }
}  // namespace

struct PhysicsWorld2D::Impl {
  struct Record {
    // A record's index in records is its collider's slot_; the two must change together.
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;
    float a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;  // the world matrix last followed (its plane part)
    float sx = 0, shear = 0, sy = 0;                     // scale and shear baked into the fixtures
    std::vector<Vector2> outline;                        // the local outline baked into the fixtures
    bool isTrigger = false;
    bool warnedCrossing = false;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    // References rather than plain pointers, since a callback may destroy a collider while its
    // event waits. Pairs can hold plain pointers because Remove takes them out of touching.
    Ref<Collider2D> a, b;
  };

  b2World world{b2Vec2(0, 0)};
  TriggerFilter filter;
  std::vector<Record> records;
  // Pairs in contact at the last step, less those whose collider has since been removed.
  std::vector<Pair> touching;  // sorted
  std::vector<Pair> found;
  std::vector<Event> queue;
  bool dispatching = false;
  std::vector<Vector2> scratch;
  std::vector<std::pair<Ref<Component>, ITriggerReceiver2D*>> receivers_;

  Impl() { world.SetContactFilter(&filter); }

  void Follow(Record& r, bool force);
  void Rebuild(Record& r);
  void Dispatch();
  void Deliver(const Event& e, const Ref<Collider2D>& self, const Ref<Collider2D>& other);
};

// Brings one body up to date with as little work as possible: nothing if unchanged, a new position
// if only moved, a new angle if turned, and new fixtures only when the shape, scale or shear
// differs. With force it rebuilds whatever the comparison says.
void PhysicsWorld2D::Impl::Follow(Record& r, bool force) {
  Collider2D* collider = r.collider;
  const Matrix4x4& m = collider->transform()->localToWorldMatrix();
  const float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1], tx = m.m[3][0], ty = m.m[3][1];
  collider->GetLocalOutline(scratch);
  const bool reshaped = scratch != r.outline;
  const bool moved = a != r.a || b != r.b || c != r.c || d != r.d || tx != r.tx || ty != r.ty;
  if (r.isTrigger != collider->isTrigger) {
    r.isTrigger = collider->isTrigger;
    // Refiltering makes Box2D ask TriggerFilter again about existing contacts, so a pair that lost
    // its only trigger is dropped at the next step.
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    r.body->SetTransform(r.body->GetPosition(), r.body->GetAngle());  // makes the next step look for new pairs
  }
  if (!force && !reshaped && !moved) return;

  if (!force && !reshaped && a == r.a && b == r.b && c == r.c && d == r.d) {  // moved only
    r.body->SetTransform(ToB2({tx, ty}), r.body->GetAngle());
    r.tx = tx, r.ty = ty;
    return;
  }
  // The plane part of the matrix as a rotation (the body's angle) times scale and shear (baked into the shape).
  const float angle = (a == 0 && b == 0) ? 0.0f : std::atan2(b, a);
  const float cs = std::cos(angle), sn = std::sin(angle);
  // Undoes the rotation to find what remains. A quarter turn at scale 2 has a = 0, b = 2, c = -2,
  // d = 0: the angle is 90 degrees, sx and sy are 2 and shear is 0. A mirrored object shows up as
  // a negative sy.
  const float sx = cs * a + sn * b, shear = cs * c + sn * d, sy = cs * d - sn * c;
  // Turning an object leaves tiny rounding differences in these values; Near keeps them from
  // causing a rebuild each frame. The stored values change only with a rebuild, so slow drift is
  // measured against what was baked.
  if (force || reshaped || !Near(sx, r.sx) || !Near(shear, r.shear) || !Near(sy, r.sy)) {
    r.outline = scratch;
    r.sx = sx;
    r.shear = shear;
    r.sy = sy;
    Rebuild(r);
  }
  r.body->SetTransform(ToB2({tx, ty}), angle);
  r.a = a, r.b = b, r.c = c, r.d = d, r.tx = tx, r.ty = ty;
}

void PhysicsWorld2D::Impl::Rebuild(Record& r) {
  // The next pointer is read first, because DestroyFixture frees the fixture.
  for (b2Fixture* f = r.body->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    r.body->DestroyFixture(f);
    f = next;
  }
  const std::vector<Vector2>& local = r.outline;
  // Applies scale and shear but neither rotation nor position, which the body carries. With sx 2,
  // shear 0 and sy 1, the point (0.5, 0.5) becomes (10, 5) in Box2D units.
  auto bake = [&](Vector2 p) { return ToB2({r.sx * p.x + r.shear * p.y, r.sy * p.y}); };
  std::vector<std::vector<b2Vec2>> pieces;
  std::vector<b2Vec2> baked;
  if (local.size() >= 3 && geometry::IsConvex(local)) {
    for (Vector2 p : local) baked.push_back(bake(p));
    FanSplit(baked, pieces);
  } else if (local.size() >= 3) {
    // A concave outline goes in as triangles, given as indices into the outline. No triangles at
    // all is taken as a crossing outline, and the hull stands in.
    const auto triangles = geometry::Triangulate(local);
    for (const auto& t : triangles) pieces.push_back({bake(local[t[0]]), bake(local[t[1]]), bake(local[t[2]])});
    const std::vector<Vector2> hull = triangles.empty() ? geometry::ConvexHull(local) : std::vector<Vector2>{};
    if (!hull.empty()) {
      if (!r.warnedCrossing) {
        // Once per record, so an animated outline does not repeat the warning; enabling the
        // collider again makes a new record.
        r.warnedCrossing = true;
        Log::Warning("PolygonCollider2D on '" + r.collider->gameObject()->name() +
                     "': the outline crosses itself; its convex hull is used instead");
      }
      for (Vector2 p : hull) baked.push_back(bake(p));
      FanSplit(baked, pieces);
    }
  }
  for (const auto& piece : pieces) {
    // With no piece left, as for an object scaled to nothing, the body stays without fixtures and
    // takes part in no contact or query.
    if (!UsablePiece(piece)) continue;
    b2PolygonShape shape;
    shape.Set(piece.data(), static_cast<int32>(piece.size()));
    shape.m_radius = 0;  // Box2D pads polygons by a skin; outlines here are exact
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;  // contacts are reported, never resolved
    def.density = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(r.collider);
    r.body->CreateFixture(&def);
  }
}

// Works through the queue in order, telling both sides of each pair. If a callback disables a
// collider, Remove queues an Exit and its own call here returns at once; the loop below then
// reaches that Exit after the events already waiting.
void PhysicsWorld2D::Impl::Dispatch() {
  if (dispatching) return;  // the running dispatch will reach the new events
  dispatching = true;
  // By index and with the size read each time, since the queue may grow and move its storage.
  for (size_t i = 0; i < queue.size(); ++i) {
    const Event e = queue[i];  // a copy: callbacks may add events
    Deliver(e, e.a, e.b);
    Deliver(e, e.b, e.a);
  }
  queue.clear();
  dispatching = false;
}

void PhysicsWorld2D::Impl::Deliver(const Event& e, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
  // Checked at delivery, not when queued: an earlier callback may have destroyed either side.
  if (!self || !other || BeingDestroyed(self->gameObject())) return;
  // Dispatch never nests, so one list serves every delivery.
  auto& receivers = receivers_;
  receivers.clear();
  // The receivers are gathered before the first call, as a callback may change the object's
  // component list.
  for (const auto& c : self->gameObject()->components())
    if (auto* r = dynamic_cast<ITriggerReceiver2D*>(c.get()); r && !c->IsDestroying()) receivers.emplace_back(c.get(), r);
  for (auto& [component, receiver] : receivers) {
    // The component may have been destroyed by a receiver called before it, and so may the other
    // collider, which is looked up again below.
    if (!component) continue;
    Collider2D* o = other.get();
    if (!o) return;
    switch (e.kind) {
      case Kind::Enter: receiver->OnTriggerEnter2D(o); break;
      case Kind::Stay: receiver->OnTriggerStay2D(o); break;
      case Kind::Exit: receiver->OnTriggerExit2D(o); break;
    }
  }
}

// ---------------------------------------------------------------- service

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {
  // The callback captures this, so the destructor must remove the system.
  systemId_ = World::Get().AddSystem(FramePhase::Physics, [this] { Step(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
  if (World* w = World::Current()) w->RemoveSystem(systemId_);
  // Colliders may outlive this service; a slot of -1 tells them they are no longer in it.
  for (auto& r : impl_->records) r.collider->slot_ = -1;
}

// A collider already in the world is left alone. The body gets its fixtures here, so queries find
// it at once, but its first Enter waits for the next step.
void PhysicsWorld2D::Add(Collider2D* collider) {
  if (collider->slot_ >= 0) return;
  b2BodyDef def;
  def.type = b2_dynamicBody;  // Box2D reports contacts only where a dynamic body takes part
  def.gravityScale = 0;
  // Box2D does not update contacts between sleeping bodies, so these stay awake.
  def.allowSleep = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
  Impl::Record r;
  r.collider = collider;
  r.body = impl_->world.CreateBody(&def);
  r.isTrigger = collider->isTrigger;
  collider->slot_ = static_cast<int>(impl_->records.size());
  impl_->records.push_back(std::move(r));
  impl_->Follow(impl_->records.back(), true);
}

void PhysicsWorld2D::Remove(Collider2D* collider) {
  const int slot = collider->slot_;
  auto& records = impl_->records;
  // The slot must still lead back to this collider; anything else is ignored.
  if (slot < 0 || slot >= static_cast<int>(records.size()) || records[slot].collider != collider) return;
  impl_->world.DestroyBody(records[slot].body);
  if (slot != static_cast<int>(records.size()) - 1) {
    // The last record fills the gap, which keeps removal cheap, and its collider must learn its
    // new slot.
    records[slot] = std::move(records.back());
    records[slot].collider->slot_ = slot;
  }
  records.pop_back();
  collider->slot_ = -1;

  auto& touching = impl_->touching;
  for (auto it = touching.begin(); it != touching.end();) {
    if (it->a == collider || it->b == collider) {
      // Exits are queued here because the next step no longer sees the pair in touching. The slot
      // is already cleared, so callbacks find the collider gone from the world.
      impl_->queue.push_back({Impl::Kind::Exit, it->a, it->b});
      it = touching.erase(it);
    } else {
      ++it;
    }
  }
  // Sends the Exits at once, unless a dispatch is already running.
  impl_->Dispatch();
}

void PhysicsWorld2D::SyncTransforms() {
  for (auto& r : impl_->records) impl_->Follow(r, false);
}

// The contacts are read from Box2D's list after its step and compared by collider, not by fixture.
// A collider whose fixtures were rebuilt while it kept touching therefore gets a Stay, not an Exit
// and a new Enter.
void PhysicsWorld2D::Step() {
  SyncTransforms();
  impl_->world.Step(0.0f, 1, 1);  // no time passes: contacts are updated, nothing moves

  auto& found = impl_->found;
  found.clear();
  for (b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) found.push_back(MakePair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB())));
  std::sort(found.begin(), found.end());
  // Colliders made of several pieces can touch through several fixtures; sorting brings the
  // repeats together and one pair remains.
  found.erase(std::unique(found.begin(), found.end()), found.end());

  // Exits, then enters, then stays, each in the order of the pairs' creation.
  auto& old = impl_->touching;
  auto& queue = impl_->queue;
  std::vector<Impl::Event> enters, stays;
  size_t i = 0, j = 0;
  // Walks both sorted lists side by side: a pair only in the old list has ended, one only in the
  // new list has begun, and one in both goes on. With old {P, Q} and found {Q, R}, P exits, Q
  // stays and R enters.
  while (i < old.size() || j < found.size()) {
    if (j == found.size() || (i < old.size() && old[i] < found[j])) {
      queue.push_back({Impl::Kind::Exit, old[i].a, old[i].b});
      ++i;
    } else if (i == old.size() || found[j] < old[i]) {
      enters.push_back({Impl::Kind::Enter, found[j].a, found[j].b});
      ++j;
    } else {
      stays.push_back({Impl::Kind::Stay, found[j].a, found[j].b});
      ++i, ++j;
    }
  }
  queue.insert(queue.end(), enters.begin(), enters.end());
  queue.insert(queue.end(), stays.begin(), stays.end());
  // Done before dispatching, as Remove edits touching when a callback disables a collider. The
  // outdated pairs now in found are cleared at the next step before anything reads them.
  old.swap(found);
  if (!queue.empty()) impl_->Dispatch();
}

void PhysicsWorld2D::QueryPoint(Vector2 point, int layerMask, std::vector<Collider2D*>& out) {
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    int mask;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      // The box search gives only candidates, so the exact test follows. A collider of several
      // pieces is listed once.
      if (InMask(c, mask) && f->TestPoint(p) && std::find(out->begin(), out->end(), c) == out->end())
        out->push_back(c);
      // True asks Box2D to go on to further fixtures.
      return true;
    }
  } query;
  out.clear();
  // NaN or infinity cannot be searched for; the answer is empty.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  query.p = ToB2(point);
  query.mask = layerMask;
  query.out = &out;
  const b2Vec2 pad(1e-4f, 1e-4f);
  b2AABB box;
  box.lowerBound = query.p - pad;
  box.upperBound = query.p + pad;
  impl_->world.QueryAABB(&query, box);
  std::sort(out.begin(), out.end(), FrontFirst);
}

void PhysicsWorld2D::QueryArea(Vector2 a, Vector2 b, int layerMask, std::vector<Collider2D*>& out) {
  struct Query final : b2QueryCallback {
    b2PolygonShape area;
    b2Transform identity;
    int mask;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (InMask(c, mask) && std::find(out->begin(), out->end(), c) == out->end() &&
          b2TestOverlap(&area, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
        out->push_back(c);
      return true;
    }
  } query;
  out.clear();
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  const b2Vec2 lo = ToB2({std::min(a.x, b.x), std::min(a.y, b.y)});
  const b2Vec2 hi = ToB2({std::max(a.x, b.x), std::max(a.y, b.y)});
  // A line or a single point still needs a polygon with some area, so each half side is at least
  // 1e-4 Box2D units.
  const float hx = std::max((hi.x - lo.x) * 0.5f, 1e-4f), hy = std::max((hi.y - lo.y) * 0.5f, 1e-4f);
  query.area.SetAsBox(hx, hy, 0.5f * (lo + hi), 0);
  // Without the skin, the rectangle meets only outlines it really touches.
  query.area.m_radius = 0;
  query.identity.SetIdentity();
  query.mask = layerMask;
  query.out = &out;
  b2AABB box;
  box.lowerBound = lo;
  box.upperBound = hi;
  impl_->world.QueryAABB(&query, box);
  std::sort(out.begin(), out.end(), FrontFirst);
}

void PhysicsWorld2D::QueryRay(Vector2 origin, Vector2 direction, float distance, int layerMask,
                              std::vector<RaycastHit2D>& out) {
  out.clear();
  std::vector<Collider2D*> inside;
  // Box2D's polygon ray cast reports no hit from inside a polygon, so colliders around the origin
  // are found first and entered at distance 0.
  QueryPoint(origin, layerMask, inside);
  const float length = direction.magnitude();
  // A zero or non-finite direction becomes zero, which leaves only the colliders at the origin.
  const Vector2 unit = length > 0 && std::isfinite(length) ? direction / length : Vector2::zero();
  for (Collider2D* c : inside) out.push_back({c, origin, -unit, 0.0f});

  const float reach = std::min(std::isfinite(distance) ? distance : kMaxRayLength, kMaxRayLength);
  if (!(reach > 0) || unit == Vector2::zero() || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
  struct Query final : b2RayCastCallback {
    int mask;
    const std::vector<Collider2D*>* inside;
    std::vector<RaycastHit2D> hits;
    std::vector<float> fractions;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      // A collider already entered at the origin is skipped; otherwise the ray could hit one of
      // its other pieces at an inner edge. Returning 1 continues the cast at full length.
      if (!InMask(c, mask) || std::find(inside->begin(), inside->end(), c) != inside->end()) return 1;
      for (size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].collider != c) continue;
        // Fixtures arrive in no useful order, so of a collider's pieces the nearest hit is kept:
        // that is where the ray enters the whole outline.
        if (fraction < fractions[i]) hits[i].point = FromB2(point), hits[i].normal = {normal.x, normal.y},
                                     fractions[i] = fraction;
        return 1;
      }
      hits.push_back({c, FromB2(point), {normal.x, normal.y}, 0});
      fractions.push_back(fraction);
      return 1;  // keep going: every hit is wanted
    }
  } query;
  query.mask = layerMask;
  query.inside = &inside;
  const b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + unit * reach);
  // Far from the world's origin, a short reach can be lost to rounding, and Box2D asserts on a ray
  // without length.
  if ((p2 - p1).LengthSquared() <= 0) return;
  impl_->world.RayCast(&query, p1, p2);
  for (size_t i = 0; i < query.hits.size(); ++i) {
    // The fraction is free of units, so multiplying by the reach gives world units: 0.4 of a reach
    // of 5 is 2.
    query.hits[i].distance = query.fractions[i] * reach;
    out.push_back(query.hits[i]);
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return FrontFirst(x.collider, y.collider);
  });
}

bool PhysicsWorld2D::TestPoint(const Collider2D* collider, Vector2 point) {
  const int slot = collider->slot_;
  if (slot < 0 || slot >= static_cast<int>(impl_->records.size())) return false;
  Impl::Record& r = impl_->records[slot];
  // Brings just this collider up to date, whatever autoSyncTransforms says.
  impl_->Follow(r, false);
  const b2Vec2 p = ToB2(point);
  for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
    if (f->TestPoint(p)) return true;
  return false;
}

size_t PhysicsWorld2D::colliderCount() const { return impl_->records.size(); }
size_t PhysicsWorld2D::contactCount() const { return impl_->touching.size(); }

}  // namespace engine
