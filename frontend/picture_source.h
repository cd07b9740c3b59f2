#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "frontend/picture_cover.h"
#include "frontend/picture_store.h"
#include "frontend/picture_workers.h"
#include "frontend/sdl_handles.h"

namespace farm {

// A picture's pixels at one size, as the source made them: null pixels when they could not
// be read (or the job was dropped), and what is known of them.
struct PictureResult {
  std::string picture;
  int size = 0;  // pixels on the longer side; 0 for a bitmap at its own size
  SurfaceHandle pixels;
  PictureFacts facts;
};

// Where pictures' pixels come from: the store prepared ahead, the rasteriser, and with a store
// the worker threads that read and rasterise off the frame. It knows no textures: it hands
// back results, and the texture cache makes them into textures on the main thread.
class PictureSource {
 public:
  // A prepared picture more than this many times the size drawn is not read: a store that
  // keeps only huge ones (it is outside input, `--pictures DIR`) would fill memory with
  // them. The picture is rasterised at its own size instead.
  static constexpr int kMostKeptOver = 4;
  static constexpr const char* kPlaceholder = "images/placeholder.svg";
  // Whether a texture of `picture` at least `size` across is made already.
  using Made = std::function<bool(const std::string& picture, int size)>;

  // `wantCover`: find where pictures are clear, solid or blended (a renderer that blends on the CPU).
  PictureSource(std::filesystem::path assetsDir, const PictureStore* prepared, bool wantCover);
  ~PictureSource();
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  // Whether pictures are read ahead by workers: only with a prepared store.
  bool readsAhead() const { return workers_ != nullptr; }
  // Made now, on this thread.
  SurfaceHandle rasterise(const std::string& picture, int bucket, std::string& error) const;
  SurfaceHandle placeholderPixels() const;
  // The prepared size to read for a drawing `needed` across, or -1; the largest kept, or -1.
  int keptFor(const std::string& picture, int needed) const;
  int largestKeptFor(const std::string& picture, int needed) const;
  // A prepared picture read now straight into a texture of `renderer` (`solidFormat` where it is
  // opaque, see PictureStore::loadTexture), with what is known of it; drawn on `on`, perhaps
  // only the `part` of it that shows.
  TextureHandle readTexture(SDL_Renderer* renderer, Uint32 solidFormat, const std::string& picture, int size,
                            PictureFacts& facts, const PictureOnTarget* on = nullptr,
                            std::optional<PicturePart>* part = nullptr);

  // A prepared opaque picture put straight into `target` where it lands drawn on `on`, with no
  // texture (see PictureStore::putInto).
  bool putInto(SDL_Surface& target, const std::string& picture, int size, const PictureOnTarget& on) const {
    return prepared_ && prepared_->putInto(target, picture, size, on);
  }

  // Queues a prepared picture behind the others asked for, in drawing order.
  void ask(const std::string& picture, int size, const Made& made);
  // Hands a prepared picture to a worker now, ahead of the queue.
  void readNow(const std::string& picture, int size);
  // Rasterises an SVG on a worker.
  void rasteriseAhead(const std::string& picture, int bucket);
  // Sends queued pictures to the workers, a few at a time, skipping those made meanwhile.
  // During the first frame large ones wait: it reads them itself.
  void pump(const Made& made);

  // The size of the job in the workers' hands for `picture`, if there is one.
  std::optional<int> inHand(const std::string& picture) const;
  bool finished(const std::string& picture) const;
  // The job in hand for `picture`, waited for.
  PictureResult take(const std::string& picture);
  // Any job that is finished, without waiting.
  std::optional<PictureResult> takeFinished();
  void waitForAll();
  bool idle() const { return inHand_.empty() && waiting_.empty(); }
  std::size_t inHandCount() const { return inHand_.size(); }
  std::size_t pending() const { return inHand_.size() + waiting_.size(); }
  // A scene change: what the last scene asked for is not wanted any more.
  void drop();

 private:
  bool overKept(int kept, int needed) const;
  // Held back from the workers during the first frame: see pump.
  bool heldForFirstFrame(int size) const { return !pastFirstFrame_ && size >= kReadInPlaceFrom; }
  void read(const std::string& picture, int size);
  void submit(const std::string& picture, int size, std::function<PictureResult()> job);

  std::filesystem::path assetsDir_;
  const PictureStore* prepared_;
  bool wantCover_;
  std::unique_ptr<PictureWorkers> workers_;  // only with a prepared store
  struct Job {
    int size;
    std::future<PictureResult> result;
  };
  std::map<std::string, Job> inHand_;                // at most one job per picture at a time
  std::deque<std::pair<std::string, int>> waiting_;  // asked for ahead, in drawing order
  static constexpr std::size_t kInFlight = 4;
  // Pixels on the longer side from which a picture is "large" (4 MB square).
  static constexpr int kReadInPlaceFrom = 1024;
  // A picture has been read into a texture, taken or waited for, or the first frame's leftovers
  // collected: the first frame is over.
  bool pastFirstFrame_ = false;
};

}  // namespace farm
