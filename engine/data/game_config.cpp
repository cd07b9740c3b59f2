#include "engine/data/game_config.h"

#include <string_view>

#include "engine/data/json_reader.h"

namespace farm {

namespace {

using data::Json;
using data::Reader;
using data::Where;

// Only web addresses leave the game: anything else could start a program.
void readLink(const Reader& r, const Json& v, std::string& out, const Where& w) {
  std::string address;
  r.read(v, w, address);
  if (!address.empty() && address.rfind("https://", 0) != 0) {
    r.fault(w, "expected an https:// address");
    return;
  }
  out = address;
}

const std::vector<data::Key<StoreLinks>>& linkKeys() {
  auto link = [](std::string_view name, auto pick) {
    return data::Key<StoreLinks>{name, [pick](const Reader& r, const Json& v, StoreLinks& l, const Where& w) {
                                   readLink(r, v, pick(l), w);
                                 }};
  };
  static const std::vector<data::Key<StoreLinks>> keys{
      link("game", [](StoreLinks& l) -> std::string& { return l.game; }),
      link("developer", [](StoreLinks& l) -> std::string& { return l.developer; }),
      link("other1", [](StoreLinks& l) -> std::string& { return l.others[0]; }),
      link("other2", [](StoreLinks& l) -> std::string& { return l.others[1]; }),
      link("other3", [](StoreLinks& l) -> std::string& { return l.others[2]; }),
      link("other4", [](StoreLinks& l) -> std::string& { return l.others[3]; })};
  return keys;
}

data::Key<AdsConfig> adKey(std::string_view name, AdSourceChoice AdsConfig::*member) {
  return {name, [member](const Reader& r, const Json& v, AdsConfig& a, const Where& w) {
            static const std::pair<const char*, AdSourceChoice> kChoices[] = {{"none", AdSourceChoice::None},
                                                                              {"demo", AdSourceChoice::Demo}};
            for (const auto& [text, choice] : kChoices)
              if (v.is_string() && v.get<std::string>() == text) {
                a.*member = choice;
                return;
              }
            r.fault(w, "expected \"none\" or \"demo\"");
          }};
}

const std::vector<data::Key<AdsConfig>>& adKeys() {
  static const std::vector<data::Key<AdsConfig>> keys{
      adKey("primary", &AdsConfig::primary), adKey("secondary", &AdsConfig::secondary), adKey("third", &AdsConfig::third)};
  return keys;
}

template <class D>
void readConfigFile(const std::filesystem::path& dataDir, const char* file, const char* missingNote,
                    const std::vector<data::Key<D>>& keys, D& out, GameConfigLoad& load) {
  const std::string label = data::folderLabel(dataDir) + "/config/" + file;
  const auto text = data::readFile(dataDir / "config" / file);
  if (!text) {
    load.notes.push_back(label + ": not found, " + missingNote);
    return;
  }
  const auto json = data::parseJson(*text, label, load.faults);
  if (!json) return;
  D read{};
  const Reader reader(label, load.faults);
  data::readKeys(reader, *json, keys, read, {});
  out = read;
}

}  // namespace

const std::string& StoreLinks::address(StoreLink link) const {
  switch (link) {
    case StoreLink::Game: return game;
    case StoreLink::Developer: return developer;
    case StoreLink::OtherGame1: return others[0];
    case StoreLink::OtherGame2: return others[1];
    case StoreLink::OtherGame3: return others[2];
    case StoreLink::OtherGame4: return others[3];
  }
  return game;
}

GameConfigLoad loadGameConfig(const std::filesystem::path& dataDir) {
  GameConfigLoad load;
  readConfigFile(dataDir, "links.json", "no store links", linkKeys(), load.config.links, load);
  readConfigFile(dataDir, "ads.json", "no adverts", adKeys(), load.config.ads, load);
  return load;
}

}  // namespace farm
