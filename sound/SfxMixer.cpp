/*
 * Reads the mix presets and the two toggle states from content, repairs what is unusable and
 * defines the presets on the audio service. Load reuses the last reading while its source and root
 * are unchanged; otherwise KeptMixer::Read runs Parse and records the lines it logs. Parse
 * guarantees that both states name a snapshot in the list. Configure then copies the states to a
 * button.
 */
#include "sound/SfxMixer.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Resources.hpp"
#include "platform/Services.hpp"

namespace sevenfold {
namespace {

const SfxButton::State kBuiltInOn{"SfxOn", "Icons/SoundOn"};
const SfxButton::State kBuiltInOff{"SfxOff", "Icons/SoundOff"};

// A state whose preset is not defined would leave the mixer where it is: mute would not mute.
void UseDefinedSnapshot(SfxMixer& mixer, SfxButton::State& state, const SfxButton::State& builtIn,
                        float builtInVolume, std::string_view key,
                        std::vector<std::string>& problems) {
    // Nameless snapshots were dropped while reading, so a state without a snapshot name fails this
    // test as well.
    if (mixer.Defines(state.snapshot)) {
        return;
    }
    problems.push_back("\"" + std::string(key) + "\" names no defined snapshot; using \"" +
                       builtIn.snapshot + "\"");
    // Replaces the whole state, so the sprite given in the content goes too and the icon matches
    // the built-in preset.
    state = builtIn;
    // A snapshot of the built-in name that the content defines keeps its own volume; builtInVolume
    // serves only when there is none.
    if (!mixer.Defines(state.snapshot)) {
        mixer.snapshots.push_back({state.snapshot, builtInVolume});
    }
}

std::vector<SfxMixer::Snapshot> ReadSnapshots(const json::Json& object, std::string_view what,
                                              std::vector<std::string>& problems) {
    std::vector<SfxMixer::Snapshot> snapshots;
    const auto list = object.find("snapshots");
    if (list == object.end() || !list->is_array()) {
        problems.push_back("no \"snapshots\" list");
        return snapshots;
    }
    for (const json::Json& entry : *list) {
        SfxMixer::Snapshot snapshot;
        json::Read(entry, "name", snapshot.name, what);
        json::Read(entry, "volume", snapshot.volume, what);
        if (snapshot.name.empty()) {
            problems.push_back("a snapshot has no name; left out");
            continue;
        }
        // Keeps volumes within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
        snapshot.volume = std::clamp(snapshot.volume, 0.0f, 1.0f);
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

}  // namespace

bool SfxMixer::Defines(std::string_view name) const {
    return std::any_of(snapshots.begin(), snapshots.end(),
                       [name](const Snapshot& snapshot) { return snapshot.name == name; });
}

namespace {

// Reads the content (nothing for a missing or unreadable file), logging what it finds wrong.
SfxMixer Parse(const json::Json* data) {
    const std::string file =
        (Resources::ContentRoot() / (std::string(SfxMixer::kResourcePath) + ".json")).string();
    const std::string what = "Mixer (" + file + ")";
    SfxMixer mixer;
    std::vector<std::string> problems;
    const bool readable = data && data->is_object();
    if (!readable) {
        problems.push_back("missing or not a JSON object; using the built-in presets");
    } else {
        mixer.snapshots = ReadSnapshots(*data, what, problems);
        mixer.sfxOn = SfxButton::State::FromJson(data->value("sfxOn", json::Json()), what);
        mixer.sfxOff = SfxButton::State::FromJson(data->value("sfxOff", json::Json()), what);
    }
    // Without a readable file the built-in presets are the expected outcome, not a problem.
    std::vector<std::string> expected;
    // With an unreadable file both states fall back, adding SfxOn at volume 1 and SfxOff at 0.
    // Their two messages land in `expected`, which is not logged, so one line is reported instead
    // of three.
    std::vector<std::string>& stateProblems = readable ? problems : expected;
    UseDefinedSnapshot(mixer, mixer.sfxOn, kBuiltInOn, 1, "sfxOn", stateProblems);
    UseDefinedSnapshot(mixer, mixer.sfxOff, kBuiltInOff, 0, "sfxOff", stateProblems);
    for (const std::string& problem : problems) {
        Log::Error(what + ": " + problem);
    }
    return mixer;
}

// What the content read as, with the lines its reading logged, kept while the content and its
// folder stay the same (every screen load asks for the mixer, some twice); a load from the kept
// reading logs the same lines again.
struct KeptMixer {
    std::shared_ptr<const json::Json> source;
    std::string root;
    SfxMixer mixer;
    std::vector<std::pair<LogLevel, std::string>> lines;

    static KeptMixer Read(std::shared_ptr<const json::Json> data) {
        KeptMixer kept{std::move(data), Resources::ContentRoot().native(), {}, {}};
        // Diverts the lines into `kept` while Parse runs. The sink refers to this local object, so
        // the previous sink must be back in place before the function returns.
        const Log::Sink previous = Log::SetSink([&kept](LogLevel level, std::string_view line) {
            kept.lines.emplace_back(level, std::string(line));
        });
        kept.mixer = Parse(kept.source.get());
        Log::SetSink(previous);
        return kept;
    }

    void LogAgain() const {
        for (const auto& [level, line] : lines) {
            switch (level) {
                case LogLevel::Info:
                    Log::Info(line);
                    break;
                case LogLevel::Warning:
                    Log::Warning(line);
                    break;
                case LogLevel::Error:
                    Log::Error(line);
                    break;
            }
        }
    }
};

}  // namespace

SfxMixer SfxMixer::Load() {
    static KeptMixer kept;
    std::shared_ptr<const json::Json> data = Resources::LoadShared(kResourcePath);
    // Compares the pointer, not the content. Holding `source` keeps the old document alive, so a
    // new one cannot appear at the same address and pass for it. A missing document is parsed
    // again on each load.
    if (!data || data != kept.source || Resources::ContentRoot().native() != kept.root) {
        kept = KeptMixer::Read(std::move(data));
    }
    // Needed after a fresh reading too, since Read only recorded the lines.
    kept.LogAgain();
    for (const Snapshot& snapshot : kept.mixer.snapshots) {
        // Defined on every load, also when the reading was reused.
        Services::Audio().DefineSnapshot(snapshot.name, snapshot.volume);
    }
    return kept.mixer;
}

// Only copies the states; the mixer and icon follow at the button's next UpdateState, which its
// Start calls.
void SfxMixer::Configure(SfxButton& button) const {
    button.sfxOn = sfxOn;
    button.sfxOff = sfxOff;
}

}  // namespace sevenfold
