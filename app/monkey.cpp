#include "app/monkey.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <unordered_set>

#include <SDL.h>
#include <glm/geometric.hpp>
#include <unistd.h>

#include "app/headless_system.h"
#include "app/scenario_context.h"
#include "engine/core/draw_list.h"
#include "engine/core/game.h"
#include "engine/core/invariants.h"
#include "engine/events/event_system.h"
#include "frontend/input_mapper.h"

namespace farm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long long kMemoryCheckpoint = 10000;  // resident memory is compared with its value here
constexpr std::size_t kLoggedLinesShown = 12;

// The screens the game is played on: desktop, tablet, phone.
const glm::vec2 kScreens[] = {{1920.0f, 1080.0f}, {1280.0f, 800.0f}, {2400.0f, 1080.0f}};

// What one event is, by weight.
enum class Act { Tap, Drag, Press, Wait, BackKey, Jump, Flurry };
constexpr std::pair<Act, int> kActs[] = {{Act::Tap, 30},    {Act::Drag, 35}, {Act::Press, 8}, {Act::Wait, 14},
                                         {Act::BackKey, 6}, {Act::Jump, 2},  {Act::Flurry, 5}};

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0.0;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, GameSession& session, std::ostream& out, std::ostream& err)
      : options_(options), session_(session), out_(out), err_(err), rng_(options.seed) {}

  int run() {
    relaunch();
    for (event_ = 1; event_ <= options_.events && !failure_; ++event_) {
      ++visits_[game_->scene().name()];
      act();
      if (system_.quits() > 0 && !failure_) relaunch();  // the child opens the game again
      if (options_.stay && !failure_ && game_->scene().name() != options_.firstScene) comeBack();
      if (event_ == kMemoryCheckpoint) memoryAtCheckpoint_ = residentMegabytes();
      if (options_.reportEvery > 0 && event_ % options_.reportEvery == 0 && !failure_) progress();
    }
    if (failure_) {
      err_ << "farmplay: monkey, seed " << options_.seed << ", event " << (event_ - 1) << ", scene \"" << failureScene_
           << "\": " << *failure_ << '\n';
      return 1;
    }
    summary();
    return 0;
  }

 private:
  // A fresh game on the first scene, as when the child opens it: a new screen, the back key up.
  void relaunch() {
    game_.reset();
    system_.clear();
    mapper_ = InputMapper{};
    GameOptions o;
    o.android = true;  // so the back key plays
    o.checkInvariants = true;
    screen_ = kScreens[pick(0, int(std::size(kScreens)) - 1)];
    o.screenSize = screen_;
    game_ = std::make_unique<Game>(session_.scenes(), session_.ads(), system_, o,
                                   [this](const std::string& l) { logged(l); });
    ++launches_;
    try {
      game_->start(options_.firstScene);
    } catch (const std::exception& e) {
      fail(std::string("the first scene does not load: ") + e.what());
    }
  }

  void logged(const std::string& line) {
    // Every scene on main must load: a refusal mid-game is a fault, not play.
    if (line.rfind("scene '", 0) == 0 && line.find("failed to load") != std::string::npos) fail(line);
    ++logLines_;
    if (logSeen_.size() < kLoggedLinesShown) logSeen_.insert(line);
  }

  void fail(const std::string& what) {
    if (failure_) return;
    failure_ = what;
    failureScene_ = game_ ? game_->scene().name() : options_.firstScene;
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  float pickFloat(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  void act() {
    int total = 0;
    for (const auto& [a, weight] : kActs) total += weight;
    int roll = pick(1, total);
    Act chosen = Act::Wait;
    for (const auto& [a, weight] : kActs) {
      if (roll <= weight) {
        chosen = a;
        break;
      }
      roll -= weight;
    }
    switch (chosen) {
      case Act::Tap: tap(somewhere(), pick(1, 3)); break;
      case Act::Drag: drag(); break;
      case Act::Press: tap(somewhere(), pick(10, 40)); break;
      case Act::Wait:
        frames(chance(85) ? pick(1, 10) : pick(20, 150));
        break;  // now and then long enough for a delayed call
      case Act::BackKey: backKey(); break;
      case Act::Jump: jump(); break;
      case Act::Flurry: {
        const glm::vec2 at = somewhere();
        for (int i = 0, n = pick(2, 6); i < n && !failure_; ++i)
          tap(at + glm::vec2(pickFloat(-6, 6), pickFloat(-6, 6)), 1);
        break;
      }
    }
  }

  // ---- where a finger goes ----

  // What the last frame drew that a finger can touch with its middle on the screen, in the
  // scene's order, so a seed plays the same game.
  std::vector<const GameObject*> visible() const {
    const DrawList& drawn = game_->drawList();
    std::unordered_set<const GameObject*> touchable;
    for (const DrawnImage& image : drawn.images())
      if (image.touchable) touchable.insert(image.object);
    std::vector<const GameObject*> out;
    for (const auto& o : game_->scene().objects())
      if (touchable.count(o.get()) && drawn.onScreen(toScreen(visibleCentre(*o)))) out.push_back(o.get());
    return out;
  }

  glm::vec2 toScreen(const glm::vec3& world) const { return glm::vec2(game_->camera().worldToScreen(world)); }

  // The middle of something the child sees, or anywhere on (or just off) the screen.
  glm::vec2 somewhere(bool wantsDrag = false) {
    auto shown = visible();
    if (wantsDrag) {
      std::vector<const GameObject*> draggable;
      for (const GameObject* o : shown)
        if (EventSystem::nearestDragTarget(const_cast<GameObject*>(o))) draggable.push_back(o);
      if (!draggable.empty() && chance(80)) shown = std::move(draggable);
    }
    if (!shown.empty() && chance(75))
      return toScreen(visibleCentre(*shown[std::size_t(pick(0, int(shown.size()) - 1))]));
    return {pickFloat(-0.02f, 1.02f) * screen_.x, pickFloat(-0.02f, 1.02f) * screen_.y};
  }

  glm::vec2 pastTheWindow() { return {pickFloat(-1.0f, 2.0f) * screen_.x, pickFloat(-1.0f, 2.0f) * screen_.y}; }

  // ---- gestures, as SDL events through the window's own mapper ----

  struct Finger {
    bool touch = false;
    SDL_FingerID id = 0;
  };

  Finger anyFinger() { return {chance(50), SDL_FingerID(pick(1, 9))}; }

  void pointer(Uint32 mouseType, Uint32 touchType, const Finger& f, glm::vec2 at) {
    SDL_Event e{};
    const glm::vec2 sdl{at.x, screen_.y - at.y};  // SDL's y runs down from the top
    if (f.touch) {
      e.type = touchType;
      e.tfinger.fingerId = f.id;
      e.tfinger.x = sdl.x / screen_.x;
      e.tfinger.y = sdl.y / screen_.y;
    } else if (mouseType == SDL_MOUSEMOTION) {
      e.type = mouseType;
      e.motion.x = int(std::lround(sdl.x));
      e.motion.y = int(std::lround(sdl.y));
    } else {
      e.type = mouseType;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(std::lround(sdl.x));
      e.button.y = int(std::lround(sdl.y));
    }
    mapper_.handle(e, *game_, screen_);
  }
  void down(const Finger& f, glm::vec2 at) { pointer(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, f, at); }
  void move(const Finger& f, glm::vec2 at) { pointer(SDL_MOUSEMOTION, SDL_FINGERMOTION, f, at); }
  void up(const Finger& f, glm::vec2 at) { pointer(SDL_MOUSEBUTTONUP, SDL_FINGERUP, f, at); }

  void key(Uint32 type, SDL_Keycode code, bool repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    mapper_.handle(e, *game_, screen_);
  }

  void tap(glm::vec2 at, int heldFrames) {
    const Finger f = anyFinger();
    down(f, at);
    frames(heldFrames);
    up(f, at);
    frames(1);
    if (chance(10)) settle();
  }

  // From something that drags (mostly) to something shown or anywhere, in steps of a
  // finger's speed; now and then a second finger lands, or the scene changes mid-drag.
  void drag() {
    const Finger f = anyFinger();
    const glm::vec2 from = somewhere(true);
    // A held mouse goes on reporting past the window's edge; a finger stops there.
    const glm::vec2 to = f.touch || !chance(10) ? somewhere() : pastTheWindow();
    const float step = pickFloat(10.0f, 80.0f);
    const int steps = std::max(1, int(std::ceil(glm::distance(from, to) / step)));
    const int interruptAt = chance(10) ? pick(1, steps) : -1;
    const bool jumpMidway = chance(2);
    down(f, from);
    frames(1);
    for (int i = 1; i <= steps && !failure_; ++i) {
      move(f, from + (to - from) * (float(i) / float(steps)));
      if (i == interruptAt) {
        const Finger other{!f.touch, f.id + 1};
        down(other, somewhere());
        up(other, somewhere());
      }
      if (i == interruptAt && jumpMidway) jump();
      frames(1);
    }
    // Now and then the finger rests a while before it lets go (the hook may rise meanwhile).
    frames(chance(60) ? 0 : chance(50) ? pick(1, 20) : pick(30, 240));
    up(f, to);
    frames(1);
    if (chance(35)) settle();
  }

  // The child looks at what the drag did: the game plays on until the scene is at rest
  // (bounded by the invariants), which checks that all it can drag can be touched again.
  // Otherwise it plays on at once, and the next press ends the look.
  void settle() {
    while (!failure_ && game_->invariants()->settling()) frames(1);
  }

  void backKey() {
    const SDL_Keycode code = chance(50) ? SDLK_ESCAPE : SDLK_AC_BACK;
    key(SDL_KEYDOWN, code, false);
    for (int i = 0, n = pick(1, 40); i < n && !failure_; ++i) {
      if (i % 8 == 7) key(SDL_KEYDOWN, code, true);  // the system's key repeat
      frames(1);
    }
    key(SDL_KEYUP, code, false);
    frames(1);
  }

  void comeBack() {
    game_->platform().scenes.loadScene(options_.firstScene);
    frames(1);
  }

  void jump() {
    if (options_.scenes.empty()) return;
    game_->platform().scenes.loadScene(options_.scenes[std::size_t(pick(0, int(options_.scenes.size()) - 1))]);
    frames(1);
  }

  // ---- time, and the checks after every frame ----

  void frames(int n) {
    for (int i = 0; i < n && !failure_; ++i) {
      try {
        game_->frame(kFrame);
      } catch (const std::exception& e) {
        fail(std::string("the game threw: ") + e.what());
      }
      ++frames_;
      const auto& breaches = game_->invariants()->breaches();
      if (!breaches.empty()) fail(breaches.front());
    }
  }

  void progress() {
    out_ << "monkey: event " << event_ << ", frame " << frames_ << ", scene \"" << game_->scene().name()
         << "\", resident " << std::lround(residentMegabytes()) << " MB\n";
  }

  void summary() {
    const long long played = options_.events;
    out_ << "monkey: " << played << " events, " << frames_ << " frames, seed " << options_.seed << ": no breach\n";
    out_ << "monkey: scenes by events:";
    for (const auto& [name, count] : visits_) out_ << " \"" << name << "\" " << count;
    out_ << "\nmonkey: " << launches_ << " launch(es), " << logLines_ << " log line(s)\n";
    for (const auto& line : logSeen_) out_ << "  [game] " << line << '\n';
    const double now = residentMegabytes();
    if (memoryAtCheckpoint_ > 0.0)
      out_ << "monkey: resident memory " << std::lround(memoryAtCheckpoint_) << " MB after " << kMemoryCheckpoint
           << " events, " << std::lround(now) << " MB after " << played << " ("
           << std::lround((now / memoryAtCheckpoint_ - 1.0) * 100.0) << " %)\n";
  }

  const MonkeyOptions& options_;
  GameSession& session_;
  std::ostream& out_;
  std::ostream& err_;
  std::mt19937_64 rng_;
  HeadlessSystem system_;
  InputMapper mapper_;
  std::unique_ptr<Game> game_;
  glm::vec2 screen_{1920.0f, 1080.0f};
  long long event_ = 0;
  long long frames_ = 0;
  int launches_ = 0;
  long long logLines_ = 0;
  std::set<std::string> logSeen_;
  std::map<std::string, long long> visits_;
  double memoryAtCheckpoint_ = 0.0;
  std::optional<std::string> failure_;
  std::string failureScene_;
};

}  // namespace

int runMonkey(const MonkeyOptions& options, GameSession& session, std::ostream& out, std::ostream& err) {
  return Monkey(options, session, out, err).run();
}

}  // namespace farm
