#pragma once
#include <iosfwd>
#include <string>

#include "app/scenario.h"
#include "app/scenario_context.h"

namespace farm {

struct ScenarioResult {
  int steps = 0;         // steps that ran
  int failures = 0;      // expectations that did not hold, and the action that stopped the run
  bool stopped = false;  // an action failed, so the rest was not run
  int exitCode() const { return failures == 0 ? 0 : 1; }
};

// Plays a scenario from its first line to its last. A failed expectation prints
// "FILE:LINE: expected X, got Y" and the run goes on, so one run shows every
// broken rule; an action that cannot be done (switched off, hidden, unknown
// object) prints its line and ends the run, since what follows would test nothing.
ScenarioResult runScenario(const Scenario& scenario, ScenarioEnvironment& env, std::ostream& out, std::ostream& log);

// Reads and plays a file; a file with unknown commands runs nothing. Returns the exit code.
int runScenarioFile(const std::string& path, ScenarioEnvironment& env, std::ostream& out, std::ostream& log);

}  // namespace farm
