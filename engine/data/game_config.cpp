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
  static const std::vector<data::Key<StoreLinks>> keys = [] {
    std::vector<data::Key<StoreLinks>> out;
    for (std::size_t i = 0; i < kStoreLinkRoles.size(); ++i)
      out.push_back({kStoreLinkRoles[i], [i](const Reader& r, const Json& v, StoreLinks& l, const Where& w) {
                       readLink(r, v, l.addresses[i], w);
                     }});
    return out;
  }();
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
  std::string text;
  const data::FileRead got = data::readFile(dataDir / "config" / file, text);
  if (got == data::FileRead::Missing) {
    load.notes.push_back(label + ": not found, " + missingNote);
    return;
  }
  if (got != data::FileRead::Ok) {
    load.faults.push_back({label, "", "", data::fileProblem(got)});
    return;
  }
  const auto json = data::parseJson(text, label, load.faults);
  if (!json) return;
  D read{};
  const Reader reader(label, load.faults);
  data::readKeys(reader, *json, keys, read, {});
  out = read;
}

}  // namespace

GameConfigLoad loadGameConfig(const std::filesystem::path& dataDir) {
  GameConfigLoad load;
  readConfigFile(dataDir, "links.json", "no store links", linkKeys(), load.config.links, load);
  readConfigFile(dataDir, "ads.json", "no adverts", adKeys(), load.config.ads, load);
  return load;
}

}  // namespace farm
