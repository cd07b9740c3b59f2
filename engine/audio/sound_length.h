#pragma once
#include <filesystem>

namespace farm {

// The length in seconds of a sound file, told by its content, not its name: a PCM WAV (the
// game's own sounds) or an Ogg Vorbis (how the web build packs them, under the same names);
// 0 if it can't be told. The same samples give the same length, to the last bit, either way.
float soundLengthSeconds(const std::filesystem::path& file);

// Of an Ogg Vorbis file: its last page's sample position over the stream's sample rate;
// 0 if it can't be told.
float oggVorbisLengthSeconds(const std::filesystem::path& file);

}  // namespace farm
