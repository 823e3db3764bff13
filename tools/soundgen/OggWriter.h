#pragma once
// Writes clips as Ogg Vorbis through libsndfile, byte for byte the same on every run.
#include <string>
#include <vector>

namespace soundgen {

// `samples` are interleaved frames of `channels` channels at 48 kHz. Creates the folders on
// the way. False (with a message on stderr) when the file cannot be written.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int channels,
              double quality);

// libsndfile gives each Ogg stream a random serial number; this sets it to a fixed one and
// mends the page checksums, so the same samples always give the same file.
bool FixOggSerial(std::vector<unsigned char>& bytes, unsigned serial);

}  // namespace soundgen
