/*
 * Turns a configured word into an advert source that the caller owns.
 */
#include "shell/ad_source_factory.h"

#include <stdexcept>
#include <string>

#include "shell/no_ad_source.h"

namespace farm {

std::unique_ptr<AdSource> makeAdSource(std::string_view kind, std::string_view slot, AdPresenter presenter) {
  if (kind == "none") return std::make_unique<NoAdSource>();
  if (kind == "demo") return std::make_unique<DemoAdSource>(std::string(slot), std::move(presenter));
  // The match is exact, so "Demo" ends here too.
  throw std::invalid_argument("unknown advert source '" + std::string(kind) + "' (choose \"none\" or \"demo\")");
}

}  // namespace farm
