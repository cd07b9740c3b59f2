/*
 * Keeps pending calls unsorted and orders them only when the due ones are taken out, so a request
 * is a plain append and the queries scan the list.
 */
#include "engine/core/delayed_call_queue.h"

#include <algorithm>
#include <limits>

#include "platform/script.h"

namespace farm {

void DelayedCallQueue::request(Script& script, std::string_view method, double due) {
  pending_.push_back({&script, std::string(method), due, next_++});
}

std::vector<DelayedCallQueue::Call> DelayedCallQueue::takeDue(double now) {
  std::vector<Call> due;
  auto notDue = std::stable_partition(pending_.begin(), pending_.end(), [now](const Call& c) { return c.due <= now; });
  // Due calls leave the queue before the caller runs them, so new requests can't disturb the list
  // being walked.
  due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(notDue));
  pending_.erase(pending_.begin(), notDue);
  // Calls due at 2, 1 and 1, requested in that order, come out second, third, first.
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  return due;
}

bool DelayedCallQueue::has(std::string_view method) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const Call& c) { return c.method == method; });
}

std::optional<double> DelayedCallQueue::nextDue() const {
  // An empty range would give the end iterator, which must not be dereferenced.
  if (pending_.empty()) return std::nullopt;
  return std::min_element(pending_.begin(), pending_.end(), [](const Call& a, const Call& b) { return a.due < b.due; })
      ->due;
}

bool DelayedCallQueue::hasCallFor(const GameObject& object) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Call& c) { return &c.script->gameObject() == &object; });
}

}  // namespace farm
