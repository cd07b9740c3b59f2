#pragma once
// Scene, prefab and asset files written to a fresh temporary folder per test,
// and a registry with a probe script class whose fields cover both shapes.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm::testing {

struct Probe : Script {
  Ref<GameObject> target;
  Ref<Image> picture;
  Ref<AudioSource> sound;
  RefArray<GameObject> items;
  RefArray<Image> pictures;
  int pings = 0;
  int pongs = 0;
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
};

struct Other : Script {
  Ref<GameObject> target;
};

inline ScriptRegistry probeRegistry() {
  ScriptRegistry registry;
  registry.add(ScriptClassBuilder<Probe>("Probe")
                   .field("target", &Probe::target)
                   .field("picture", &Probe::picture)
                   .field("sound", &Probe::sound)
                   .field("items", &Probe::items)
                   .field("pictures", &Probe::pictures)
                   .method("Ping", &Probe::Ping)
                   .method("Pong", &Probe::Pong)
                   .build());
  registry.add(ScriptClassBuilder<Other>("Other").field("target", &Other::target).build());
  return registry;
}

class SceneFiles {
 public:
  SceneFiles() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("farm_data_" + std::string(test->name()) + "_" + std::to_string(std::random_device{}()));
    for (const char* dir : {"data/scenes", "data/prefabs", "data/config", "assets/images", "assets/sounds"})
      std::filesystem::create_directories(root_ / dir);
    asset("images/cow.png");
    asset("sounds/moo.wav");
  }
  ~SceneFiles() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;

  void scene(const std::string& name, const std::string& text) const { write("data/scenes/" + name + ".json", text); }
  void prefab(const std::string& name, const std::string& text) const { write("data/prefabs/" + name + ".json", text); }
  void config(const std::string& name, const std::string& text) const { write("data/config/" + name, text); }
  void asset(const std::string& path) const { write("assets/" + path, "x"); }

  std::filesystem::path dataDir() const { return root_ / "data"; }
  std::filesystem::path assetsDir() const { return root_ / "assets"; }
  SceneLoader loader(const ScriptRegistry& registry) const { return SceneLoader(dataDir(), assetsDir(), registry); }

 private:
  void write(const std::string& rel, const std::string& text) const {
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  std::filesystem::path root_;
};

}  // namespace farm::testing
