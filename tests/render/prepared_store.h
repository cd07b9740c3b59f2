#pragma once
// A store of prepared pictures for drawing tests, rasterised from a test's own assets.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "frontend/picture_raster.h"
#include "frontend/picture_store.h"

namespace farm::testing {

// Rasterises each picture at each of its sizes from `assets` into `store`, and indexes them.
inline void prepareStore(const std::filesystem::path& assets, const std::filesystem::path& store,
                         const std::map<std::string, std::set<int>>& kept) {
  for (const auto& [picture, sizes] : kept)
    for (const int size : sizes) {
      std::string error;
      const SurfaceHandle s = rasterisePicture(assets, picture, size, error);
      ASSERT_TRUE(s) << error;
      ASSERT_TRUE(PictureStore::save(store, assets, picture, size, s.get(), error)) << error;
    }
  std::string error;
  ASSERT_TRUE(PictureStore::writeIndex(store, kept, error)) << error;
}

}  // namespace farm::testing
