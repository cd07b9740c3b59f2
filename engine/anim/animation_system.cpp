/*
 * Poses a scene's objects from the keyframe tracks of their animators. Each update walks the
 * scene, notices animators whose object has come back on, advances the running ones and samples
 * every track of the current state at its clock time. The sampled values go straight into the
 * target objects, found by child path from the animator's own object. What was seen of each
 * animator last time is kept between updates, and so are the warnings already given.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace farm {

namespace {

// The object a track names, from the animator's object down by child names.
GameObject* resolve(GameObject& root, const std::string& path) {
  // An empty path names the animator's own object. "a/b" takes the child a, then its child b; a
  // missing step gives null.
  GameObject* at = &root;
  std::size_t begin = 0;
  while (at && begin < path.size()) {
    // With no slash left, find returns npos and min cuts it to the path's length, so begin then
    // passes the end and the loop stops.
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view name = std::string_view(path).substr(begin, end - begin);
    GameObject* next = nullptr;
    // Among children of the same name, the first wins.
    for (GameObject* c : at->children())
      if (c->name() == name) {
        next = c;
        break;
      }
    at = next;
    begin = end + 1;
  }
  return at;
}

// Linear between keys; the first key before it, the last after it.
glm::vec3 sampleLinear(const std::vector<Keyframe>& keys, float t) {
  // Needs at least one key, in time order; apply skips tracks without keys.
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // Keys of 0 at 1 s and 10 at 3 s give 2.5 at 1.5 s.
      return span > 0.0f ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

// The last key at or before t (the first before any key).
glm::vec3 sampleStep(const std::vector<Keyframe>& keys, float t) {
  glm::vec3 value = keys.front().value;
  // The scan doesn't stop early, so of two keys at the same time the later in the list wins.
  for (const auto& k : keys)
    if (k.time <= t) value = k.value;
  return value;
}

// At time 5 a state of length 2 reads 1 if it loops and holds at 2 if not. The zero-length case
// returns early because fmod by zero gives NaN.
float stateClock(const AnimationState& state, float time) {
  if (state.length <= 0.0f) return 0.0f;
  return state.loop ? std::fmod(time, state.length) : std::min(time, state.length);
}

}  // namespace

AnimationSystem::AnimationSystem(Scene& scene, Log log) : scene_(scene), log_(std::move(log)) {}

void AnimationSystem::update(float dt) {
  for (const auto& o : scene_.objects()) {
    Animator* animator = o->animator();
    if (!animator) continue;
    const bool active = o->activeInHierarchy();
    const auto [it, fresh] = seen_.try_emplace(animator, Seen{active, animator->startsSoFar()});
    Seen& seen = it->second;
    // An unchanged start count means no state was played since the last look, so only then does
    // coming back on rewind.
    if (!fresh && active && !seen.active && animator->startsSoFar() == seen.starts) animator->rewind();
    // Recorded after the rewind and before the enabled check, so disabled animators are tracked
    // too.
    seen = {active, animator->startsSoFar()};
    if (!animator->enabled() || !active) continue;
    animator->advance(dt);
    apply(*animator);
  }
}

bool AnimationSystem::playing() const {
  for (const auto& o : scene_.objects()) {
    const Animator* animator = o->animator();
    if (!animator || !animator->enabled() || !animator->controller || !o->activeInHierarchy()) continue;
    const AnimationState* state = animator->controller->find(animator->currentState());
    // Without tracks or length, the pose can't change with time.
    if (!state || state->tracks.empty() || state->length <= 0.0f) continue;
    if (state->loop || animator->stateTime() < state->length) return true;
  }
  return false;
}

void AnimationSystem::apply(Animator& animator) {
  GameObject& self = animator.gameObject();
  if (!animator.controller) return;
  const AnimationState* state = animator.controller->find(animator.currentState());
  if (!state) {
    warnOnce("animator on '" + self.path() + "' has no state '" + animator.currentState() + "'");
    return;
  }
  const float t = stateClock(*state, animator.stateTime());
  for (const auto& track : state->tracks) {
    if (track.keys.empty()) continue;
    GameObject* target = resolve(self, track.target);
    if (!target) {
      warnOnce("animator on '" + self.path() + "': no object '" + track.target + "' for state '" + state->name + "'");
      continue;
    }
    writeTrack(*target, track, t);
  }
}

void AnimationSystem::writeTrack(GameObject& target, const AnimationTrack& track, float t) {
  switch (track.property) {
    case AnimatedProperty::Position: target.setLocalPosition(sampleLinear(track.keys, t)); break;
    case AnimatedProperty::Scale: target.setLocalScale(sampleLinear(track.keys, t)); break;
    case AnimatedProperty::Rotation: target.setLocalEulerAngles(sampleLinear(track.keys, t)); break;
    case AnimatedProperty::Active: target.setActive(sampleStep(track.keys, t).x >= 0.5f); break;
    case AnimatedProperty::Alpha:
      if (Image* image = target.image()) {
        Color32 c = image->color();
        // Alpha keys run from 0 to 255 in x; clamping first keeps the rounded value within a byte.
        c.a = static_cast<std::uint8_t>(std::lround(std::clamp(sampleLinear(track.keys, t).x, 0.0f, 255.0f)));
        image->setColor(c);
      } else {
        warnOnce("animator: '" + target.path() + "' has no image for an alpha track");
      }
      break;
  }
}

void AnimationSystem::warnOnce(const std::string& line) {
  // insert reports true only for a new line, so a fault that recurs every frame is logged once.
  if (warned_.insert(line).second && log_) log_(line);
}

}  // namespace farm
