/*
 * Loads the store links and the advert choices from two JSON files in the data folder's config
 * directory. loadGameConfig runs readConfigFile once per file with a key table; each table entry
 * checks one value and writes it into a fresh struct, which then replaces the one in the result.
 * Problems gather as faults or notes in the GameConfigLoad being filled, so a bad file or value
 * does not stop the other file from being read. Links must pass isWebAddress, which splits an
 * address and hands the pieces to the host, port and tail checks.
 */
#include "engine/data/game_config.h"

#include <algorithm>
#include <string_view>

#include "engine/data/json_reader.h"

namespace farm {

namespace {

using data::Json;
using data::Reader;
using data::Where;

constexpr std::string_view kScheme = "https://";
constexpr std::size_t kMaxAddressBytes = 2048;
constexpr std::size_t kMaxHostBytes = 253;
constexpr std::size_t kMaxLabelBytes = 63;

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Labels of letters, digits and inner hyphens, split by single dots.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostBytes) return false;
  std::size_t start = 0;
  // The loop runs once more when start equals the size, so a host ending in a dot, such as
  // "shop.", yields an empty last label and is refused. Otherwise start ends one past the size and
  // the loop stops.
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > kMaxLabelBytes || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!isAsciiAlnum(c) && c != '-') return false;
    start = dot + 1;
  }
  return true;
}

bool isPort(std::string_view port) {
  // Five digits at most keep value at or below 99999, so it cannot overflow an int. A colon with
  // nothing behind it is refused here too.
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

// Path, query and fragment: letters, digits, the marks a store page's address uses, and
// %XX escapes. The rest of what addresses may hold ($ ' ( ) ; ! * @ [ ]) reaches a shell
// script on some systems (xdg-open) and no store link needs it unescaped.
bool isAddressTail(std::string_view tail) {
  constexpr std::string_view kMarks = "-._~:/?#&=+,";
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i];
    if (c == '%') {
      // The size test comes first so that neither digit is read past the end: in "%2" the index i
      // + 2 equals the size, and the tail is refused.
      if (i + 2 >= tail.size() || !isHexDigit(tail[i + 1]) || !isHexDigit(tail[i + 2])) return false;
      i += 2;
    } else if (!isAsciiAlnum(c) && kMarks.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Only web addresses leave the game: anything else could start a program.
void readLink(const Reader& r, const Json& v, std::string& out, const Where& w) {
  // Read into a local first, so a refused address never reaches out. An empty string skips the
  // address check and is stored as it is.
  std::string address;
  r.read(v, w, address);
  if (!address.empty() && !isWebAddress(address)) {
    r.fault(w, "expected an https:// address");
    return;
  }
  out = address;
}

const std::vector<data::Key<StoreLinks>>& linkKeys() {
  static const std::vector<data::Key<StoreLinks>> keys = [] {
    std::vector<data::Key<StoreLinks>> out;
    // The index is captured by value because each entry outlives the loop and must remember its
    // own slot in addresses.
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
  static const std::vector<data::Key<AdsConfig>> keys{adKey("primary", &AdsConfig::primary),
                                                      adKey("secondary", &AdsConfig::secondary),
                                                      adKey("third", &AdsConfig::third)};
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
  // Keys are read into a fresh D, so an absent or refused key leaves the default in place. Faults
  // in single values do not prevent the assignment to out below.
  D read{};
  const Reader reader(label, load.faults);
  data::readKeys(reader, *json, keys, read, {});
  out = read;
}

}  // namespace

bool isWebAddress(std::string_view address) {
  if (address.size() > kMaxAddressBytes || address.substr(0, kScheme.size()) != kScheme) return false;
  const std::string_view rest = address.substr(kScheme.size());
  // The host part ends at the first slash, question mark or hash. From "shop:443/a?b=1" it takes
  // "shop:443", then port "443" and host "shop", and leaves "/a?b=1" as the tail. A user name
  // before the host fails because '@' is no host character.
  const std::size_t tailAt = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, tailAt);
  const std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos && !isPort(authority.substr(colon + 1))) return false;
  return isHostName(authority.substr(0, colon)) && isAddressTail(rest.substr(tailAt));
}

GameConfigLoad loadGameConfig(const std::filesystem::path& dataDir) {
  GameConfigLoad load;
  readConfigFile(dataDir, "links.json", "no store links", linkKeys(), load.config.links, load);
  readConfigFile(dataDir, "ads.json", "no adverts", adKeys(), load.config.ads, load);
  return load;
}

}  // namespace farm
