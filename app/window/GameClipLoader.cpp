/*
 * Makes clips one after another on a worker thread and passes each to the audio device through
 * work posted to the engine. A posted callback holds the device by reference and may run after the
 * loader is gone.
 */
#include "app/window/GameClipLoader.hpp"

#include <memory>
#include <utility>

#include "app/backends/ClipSynth.hpp"
#include "platform/AudioDevice.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {

GameClipLoader::GameClipLoader(Engine& engine, AudioDevice& audio, std::vector<std::string> names)
    : worker_([this, &engine, &audio, names = std::move(names)]() mutable {
          Run(engine, audio, std::move(names));
      }) {}

GameClipLoader::~GameClipLoader() {
    // Set before joining, or the join would wait for every clip still left.
    stop_ = true;
    worker_.join();
}

void GameClipLoader::Run(Engine& engine, AudioDevice& audio, std::vector<std::string> names) {
    for (std::string& name : names) {
        if (stop_) {
            return;
        }
        // Shared so that the posted callback stays copyable, as std::function needs.
        auto clip = std::make_shared<PcmClip>(ClipSynth::Make(name));
        engine.Post([&audio, name = std::move(name), clip] {
            audio.LoadClip(name, std::move(clip->samples), clip->sampleRate);
        });
    }
}

}  // namespace sevenfold
