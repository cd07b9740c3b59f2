/*
 * Builds the parts a run shares, in the order the class declares its members. That order matters:
 * the loader is given the registry, and the advertising layer picks its three sources from the
 * configuration, which must have been read by then.
 */
#include "app/game_session.h"

#include "app/script_catalogue.h"
#include "shell/demo_ad_source.h"
#include "shell/no_ad_source.h"

namespace farm {
namespace {

GameConfig readConfig(const std::filesystem::path& dataDir, const LogSink& log) {
  GameConfigLoad load = loadGameConfig(dataDir);
  if (log) {
    for (const auto& note : load.notes) log(note);
    for (const auto& fault : load.faults) log(fault.line());
  }
  return load.config;
}

// A choice other than Demo gets a NoAdSource, so each slot of the layer holds a source and none is
// null.
std::unique_ptr<AdSource> source(AdSourceChoice choice, std::string_view slot, const AdPresenter& presenter) {
  if (choice == AdSourceChoice::Demo) return std::make_unique<DemoAdSource>(std::string(slot), presenter);
  return std::make_unique<NoAdSource>();
}

AdLayer makeAds(const AdsConfig& ads, const AdPresenter& presenter) {
  return AdLayer(source(ads.primary, "primary", presenter), source(ads.secondary, "secondary", presenter),
                 source(ads.third, "third", presenter));
}

}  // namespace

GameSession::GameSession(const GamePaths& paths, const LogSink& log, const AdPresenter& presenter)
    : registry_(makeScriptRegistry()),
      loader_(paths.data, paths.assets, registry_),
      config_(readConfig(paths.data, log)),
      ads_(makeAds(config_.ads, presenter)) {}

}  // namespace farm
