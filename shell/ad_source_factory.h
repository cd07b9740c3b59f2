#pragma once
#include <memory>
#include <string_view>

#include "shell/demo_ad_source.h"

namespace farm {

// The source a configuration choice names for a slot ("primary", ...): "none"
// (never ready) or "demo". Any other choice throws std::invalid_argument naming it and the choices.
std::unique_ptr<AdSource> makeAdSource(std::string_view kind, std::string_view slot, AdPresenter presenter);

}  // namespace farm
