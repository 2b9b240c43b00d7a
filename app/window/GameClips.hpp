#pragma once

#include <string>
#include <vector>

namespace sevenfold {

class AudioDevice;

// Synthesises every clip the content names and loads it into the audio device: the board's
// effects (the sound collection) and the dice sound of every theme of these games. Each clip
// is made once, whatever number of themes share it. Call once at start, after the content
// root is set.
void LoadGameClips(AudioDevice& audio, const std::vector<std::string>& gameIds);

}  // namespace sevenfold
