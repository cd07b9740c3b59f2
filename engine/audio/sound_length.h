#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace farm {

// The length in seconds of a sound file, told by its content, not its name: a PCM WAV (the
// game's own sounds) or an Ogg Vorbis (how the web build packs them, under the same names);
// 0 if it can't be told, or the file is not a regular file of at most kMaxSoundFileBytes.
// The same samples give the same length, to the last bit, either way.
float soundLengthSeconds(const std::filesystem::path& file);
// The same of `clip` inside the assets folder, kept inside it.
float soundLengthSeconds(const std::filesystem::path& assetsDir, const std::string& clip);
// The same of a sound's bytes.
float soundLengthOf(std::string_view bytes);
// Of a PCM WAV's bytes: its data's size over its bytes a second.
float wavLengthOf(std::string_view bytes);

// Of an Ogg Vorbis file: its last page's sample position over the stream's sample rate;
// 0 if it can't be told.
float oggVorbisLengthSeconds(const std::filesystem::path& file);

// Why a sound's bytes are not for the mixer, which decodes a whole sound at its own rate
// before it plays: not a WAV or an Ogg Vorbis, or longer than kMaxSoundSeconds by what its
// samples could make (a 60 MB WAV at a low rate is hours). Empty when it is fine.
std::string soundProblem(std::string_view bytes);

}  // namespace farm
