/*
 * Plays the steps of a parsed scenario in order against one shared context, turning what a step
 * throws into a printed line and a count. A step that returns normally has passed; the kind of
 * exception and the step's own flag decide whether the loop goes on. The file entry point parses
 * first, so a parse error is reported before any step has touched the environment.
 */
#include "app/scenario_runner.h"

#include <ostream>

namespace farm {

ScenarioResult runScenario(const Scenario& scenario, ScenarioEnvironment& env, std::ostream& out, std::ostream& log) {
  ScenarioResult result;
  ScenarioContext context(env, out, log);
  for (const ScenarioStep& step : scenario.steps) {
    // Counted before it runs, so a step that throws is still in the total: a stop at the third of
    // five reports 3 of 5 steps run.
    ++result.steps;
    try {
      step.run(context);
      continue;
    } catch (const ScenarioAbort& e) {
      out << scenario.file << ":" << step.line << ": " << e.what() << '\n';
      result.stopped = true;
    } catch (const ScenarioFailure& e) {
      out << scenario.file << ":" << step.line << ": " << e.what() << '\n';
    } catch (const std::exception& e) {  // a fault of the game itself
      out << scenario.file << ":" << step.line << ": the game failed: " << e.what() << '\n';
      result.stopped = true;
    }
    ++result.failures;
    if (step.stopsOnFailure || result.stopped) {
      result.stopped = true;
      out << scenario.file << ":" << step.line << ": stopped here: '" << step.source << "' could not be done\n";
      break;
    }
  }
  if (result.failures == 0)
    out << scenario.file << ": all " << result.steps << " steps hold\n";
  else
    out << scenario.file << ": " << result.failures << " failed (" << result.steps << " of " << scenario.steps.size()
        << " steps run)\n";
  return result;
}

int runScenarioFile(const std::string& path, ScenarioEnvironment& env, std::ostream& out, std::ostream& log) {
  try {
    return runScenario(readScenarioFile(path), env, out, log).exitCode();
  } catch (const ScenarioParseError& e) {
    for (const auto& line : e.lines()) out << line << '\n';
    out << path << ": not run\n";
    return 1;
  }
}

}  // namespace farm
