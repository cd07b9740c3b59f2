#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <box2d/box2d.h>
#include <glm/trigonometric.hpp>

#include "engine/physics/box_geometry.h"

namespace farm {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kFilterLayers = 16;  // Box2D filters carry 16 category bits
constexpr float kFriction = 0.4f;
// What a step may cost whatever the scene does (scripts switching a pile of bodies on over
// one another): Box2D keeps at most kMaxContacts pairs in touch, and at most
// kMaxBegunContacts of those begun in one step are reported. A scene plays with a few dozen;
// a thousand bodies on one spot would make half a million pairs, each looked for among the
// others every step: seconds a frame, and scripts called hundreds of thousands of times.
constexpr int kMaxContacts = 4096;
constexpr std::size_t kMaxBegunContacts = 1024;

// Indexed by BodyType.
constexpr b2BodyType kBodyTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};

b2BodyType bodyTypeOf(const RigidBody2D* rb) { return rb ? kBodyTypes[static_cast<int>(rb->type)] : b2_staticBody; }

b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }

// Whatever a script, a drag or a file asks, Box2D sees only finite values it can
// hold: its assertions end the game on inf, NaN or sizes its tree cannot add up.
constexpr float kMaxMetres = 1e5f;  // from the origin; the screen shows 20 m
constexpr float kMaxHalfMetres = 1e4f;

float tame(float x, float limit, float fallback = 0.0f) {
  return std::isfinite(x) ? std::clamp(x, -limit, limit) : fallback;
}

b2Vec2 tame(glm::vec2 v, float limit, b2Vec2 fallback) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fallback;
  return {tame(v.x, limit), tame(v.y, limit)};
}

LocalBox tame(LocalBox box) {
  box.centre = {tame(box.centre.x, kMaxMetres), tame(box.centre.y, kMaxMetres)};
  box.halfSize = {std::max(tame(box.halfSize.x, kMaxHalfMetres), 0.001f),
                  std::max(tame(box.halfSize.y, kMaxHalfMetres), 0.001f)};
  box.angle = tame(box.angle, 1e4f);
  return box;
}

// GameObject::worldRotationZ, for a matrix we already have.
float rotationZ(const glm::mat4& world) { return glm::degrees(turnAboutZ(world)); }

uint16_t layerBit(int layer) { return static_cast<uint16_t>(1u << (layer >= 0 && layer < kFilterLayers ? layer : 0)); }

b2Filter filterFor(int layer, const CollisionLayers& layers) {
  b2Filter filter;
  filter.categoryBits = layerBit(layer);
  filter.maskBits = 0;
  for (int other = 0; other < kFilterLayers; ++other)
    if (layers.collide(layer, other)) filter.maskBits |= layerBit(other);
  return filter;
}

// One per object with a collider or a rigid body. A collider without a body
// of its own rides on the nearest ancestor's body; only when there is none does
// it use this object's static holder.
struct BodyEntry {
  GameObject* object = nullptr;
  b2Body* body = nullptr;
  glm::mat4 world{1.0f};           // the object's world matrix this step
  glm::vec2 syncedPosition{0.0f};  // world position as of our last sync or write-back
  float syncedRotation = 0.0f;     // world rotation z, degrees, likewise
  b2Vec2 stepStart{0.0f, 0.0f};    // body pose before the step
  float stepStartAngle = 0.0f;
  bool reshaped = false;
};

struct ColliderEntry {
  BoxCollider* collider = nullptr;
  BodyEntry* holder = nullptr;  // the collider object's own entry
  BodyEntry* owner = nullptr;   // the body the fixture sits on
  b2Fixture* fixture = nullptr;
  LocalBox box;
  int layer = 0;
};

bool frozenX(const BodyEntry& entry) {
  const RigidBody2D* rb = entry.object->body();
  return rb && rb->freezePositionX();
}

bool frozenY(const BodyEntry& entry) {
  const RigidBody2D* rb = entry.object->body();
  return rb && rb->freezePositionY();
}

// The velocity a body keeps along the axes it is free on.
b2Vec2 freeVelocity(const BodyEntry& entry, b2Vec2 v) {
  return {frozenX(entry) ? 0.0f : v.x, frozenY(entry) ? 0.0f : v.y};
}

ColliderEntry& entryOf(b2Fixture* fixture) { return *reinterpret_cast<ColliderEntry*>(fixture->GetUserData().pointer); }

// Contact callbacks run inside Step with the world locked: only queue them.
class BeginQueue : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor() || !contact->IsTouching() || begun.size() == kMaxBegunContacts) return;
    begun.emplace_back(&entryOf(a), &entryOf(b));
  }
  // A collider that doesn't push still reports its contacts, but nobody is shoved off it.
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    if (!entryOf(contact->GetFixtureA()).collider->pushes || !entryOf(contact->GetFixtureB()).collider->pushes)
      contact->SetEnabled(false);
  }
  std::vector<std::pair<ColliderEntry*, ColliderEntry*>> begun;
};

// Box2D asks before it makes a pair of fixtures a contact: past the budget it makes none.
class ContactBudget : public b2ContactFilter {
 public:
  explicit ContactBudget(const b2World& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world_.GetContactCount() < kMaxContacts && b2ContactFilter::ShouldCollide(a, b);
  }

 private:
  const b2World& world_;
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s) : scene(s), world(b2Vec2(0.0f, 0.0f)), budget(world) {
    world.SetContactListener(&queue);
    world.SetContactFilter(&budget);
  }

  void build();
  void prepare();
  void syncBody(BodyEntry& entry);
  void teleport(BodyEntry& entry, glm::vec2 position, float rotation);
  void syncCollider(ColliderEntry& entry);
  void createFixture(ColliderEntry& entry, BodyEntry& owner, const LocalBox& box);
  void destroyFixture(ColliderEntry& entry);
  BodyEntry& ownerOf(const ColliderEntry& entry);
  void refreshReshaped();
  void beginStep();
  void restoreFrozen();
  void writeBack(BodyEntry& entry);
  void remember(BodyEntry& entry);
  std::vector<Delivery> deliveries();

  Scene& scene;
  std::vector<BodyEntry> bodies;
  std::vector<ColliderEntry> colliders;
  std::unordered_map<const GameObject*, BodyEntry*> bodyOf;
  BeginQueue queue;
  b2World world;  // destroyed before the queue, which it calls while it goes
  ContactBudget budget;
};

void PhysicsWorld::Impl::build() {
  std::size_t bodyCount = 0, colliderCount = 0;
  for (const auto& o : scene.objects()) {
    bodyCount += (o->collider() || o->body()) ? 1 : 0;
    colliderCount += o->collider() ? 1 : 0;
  }
  bodies.reserve(bodyCount);  // entries are pointed at: never reallocate
  colliders.reserve(colliderCount);
  for (const auto& o : scene.objects()) {
    if (!o->collider() && !o->body()) continue;
    const RigidBody2D* rb = o->body();
    b2BodyDef def;
    def.type = bodyTypeOf(rb);
    def.allowSleep = def.type == b2_staticBody;  // a slept body misses contacts when moved into overlap
    def.fixedRotation = rb && rb->freezeRotation;
    def.gravityScale = rb ? tame(rb->gravityScale(), 1e3f) : 1.0f;
    def.enabled = false;  // the first step enables what is active
    BodyEntry& entry = bodies.emplace_back();
    entry.object = o.get();
    entry.body = world.CreateBody(&def);
    entry.syncedPosition = glm::vec2(o->localToWorld()[3]) + glm::vec2(1.0f);  // forces the first sync
    bodyOf[o.get()] = &entry;
  }
  for (const auto& o : scene.objects())
    if (o->collider()) {
      ColliderEntry& entry = colliders.emplace_back();
      entry.collider = o->collider();
      entry.holder = bodyOf.at(o.get());
    }
}

void PhysicsWorld::Impl::prepare() {
  world.SetGravity(tame(scene.physics.gravity * kMetresPerUnit, kMaxMetres, b2Vec2_zero));
  for (BodyEntry& entry : bodies) syncBody(entry);
  for (ColliderEntry& entry : colliders) syncCollider(entry);
  refreshReshaped();
}

void PhysicsWorld::Impl::syncBody(BodyEntry& entry) {
  b2Body& body = *entry.body;
  const RigidBody2D* rb = entry.object->body();
  if (const b2BodyType type = bodyTypeOf(rb); body.GetType() != type) {
    body.SetType(type);
    body.SetSleepingAllowed(type == b2_staticBody);
  }
  if (rb) {
    body.SetGravityScale(tame(rb->gravityScale(), 1e3f));
    if (body.IsFixedRotation() != rb->freezeRotation) body.SetFixedRotation(rb->freezeRotation);
  }
  entry.world = entry.object->localToWorld();
  const glm::vec2 position(entry.world[3]);
  const float rotation = rotationZ(entry.world);
  if (position != entry.syncedPosition || rotation != entry.syncedRotation) teleport(entry, position, rotation);
  const bool active = entry.object->activeInHierarchy();
  if (body.IsEnabled() != active) body.SetEnabled(active);
}

// Moved by a script or the pointer: such a move leaves no velocity behind.
void PhysicsWorld::Impl::teleport(BodyEntry& entry, glm::vec2 position, float rotation) {
  const BodyPose pose = poseOf(entry.world);
  entry.body->SetTransform(tame(pose.position, kMaxMetres, entry.body->GetPosition()),
                           tame(pose.angle, 1e4f, entry.body->GetAngle()));
  entry.body->SetLinearVelocity(b2Vec2_zero);
  entry.body->SetAngularVelocity(0.0f);
  entry.body->SetAwake(true);
  entry.syncedPosition = position;
  entry.syncedRotation = rotation;
}

// The body a collider rides on is the one its contacts report: one rule for both.
BodyEntry& PhysicsWorld::Impl::ownerOf(const ColliderEntry& entry) {
  return *bodyOf.at(&reportedObject(*entry.collider));
}

void PhysicsWorld::Impl::syncCollider(ColliderEntry& entry) {
  const BoxCollider& collider = *entry.collider;
  const bool wanted = collider.enabled() && collider.gameObject().activeInHierarchy();
  BodyEntry& owner = ownerOf(entry);
  if (entry.fixture && (!wanted || entry.owner != &owner)) destroyFixture(entry);
  if (!wanted) return;
  const LocalBox box = tame(localBox(collider.size, collider.offset, entry.holder->world, poseOf(owner.world)));
  if (!entry.fixture) return createFixture(entry, owner, box);
  if (!box.near(entry.box)) {
    // Reshape in place: a rebuilt fixture would end and begin its contacts again.
    static_cast<b2PolygonShape*>(entry.fixture->GetShape())
        ->SetAsBox(box.halfSize.x, box.halfSize.y, toB2(box.centre), box.angle);
    entry.box = box;
    owner.reshaped = true;
  }
  if (entry.fixture->IsSensor() != collider.sensor) entry.fixture->SetSensor(collider.sensor);
  if (entry.layer != collider.layer) {
    entry.layer = collider.layer;
    entry.fixture->SetFilterData(filterFor(entry.layer, scene.physics.layers));
  }
}

void PhysicsWorld::Impl::createFixture(ColliderEntry& entry, BodyEntry& owner, const LocalBox& box) {
  b2PolygonShape shape;
  shape.SetAsBox(box.halfSize.x, box.halfSize.y, toB2(box.centre), box.angle);
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1.0f;
  def.friction = kFriction;
  def.restitution = 0.0f;
  def.isSensor = entry.collider->sensor;
  def.filter = filterFor(entry.collider->layer, scene.physics.layers);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
  entry.fixture = owner.body->CreateFixture(&def);
  entry.owner = &owner;
  entry.box = box;
  entry.layer = entry.collider->layer;
}

// Ends the fixture's contacts at once; re-creating it while overlapping begins new ones.
void PhysicsWorld::Impl::destroyFixture(ColliderEntry& entry) {
  entry.owner->body->DestroyFixture(entry.fixture);
  entry.fixture = nullptr;
  entry.owner = nullptr;
}

// A reshaped fixture needs its broad-phase box (and a dynamic body its mass) updated.
void PhysicsWorld::Impl::refreshReshaped() {
  for (BodyEntry& entry : bodies) {
    if (!entry.reshaped) continue;
    entry.reshaped = false;
    b2Body& body = *entry.body;
    if (body.GetType() == b2_dynamicBody) body.ResetMassData();
    body.SetTransform(body.GetPosition(), body.GetAngle());
  }
}

// Box2D has no axis lock: a frozen axis loses its speed and is put back after the step.
void PhysicsWorld::Impl::beginStep() {
  for (BodyEntry& entry : bodies) {
    b2Body& body = *entry.body;
    entry.stepStart = body.GetPosition();
    entry.stepStartAngle = body.GetAngle();
    if (frozenX(entry) || frozenY(entry)) body.SetLinearVelocity(freeVelocity(entry, body.GetLinearVelocity()));
  }
}

void PhysicsWorld::Impl::restoreFrozen() {
  for (BodyEntry& entry : bodies) {
    b2Body& body = *entry.body;
    const bool x = frozenX(entry), y = frozenY(entry);
    if (!x && !y) continue;
    body.SetLinearVelocity(freeVelocity(entry, body.GetLinearVelocity()));
    const b2Vec2 p = body.GetPosition();
    const b2Vec2 held{x ? entry.stepStart.x : p.x, y ? entry.stepStart.y : p.y};
    if (held != p) body.SetTransform(held, body.GetAngle());
  }
}

void PhysicsWorld::Impl::writeBack(BodyEntry& entry) {
  const b2Body& body = *entry.body;
  if (body.GetType() != b2_dynamicBody) return;
  const bool moved = body.GetPosition() != entry.stepStart;
  const bool turned = !body.IsFixedRotation() && body.GetAngle() != entry.stepStartAngle;
  if (!moved && !turned) return;
  GameObject& object = *entry.object;
  if (moved) {
    const b2Vec2 p = body.GetPosition();
    object.setPosition({p.x / kMetresPerUnit, p.y / kMetresPerUnit, object.position().z});
  }
  if (turned) {
    glm::vec3 euler = object.localEulerAngles();
    euler.z += std::remainder(glm::degrees(body.GetAngle()) - object.worldRotationZ(), 360.0f);
    object.setLocalEulerAngles(euler);
  }
  remember(entry);
}

// What we wrote, read back through the transform, so the next step sees no outside move.
void PhysicsWorld::Impl::remember(BodyEntry& entry) {
  const glm::mat4 world = entry.object->localToWorld();
  entry.syncedPosition = glm::vec2(world[3]);
  entry.syncedRotation = rotationZ(world);
}

std::vector<PhysicsWorld::Delivery> PhysicsWorld::Impl::deliveries() {
  std::vector<Delivery> out;
  auto deliver = [&out](ColliderEntry& self, ColliderEntry& other, bool first) {
    GameObject& selfObject = self.collider->gameObject();
    GameObject& otherReported = reportedObject(*other.collider);
    out.push_back({&selfObject, &otherReported, self.collider, other.collider, !first});
    if (GameObject& selfReported = reportedObject(*self.collider); &selfReported != &selfObject)
      out.push_back({&selfReported, &otherReported, self.collider, other.collider, true});
  };
  for (auto [a, b] : queue.begun) {
    deliver(*a, *b, true);
    deliver(*b, *a, false);
  }
  queue.begun.clear();
  return out;
}

namespace {

bool switchedOn(const BoxCollider* collider) {
  return !collider || (collider->enabled() && collider->gameObject().activeInHierarchy());
}

}  // namespace

bool PhysicsWorld::Delivery::stillTouching() const { return switchedOn(selfCollider) && switchedOn(otherCollider); }

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) { impl_->build(); }

PhysicsWorld::~PhysicsWorld() = default;

std::vector<PhysicsWorld::Delivery> PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.prepare();
  w.beginStep();
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  w.restoreFrozen();
  for (BodyEntry& entry : w.bodies) w.writeBack(entry);
  return w.deliveries();
}

GameObject& PhysicsWorld::reportedObject(BoxCollider& collider) {
  for (GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (o->body()) return *o;
  return collider.gameObject();
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

bool PhysicsWorld::settled() const {
  return std::all_of(impl_->bodies.begin(), impl_->bodies.end(), [](const BodyEntry& entry) {
    const b2Body& body = *entry.body;
    if (!body.IsEnabled() || body.GetType() == b2_staticBody) return true;
    if (body.GetType() == b2_kinematicBody)
      return body.GetLinearVelocity() == b2Vec2_zero && body.GetAngularVelocity() == 0.0f;
    const bool slow = body.GetLinearVelocity().Length() <= b2_linearSleepTolerance &&
                      std::abs(body.GetAngularVelocity()) <= b2_angularSleepTolerance;
    return slow && body.GetPosition() == entry.stepStart && body.GetAngle() == entry.stepStartAngle;
  });
}

}  // namespace farm
