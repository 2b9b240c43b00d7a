/*
 * Tests the path from a JSON screen description to live elements: Read checks the data against a
 * component registry and either yields a description or lists problems, then ScreenBuilder creates
 * the elements, sets their fields and resolves references given as paths. The fixture registers
 * the platform components plus a probe component, supplies fixed theme colours and runs the result
 * in a headless runner. The tests cover the built values, working widgets, refused input, reusable
 * templates and colours that are set again after the build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgressFixture.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/Layer.hpp"
#include "platform/PlatformComponents.hpp"
#include "platform/PointerHitTester.hpp"
#include "platform/Resources.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/ScreenDescription.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"

namespace sevenfold {
namespace {

using json::Json;

// A behaviour with a field of every kind, as a game component would have.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool armed = false;
    std::string label;
    Float2 offset;
    ColorRgba tint;
    WeakRef<Element> target;
    WeakRef<Text> caption;
    // Both records start at -1, a count no test describes, so a hook that did not run can't pass
    // for one that saw the described value.
    int builtWith = -1;  // count as seen by the build hook
    int awokenWith = -1;

protected:
    // Copies the count at the moment of waking, which shows whether the described fields were
    // already in place by then.
    void Awake() override { awokenWith = count; }
};

class ScreenDescriptionTest : public ::testing::Test {
protected:
    // Only "count" is registered without Need::Optional, so a description that leaves it out is
    // refused, while the other fields keep their defaults. The registry has to be filled before
    // Read or Build uses it.
    ScreenDescriptionTest() {
        RegisterPlatformComponents(registry);
        registry.Register<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed, Need::Optional)
            .Field("armed", &Probe::armed, Need::Optional)
            .Field("label", &Probe::label, Need::Optional)
            .Field("offset", &Probe::offset, Need::Optional)
            .Field("tint", &Probe::tint, Need::Optional)
            .Field("target", &Probe::target, Need::Optional)
            .Field("caption", &Probe::caption, Need::Optional)
            .OnBuild([](Probe& probe) { probe.builtWith = probe.count; });
        // Stand-alone theme: the role's index becomes the blue channel, so a button role with
        // index 3 gives {0, 0, 3, 1}. The text role has an alpha of 0.25 to show that a role's
        // alpha reaches the drawing.
        registry.SetColorRoles({"Text", "Button"}, [](const ColorRole& role) {
            return role.colorType == "Text" ? ColorRgba{0.5f, 0.5f, 0.5f, 0.25f}
                                            : ColorRgba{0, 0, static_cast<float>(role.index), 1};
        });
    }
    // Resources are static, so they are emptied here to keep one test's entries from reaching the
    // next.
    ~ScreenDescriptionTest() override { Resources::Clear(); }

    std::optional<ScreenDescription> Read(const Json& data) {
        // Emptied first, so that the list holds only the problems of the latest description.
        problems.clear();
        return ScreenDescription::Read(data, "Screens/Test.json", registry, problems);
    }

    // Reads and builds the screen in the runner (one frame has run).
    void Load(const Json& data) {
        // The description is stored in the fixture because the builder below reads it later, when
        // the runner loads the screen.
        description = Read(data);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(description) << ::testing::PrintToString(problems);
        runner.Register("Test", [this](Screen& screen) {
            ScreenBuilder::Build(*description, registry, screen);
        });
        runner.Load("Test");
    }

    // Members are destroyed in reverse order, so the runner goes before the description and the
    // registry that its registered builder refers to. Keep the runner declared after both.
    ComponentRegistry registry;
    std::vector<std::string> problems;
    std::optional<ScreenDescription> description;
    HeadlessRunner runner;
    LogCapture log;
};

// Shared by several tests, so a change here can shift their expected values. Paths start at a
// root's name, as in "Panel/Switch/Mark", and may point to an element described further down: the
// toggle names its own child as its mark. Values differ from the usual defaults where possible, so
// that a field that was skipped shows up.
const Json kScreen = Json::parse(R"({
  "screen": "Test",
  "states": {"Open": {"show": ["Panel/Hidden"]}},
  "roots": [
    {"name": "Panel", "layer": {"sortOrder": 4},
     "components": [{"type": "Camera", "clearColor": "#336699"}],
     "children": [
       {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                  "position": [0, -20], "size": [-40, 100]},
        "drawing": {"type": "Text", "text": "HELLO THERE", "fontSize": 50, "weight": "Bold",
                    "align": "Right", "wrap": false, "color": {"colorType": "Text"},
                    "raycastTarget": false}},
       {"name": "Go", "rect": {"position": [0, -300], "size": [300, 120], "rotation": 90,
                               "scale": [2, 1]},
        "drawing": {"type": "Image", "style": "Rounded", "cornerRadius": 12,
                    "color": {"colorType": "Button", "index": 3, "setAlpha": false,
                              "alpha": 0.5}},
        "widget": {"type": "Button"}},
       {"name": "Switch", "rect": {"position": [0, 300], "size": [120, 120]},
        "drawing": {"type": "Image"},
        "widget": {"type": "Toggle", "isOn": true, "mark": "Panel/Switch/Mark"},
        "children": [{"name": "Mark", "drawing": {"type": "Image", "raycastTarget": false}}]},
       {"name": "Name", "rect": {"position": [0, 500], "size": [600, 120]},
        "drawing": {"type": "Image"},
        "widget": {"type": "InputField", "characterLimit": 12, "textLabel": "Panel/Name/Value"},
        "children": [{"name": "Value", "drawing": {"type": "Text", "raycastTarget": false}}]},
       {"name": "Hidden", "active": false}
     ]},
    {"name": "Logic",
     "components": [{"type": "Probe", "count": 3, "speed": 1.5, "armed": true, "label": "x",
                     "offset": [4, -5], "tint": [0.1, 0.2, 0.3], "target": "Panel/Hidden",
                     "caption": "Panel/Title"}]}
  ]
})");

TEST_F(ScreenDescriptionTest, ABuiltScreenHasEveryDescribedValueAndReference) {
    Load(kScreen);

    Element& panel = *runner.Find("Panel");
    EXPECT_EQ(panel.GetComponent<Layer>()->SortOrder(), 4);
    EXPECT_NE(panel.GetComponent<PointerHitTester>(), nullptr) << "hit testing is the default";
    const ColorRgba clear = panel.GetComponent<Camera>()->ClearColor();
    // The colour's middle pair of hex digits is green: 0x66 is 102, and 102 / 255 is 0.4.
    EXPECT_FLOAT_EQ(clear.g, 0x66 / 255.0f);

    const Element& title = *runner.Find("Panel/Title");
    EXPECT_EQ(title.Rect().AnchorMax(), (Float2{1, 1}));
    EXPECT_EQ(title.Rect().Pivot(), (Float2{0.5f, 1}));
    EXPECT_EQ(title.Rect().AnchoredPosition(), (Float2{0, -20}));
    // The anchors span the parent's full width, so the described width of -40 is added to 1080 and
    // gives 1040. Vertically both anchors sit at 1, so the described 100 is the height itself.
    EXPECT_EQ(title.Rect().Size(), (Float2{1080 - 40, 100}));
    const Text& text = *title.GetComponent<Text>();
    EXPECT_EQ(text.Value(), "HELLO THERE");
    EXPECT_TRUE(text.Bold());
    EXPECT_EQ(text.Align(), TextAlign::Right);
    EXPECT_FALSE(text.Wrap());
    EXPECT_FALSE(text.RaycastTarget());
    EXPECT_EQ(text.Color(), (ColorRgba{0.5f, 0.5f, 0.5f, 0.25f})) << "the theme role, its alpha";

    const Element& go = *runner.Find("Panel/Go");
    EXPECT_NEAR(go.Rect().LocalEulerAngles().z, 90, 1e-3);
    // Scale is described with two numbers, and the z scale stays 1.
    EXPECT_EQ(go.Rect().LocalScale(), (Float3{2, 1, 1}));
    const Image& image = *go.GetComponent<Image>();
    EXPECT_EQ(image.Style(), ImageStyle::Rounded);
    // The role supplies {0, 0, 3, 1}, but the description turns setAlpha off and gives 0.5, so
    // only the role's red, green and blue are taken.
    EXPECT_EQ(image.Color(), (ColorRgba{0, 0, 3, 0.5f})) << "setAlpha false keeps its own alpha";

    const Toggle& toggle = *runner.Find<Toggle>("Panel/Switch");
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(runner.Find("Panel/Switch/Mark")->ActiveSelf());
    EXPECT_EQ(runner.Find<InputField>("Panel/Name")->CharacterLimit(), 12);
    // The tap comes first because it gives the field the focus that the typed text goes to. The
    // text then has to appear in the label that the description referenced by path.
    runner.Tap("Panel/Name");
    runner.Type("Ada");
    EXPECT_EQ(runner.Find<Text>("Panel/Name/Value")->Value(), "Ada") << "the referenced label";
    EXPECT_FALSE(runner.Find("Panel/Hidden")->ActiveSelf());

    const Probe& probe = *runner.Find<Probe>("Logic");
    EXPECT_EQ(probe.count, 3);
    EXPECT_FLOAT_EQ(probe.speed, 1.5f);
    EXPECT_TRUE(probe.armed);
    EXPECT_EQ(probe.label, "x");
    EXPECT_EQ(probe.offset, (Float2{4, -5}));
    // Three numbers describe an opaque colour: the alpha left out becomes 1.
    EXPECT_EQ(probe.tint, (ColorRgba{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(probe.target.Get(), runner.Find("Panel/Hidden"));
    // The path names an element, but the field refers to a Text, so the reference must resolve to
    // that element's component.
    EXPECT_EQ(probe.caption.Get(), &text);
    // The build hook already sees the described count, so fields are set before it runs.
    EXPECT_EQ(probe.builtWith, 3);
    EXPECT_EQ(probe.awokenWith, 3) << "awoken after the whole build";

    // States stay data in the description: the build leaves "Panel/Hidden" inactive, and the state
    // only lists what to show.
    ASSERT_EQ(description->states.size(), 1u);
    EXPECT_EQ(description->states[0].show, std::vector<std::string>{"Panel/Hidden"});
}

TEST_F(ScreenDescriptionTest, DescribedWidgetsWork) {
    Load(kScreen);
    int clicks = 0;
    const auto subscription =
        runner.Find<Button>("Panel/Go")->OnClick().Scoped([&clicks] { ++clicks; });
    runner.Tap("Panel/Go");
    EXPECT_EQ(clicks, 1);

    // The toggle is described as on, so one tap turns it off and must hide its mark as well.
    runner.Tap("Panel/Switch");
    EXPECT_FALSE(runner.Find<Toggle>("Panel/Switch")->IsOn());
    EXPECT_FALSE(runner.Find("Panel/Switch/Mark")->ActiveSelf());
}

// Each broken description is refused with a line naming the file, the element and the fault.
TEST_F(ScreenDescriptionTest, ProblemsNameTheFileAndTheElement) {
    // "what" labels the case in a failure, "data" is the description to refuse, and "expected" is
    // a piece of text that one of the problem lines must contain.
    struct Case {
        const char* what;
        const char* data;
        const char* expected;
    };
    // Each entry is meant to break one rule, with the rest kept valid so that another fault
    // doesn't hide it. Some are near misses: "fontsize" differs from the real field only in case,
    // 1.5 is a number but not a whole one, and 1e300 is valid JSON but far beyond the range of a
    // float.
    const Case cases[] = {
        {"unknown type", R"({"screen":"S","roots":[{"name":"A","components":[{"type":"Nope"}]}]})",
         "Screens/Test.json: element \"A\": unknown component type \"Nope\""},
        {"missing field", R"({"screen":"S","roots":[{"name":"A","children":[
            {"name":"B","components":[{"type":"Probe"}]}]}]})",
         "element \"A/B\": \"Probe\" misses its field \"count\""},
        {"bad path", R"({"screen":"S","roots":[{"name":"A","components":[
            {"type":"Probe","count":1,"target":"A/Gone"}]}]})",
         "element \"A\": \"Probe\" field \"target\": no element at \"A/Gone\""},
        {"reference to an element without the component", R"({"screen":"S","roots":[
            {"name":"A","components":[{"type":"Probe","count":1,"caption":"B"}]},{"name":"B"}]})",
         "the element at \"B\" has no component of the type it needs"},
        {"wrong kind of value", R"({"screen":"S","roots":[{"name":"A","components":[
            {"type":"Probe","count":1.5}]}]})",
         "\"Probe\" field \"count\" is not a whole number"},
        {"unknown field", R"({"screen":"S","roots":[{"name":"A","drawing":{"type":"Text",
            "fontsize":3}}]})",
         "\"Text\" has no field \"fontsize\""},
        {"unknown element key", R"({"screen":"S","roots":[{"name":"A","colour":"#FFFFFF"}]})",
         "element \"A\": unknown key \"colour\""},
        {"behaviour as a drawing", R"({"screen":"S","roots":[{"name":"A","drawing":
            {"type":"Probe","count":1}}]})",
         "\"Probe\" cannot stand in \"drawing\""},
        {"unknown theme colour", R"({"screen":"S","roots":[{"name":"A","drawing":
            {"type":"Image","color":{"colorType":"Fog"}}}]})",
         "no theme colour \"Fog\" (known: Text, Button)"},
        {"bad colour", R"({"screen":"S","roots":[{"name":"A","drawing":
            {"type":"Image","color":"#12345"}}]})",
         "\"Image\" field \"color\" is not a colour"},
        {"bad enum", R"({"screen":"S","roots":[{"name":"A","drawing":
            {"type":"Text","align":"Middle"}}]})",
         "\"Text\" field \"align\" is not one of Left, Center, Right"},
        {"twin names", R"({"screen":"S","roots":[{"name":"A"},{"name":"A"}]})",
         "element \"A\": the name is used twice among its siblings"},
        {"bad rect", R"({"screen":"S","roots":[{"name":"A","rect":{"size":[1]}}]})",
         "element \"A\": \"size\" is not [x, y]"},
        {"huge number", R"({"screen":"S","roots":[{"name":"A","rect":{"position":[1e300,0]}}]})",
         "element \"A\": \"position\" is not [x, y]"},
        {"state path", R"({"screen":"S","states":{"X":{"show":["Nowhere"]}},
            "roots":[{"name":"A"}]})",
         "state \"X\": no element at \"Nowhere\""},
        {"neither screen nor template", R"({"roots":[]})",
         "Screens/Test.json: give either \"screen\" or \"template\""},
        {"template without a component", R"({"template":"T","root":{"name":"T"}})",
         "element \".\": a template's root needs a component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Read(Json::parse(c.data)));
        // One matching line is enough, so a description may report further problems without
        // failing its case.
        bool found = false;
        for (const std::string& problem : problems) {
            found = found || problem.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << ::testing::PrintToString(problems);
    }
}

TEST_F(ScreenDescriptionTest, ATemplateMakesIndependentTreesAndHandsBackItsRootComponent) {
    // Paths in a template are relative to its root, unlike in a screen: the caption is just
    // "Label", and "." stands for the root itself.
    auto read = Read(Json::parse(R"({
      "template": "Row",
      "root": {"name": "Row", "rect": {"size": [400, 100]},
               "components": [{"type": "Probe", "count": 7, "caption": "Label"}],
               "children": [{"name": "Label", "drawing": {"type": "Text", "text": "row"}}]}
    })"));
    ASSERT_TRUE(read) << ::testing::PrintToString(problems);
    EXPECT_EQ(read->Find(".")->name, "Row");
    ASSERT_NE(read->Find("Label"), nullptr);
    // The template gets its own shared copy of the description, so it doesn't depend on the local
    // one.
    const Template<Component> row =
        ScreenBuilder::MakeTemplate(std::make_shared<const ScreenDescription>(*read), registry);
    runner.Register("Rows", [](Screen& screen) { screen.CreateCanvas("List"); });
    runner.Load("Rows");

    Element& list = *runner.Find("List");
    // The template is typed as plain Component, so the cast checks that what comes back is the
    // root's Probe.
    auto* first = dynamic_cast<Probe*>(row.Instantiate(list));
    auto* second = dynamic_cast<Probe*>(row.Instantiate(list));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->awokenWith, 7);
    // Each caption must lead to the label in its own tree. References shared between copies would
    // make the second row point into the first.
    EXPECT_EQ(first->caption.Get(), first->GetElement().Find("Label")->GetComponent<Text>());
    EXPECT_EQ(second->caption.Get(), second->GetElement().Find("Label")->GetComponent<Text>());
    EXPECT_EQ(list.ChildCount(), 2u);
}

TEST_F(ScreenDescriptionTest, ThemeColoursCanBeSetAgainThroughTheirBinding) {
    std::vector<std::pair<std::string, ComponentRegistry::ColorSetter>> bound;
    // Replaces the roles set in the fixture's constructor, and has to happen before Load because
    // the bindings are handed out while the screen is built. The third argument receives the
    // owner, its role and a source that makes a setter, which is kept here for use after the
    // build.
    registry.SetColorRoles(
        {"Text", "Button"},
        [](const ColorRole&) {
            return ColorRgba{1, 0, 0, 1};
        },
        [&bound](Component& owner, const ColorRole& role, const ColorSetterSource& set) {
            bound.emplace_back(owner.GetElement().Name() + ":" + role.colorType, set.Make());
        });
    Load(kScreen);
    // Only the title and the button describe a colour by role; the camera's fixed colour and the
    // drawings without one must not be bound.
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].first, "Title:Text");
    EXPECT_EQ(bound[1].first, "Go:Button");

    // Both setters get the same alpha of 0.75. The text takes it, while the image keeps its
    // described 0.5.
    for (auto& [name, set] : bound) {
        set(ColorRgba{0, 1, 0, 0.75f});
    }
    EXPECT_EQ(runner.Find<Text>("Panel/Title")->Color(), (ColorRgba{0, 1, 0, 0.75f}));
    EXPECT_EQ(runner.Find<Image>("Panel/Go")->Color(), (ColorRgba{0, 1, 0, 0.5f}))
        << "setAlpha false keeps the element's own alpha";

    // The setter outlives the component it was made for. No check follows the last call, which
    // only has to return without touching the destroyed image.
    runner.Find("Panel/Go")->Destroy();
    runner.Frame();                       // its memory is released
    bound[1].second(ColorRgba::White());  // a colour for a component that is gone: nothing
}

}  // namespace
}  // namespace sevenfold
