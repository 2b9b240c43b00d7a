#pragma once

#include "common/ContentScope.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

// A progress fixture with a running headless engine, a recording audio device installed and
// the repository's content readable.
class AudioFixture : public ProgressFixture {
protected:
    AudioFixture() {
        Services::SetAudio(&audio);
        runner.Register("Empty", [](Screen& screen) { screen.CreateCanvas("Root"); });
        runner.Load("Empty");
    }
    ~AudioFixture() override { Services::SetAudio(nullptr); }

    Element& Root() { return *runner.Find("Root"); }

    test::ContentScope content;
    HeadlessAudio audio;
    HeadlessRunner runner;
};

}  // namespace sevenfold
