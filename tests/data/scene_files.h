/*
 * Gives the data tests a throwaway folder tree, a script registry and helpers that compare fault
 * lines. A test creates a SceneFiles, writes its files through it, and then has it make a
 * SceneLoader that reads the folder and knows the probe classes. Files must be written before the
 * check or load that reads them, and the SceneFiles must outlive that call because its destructor
 * deletes the folder. The faults that come back are turned into text by lines().
 */
#pragma once
// Scene, prefab and asset files written to a fresh temporary folder per test,
// and a registry with a probe script class whose fields cover both shapes.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "platform/script.h"
#include "platform/script_class.h"
#include "support/script_fixture.h"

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

// Shares the field name "target" with Probe, so tests can tell whether a setting stays with its
// class.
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
    // Null outside a running test, so a SceneFiles can't be a global.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random number keeps several instances within one test apart.
    root_ = std::filesystem::temp_directory_path() /
            ("farm_data_" + std::string(test->name()) + "_" + std::to_string(std::random_device{}()));
    // Made up front, as an ofstream doesn't create missing folders.
    for (const char* dir : {"data/scenes", "data/prefabs", "data/config", "assets/images", "assets/sounds"})
      std::filesystem::create_directories(root_ / dir);
    asset("images/cow.png");
    asset("sounds/moo.wav");
  }
  ~SceneFiles() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;

  void scene(const std::string& name, const std::string& text) const { write("data/scenes/" + name + ".json", text); }
  void prefab(const std::string& name, const std::string& text) const { write("data/prefabs/" + name + ".json", text); }
  // Takes the full file name, unlike scene and prefab, which add .json.
  void config(const std::string& name, const std::string& text) const { write("data/config/" + name, text); }
  void asset(const std::string& path) const { write("assets/" + path, "x"); }

  std::filesystem::path dataDir() const { return root_ / "data"; }
  std::filesystem::path assetsDir() const { return root_ / "assets"; }
  SceneLoader loader(const ScriptRegistry& registry) const { return SceneLoader(dataDir(), assetsDir(), registry); }

 private:
  void write(const std::string& rel, const std::string& text) const {
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before a loader reads it.
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  std::filesystem::path root_;
};

// The faults' one-line texts, in the order the check found them.
inline std::vector<std::string> lines(const std::vector<LoadFault>& faults) {
  std::vector<std::string> out;
  for (const auto& f : faults) out.push_back(f.line());
  return out;
}

// Exactly one fault, the expected line (or one that starts so, when the expected ends in "...").
inline void expectOneLine(const std::vector<std::string>& found, const std::string& expected) {
  // Leaves this helper but not the calling test.
  ASSERT_EQ(found.size(), 1u) << "faults: " << ::testing::PrintToString(found);
  // The size test comes first because size() - 3 would wrap around on a shorter text.
  if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...")
    EXPECT_EQ(found.front().substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << found.front();
  else
    EXPECT_EQ(found.front(), expected);
}

// A broken scene "T": the check says the one expected line, and the load refuses the file.
inline void expectRefused(const SceneFiles& files, const std::string& expected) {
  const ScriptRegistry registry = probeRegistry();
  ScriptFixture stage;
  expectOneLine(lines(files.loader(registry).check("T")), expected);
  SceneLoader loading = files.loader(registry);
  EXPECT_THROW(loading.load("T", stage.platform), SceneDataError) << "a broken file must be refused";
}

}  // namespace farm::testing
