/*
 * Tests the loading of JSON data, of objects built from it and of component templates, using a
 * real folder on disk. The fixture creates a temporary content root and diverts log lines into a
 * list, so a test can count warnings as well as check results. Registrations and the root are
 * static state shared by the process, so the teardown has to reset them.
 */
#include "platform/Resources.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/HeadlessRunner.hpp"

namespace sevenfold {
namespace {

// Two unrelated component types: the template is registered as the first, and asking for it as the
// second must fail.
class Effect : public Component {};
class Other : public Component {};

class ResourceLoading : public ::testing::Test {
protected:
    std::vector<std::string> warnings;
    Log::Sink previous;
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("sevenfold-resources-" + std::to_string(::getpid()));

    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previous =
            Log::SetSink([this](LogLevel, std::string_view line) { warnings.emplace_back(line); });
        std::filesystem::create_directories(root / "Themes");
        Resources::SetContentRoot(root);
    }
    void TearDown() override {
        Log::SetSink(previous);
        Resources::Clear();
        Resources::SetContentRoot("content");
        std::filesystem::remove_all(root);
    }
};

TEST_F(ResourceLoading, DataComesFromRegistrationFirstThenFromTheContentFolder) {
    std::ofstream(root / "Themes" / "ThemesCollectionClassic.json") << R"({"themes": [1]})";
    std::ofstream(root / "Broken.json") << "{not json";
    // The file holds 1 and the registration 2, so the number read tells which source answered.
    Resources::RegisterData("Themes/ThemesCollectionClassic", json::Json{{"themes", {2}}});

    EXPECT_EQ((*Resources::LoadData("Themes/ThemesCollectionClassic"))["themes"][0], 2);
    Resources::Clear();
    EXPECT_EQ((*Resources::LoadData("Themes/ThemesCollectionClassic"))["themes"][0], 1);
    EXPECT_FALSE(Resources::LoadData("Broken"));
    EXPECT_FALSE(Resources::LoadData("Missing"));
    // The count covers the whole test: the two failed loads account for both lines, and the
    // successful ones log nothing.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(ResourceLoading, FilesAndWhatIsBuiltFromThemAreKeptUntilTheFileChanges) {
    const auto file = root / "Counter.json";
    std::ofstream(file) << R"({"n": 1})";
    int builds = 0;
    const std::function<std::shared_ptr<const int>(const json::Json&)> build =
        [&builds](const json::Json& data) {
            ++builds;
            return std::make_shared<const int>(data["n"].get<int>());
        };
    const auto first = Resources::LoadBuilt<int>("Counter", build);
    EXPECT_EQ(Resources::LoadShared("Counter"), Resources::LoadShared("Counter"));
    EXPECT_EQ(Resources::LoadBuilt<int>("Counter", build), first);
    EXPECT_EQ(builds, 1);

    // Another size and time: read and built again.
    std::ofstream(file) << R"({"n": 22})";
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_EQ(*Resources::LoadBuilt<int>("Counter", build), 22);
    EXPECT_EQ(builds, 2);
    // Registering data takes effect although the file is unchanged and an object built from it is
    // already kept.
    Resources::RegisterData("Counter", json::Json{{"n", 3}});
    EXPECT_EQ(*Resources::LoadBuilt<int>("Counter", build), 3);
    EXPECT_FALSE(Resources::LoadBuilt<int>("Missing", build));
    EXPECT_EQ(*first, 1) << "a kept object outlives its entry";
}

TEST_F(ResourceLoading, TemplatesLoadByTheirTypeOrAsPlainComponents) {
    HeadlessRunner runner;
    Element& board = runner.GetEngine().ActiveScreen().CreateRoot("Board");
    Resources::RegisterTemplate("DestroyVFX",
                                Template<Effect>("DestroyVFX", [](Element& e) -> Effect& {
                                    return e.AddComponent<Effect>();
                                }));

    Effect* effect = Resources::LoadTemplate<Effect>("DestroyVFX").Instantiate(board);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetElement().Name(), "DestroyVFX");
    EXPECT_NE(Resources::LoadTemplate<Component>("DestroyVFX").Instantiate(board), nullptr);
    EXPECT_FALSE(Resources::LoadTemplate<Other>("DestroyVFX"));
    EXPECT_FALSE(Resources::LoadTemplate<Effect>("CoinVFX"));
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(board.ChildCount(), 2u);
}

}  // namespace
}  // namespace sevenfold
