#include "app/scenario_context.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/headless_system.h"
#include "app/scenario.h"
#include "engine/core/draw_list.h"
#include "engine/data/scene_data_error.h"
#include "engine/events/event_system.h"
#include "engine/events/touch_point.h"

namespace farm {
namespace {

// Built up in place: GCC 12 at -O2 warns falsely (-Wrestrict) on "\"" + s + "\"".
std::string quoted(const GameObject& o) {
  std::string out(1, '"');
  out += o.path();
  out += '"';
  return out;
}

// Which switched-off object keeps `o` out of play: itself or an ancestor.
const GameObject* switchedOff(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return p;
  return nullptr;
}

// Events travel upward from what the pointer hits, so a hit part still reaches the whole.
bool reaches(const GameObject* hit, const GameObject& target) { return hit && hit->isWithin(target); }

}  // namespace

glm::vec3 visibleCentre(const GameObject& object) {
  glm::vec2 local{0.0f};
  if (const Image* image = object.image())
    local = image->middle();
  else if (const BoxCollider* collider = object.collider())
    local = collider->offset;
  return glm::vec3(object.localToWorld() * glm::vec4(local, 0.0f, 1.0f));
}

ScenarioContext::ScenarioContext(ScenarioEnvironment& env, std::ostream& out, std::ostream& log)
    : env_(env), out_(out), log_(log), android_(env.android) {}

ScenarioContext::~ScenarioContext() = default;

void ScenarioContext::logLine(const std::string& line) {
  log_ << "[game] " << line << '\n';
  logLines_.push_back(line);
}

void ScenarioContext::startScene(const std::string& name) {
  game_.reset();  // the old scene goes before the new one is built
  GameOptions options;
  options.android = android_;
  options.screenSize = env_.screenSize;
  game_ = std::make_unique<Game>(env_.scenes, env_.ads, env_.system, options,
                                 [this](const std::string& line) { logLine(line); });
  down_ = false;
  pointer_ = env_.screenSize * 0.5f;
  env_.ads.takeRequests();
  env_.system.clear();
  logLines_.clear();
  try {
    game_->start(name);
    // The scene's first frame runs its start handlers; a wait that follows counts from there.
    frames(1);
  } catch (const SceneDataError& e) {
    game_.reset();
    throw ScenarioAbort("scene \"" + name + "\" does not load:" + e.lines("\n  "));
  } catch (const std::exception& e) {
    game_.reset();
    throw ScenarioAbort("scene \"" + name + "\" does not load: " + e.what());
  }
}

Game& ScenarioContext::game() {
  if (!game_) startScene(env_.firstScene);
  return *game_;
}

GameObject& ScenarioContext::object(const Selector& selector) {
  try {
    return resolve(scene(), selector);
  } catch (const SelectorError& e) {
    throw ScenarioFailure(e.what());
  }
}

glm::vec2 ScenarioContext::toScreen(const glm::vec3& world) {
  const glm::vec3 s = game().camera().worldToScreen(world);
  return {s.x, s.y};
}

glm::vec2 ScenarioContext::reachable(const Selector& selector, const std::string& verb) {
  GameObject& target = object(selector);
  if (const GameObject* off = switchedOff(target))
    throw ScenarioFailure("cannot " + verb + " " + quoted(target) + ": " +
                          (off == &target ? std::string("it is switched off") : quoted(*off) + " is switched off"));
  // Like a finger: the middle when that reaches it, else another point of it that does
  // (a sheep on the stand, its middle under the fleece, is picked up by its head).
  const DrawList drawn = DrawList::of(scene(), game().screenSize());
  const glm::vec2 at = toScreen(visibleCentre(target));
  if (drawn.onScreen(at) && reaches(drawn.hitTest(at), target)) return at;
  const TouchSearch search = findTouchPoint(drawn, target);
  if (search.point) return *search.point;
  throw ScenarioFailure("cannot " + verb + " " + quoted(target) + ": " + untouchable(target, search));
}

bool ScenarioContext::onScreen(glm::vec2 screen) {
  const glm::vec2 size = game().screenSize();
  return screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y;
}

// Why no finger reaches the object, for a failure line.
std::string ScenarioContext::untouchable(const GameObject& target, const TouchSearch& search) {
  if (const GameObject* off = switchedOff(target))
    return off == &target ? std::string("it is switched off") : quoted(*off) + " is switched off";
  if (!search.hittable) return "nothing the pointer can hit is on it";
  if (!search.onScreen) return "it is off the screen";
  if (search.cover) return "it is hidden under " + quoted(*search.cover) + " where the pointer lands";
  return "nothing the pointer can hit is on it";
}

glm::vec2 ScenarioContext::screenPoint(const PointTarget& target) {
  if (target.object) return toScreen(visibleCentre(object(*target.object)));
  if (!target.offset) return toScreen({target.world, 0.0f});
  const glm::vec3 from = game().camera().screenToWorld({pointer_, 100.0f});
  return toScreen(from + glm::vec3(target.world, 0.0f));
}

void ScenarioContext::press(glm::vec2 screen) {
  if (down_) throw ScenarioFailure("the pointer is already down (release it first)");
  pointer_ = screen;
  down_ = true;
  game().pointerDown(screen);
  frames(1);
}

void ScenarioContext::moveTo(glm::vec2 screen) {
  const glm::vec2 from = pointer_;
  const float distance = glm::length(screen - from);
  // Each step is a frame: a move across half the world would play for hours.
  if (!std::isfinite(distance) || distance > kMaxMovePixels)
    throw ScenarioFailure("a move of " + std::to_string(std::lround(std::min(distance, 1e9f))) +
                          " pixels is longer than a finger goes (at most " + std::to_string(int(kMaxMovePixels)) + ")");
  const int steps = std::max(1, int(std::ceil(distance / kMaxStepPixels)));
  for (int i = 1; i <= steps; ++i) {
    pointer_ = from + (screen - from) * (float(i) / float(steps));
    game().pointerMove(pointer_);
    frames(1);
  }
}

void ScenarioContext::release() {
  if (!down_) throw ScenarioFailure("the pointer is not down");
  down_ = false;
  game().pointerUp(pointer_);
  frames(1);
}

void ScenarioContext::frames(int count) {
  // The file's waits were counted before it played; its moves are known only now.
  framesPlayed_ += count;
  if (double(framesPlayed_) * kFrame > kMaxScenarioSeconds + 1.0)
    throw ScenarioAbort("the scenario has played " + std::to_string(std::lround(kMaxScenarioSeconds)) +
                        " s of game time, the most one may");
  Game& g = game();
  for (int i = 0; i < count; ++i) g.frame(kFrame);
  // A load asked for in the last frame takes effect before the next step looks at the game.
  if (g.pendingLoad()) g.frame(kFrame);
}

void ScenarioContext::setAndroid(bool on) {
  android_ = on;
  if (game_) game_->setAndroid(on);
}

void ScenarioContext::setBackKey(bool held) {
  game().setBackKey(held);
  frames(1);
}

std::vector<std::string> ScenarioContext::takeAdverts() {
  game();
  return env_.ads.takeRequests();
}

std::vector<std::string> ScenarioContext::takeLinks() {
  game();
  std::vector<std::string> roles;
  for (StoreLink link : env_.system.takeLinks()) roles.emplace_back(storeLinkRole(link));
  return roles;
}

int ScenarioContext::quits() const { return env_.system.quits(); }

std::vector<std::string> ScenarioContext::takeLog() { return std::exchange(logLines_, {}); }

void ScenarioContext::screenshot(const std::string& file, int width, int height) {
  namespace fs = std::filesystem;
  const std::filesystem::path path = std::filesystem::path(env_.shotsDir) / file;
  if (!env_.screenshot) {
    out_ << "screenshot " << path.string() << " skipped: this build draws no pictures\n";
    return;
  }
  // The name stays inside the folder as written; a link in the folder could still lead
  // out of it, so the check is made again on the path as the file system resolves it.
  std::error_code ec;
  std::filesystem::create_directories(env_.shotsDir, ec);
  const std::filesystem::path folder = std::filesystem::weakly_canonical(env_.shotsDir, ec);
  const std::filesystem::path resolved = ec ? path : std::filesystem::weakly_canonical(path, ec);
  const auto [end, inside] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
  // What is left unresolved does not exist yet, or is a link to nothing that a write would follow.
  bool dangling = false;
  std::error_code missing;  // a part not there yet is fine
  for (fs::path p = resolved; !dangling && p != folder && p.has_relative_path(); p = p.parent_path())
    dangling = fs::is_symlink(fs::symlink_status(p, missing));
  if (ec || dangling || end != folder.end() || inside == resolved.end())
    throw ScenarioFailure("screenshot " + path.string() + " not saved: it leads out of the screenshots folder " +
                          env_.shotsDir);
  std::filesystem::create_directories(resolved.parent_path(), ec);
  std::string error;
  if (!env_.screenshot(game(), resolved.string(), width, height, error))
    throw ScenarioFailure("screenshot " + path.string() + " not saved: " + error);
  out_ << "screenshot " << path.string() << '\n';
}

void ScenarioContext::expect(bool ok, const std::string& expected, const std::string& actual) {
  if (!ok) throw ScenarioFailure("expected " + expected + ", got " + actual);
}

}  // namespace farm
