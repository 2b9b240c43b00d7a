#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace sevenfold {

class AudioDevice;
class Engine;

// Synthesises clips away from the path to the first frame: a thread of its own makes them one
// by one, and each finished clip is handed to the audio device on the main thread, in the
// services phase of a later frame (Engine::Post, which also wakes a sleeping window). A clip
// asked for before it arrives is not yet known to the device (which warns and plays nothing);
// the whole set takes milliseconds, well before a player can act.
//
// Made on the main thread while the engine exists; destroy it before the engine and the audio
// device: the destructor stops the work between two clips and waits for the thread.
class GameClipLoader {
public:
    GameClipLoader(Engine& engine, AudioDevice& audio, std::vector<std::string> names);
    ~GameClipLoader();
    GameClipLoader(const GameClipLoader&) = delete;
    GameClipLoader& operator=(const GameClipLoader&) = delete;

private:
    void Run(Engine& engine, AudioDevice& audio, std::vector<std::string> names);

    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace sevenfold
