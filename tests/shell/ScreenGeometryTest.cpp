/*
 * Builds screens headlessly and measures what they show, turning each layout fault into a line of
 * text that a test can print. CheckEveryState builds a screen anew for each of its states and
 * passes it through three checks: GeometryCheck walks the description and measures the built
 * elements, CheckCovering compares what is drawn over what, and the contrast check goes through
 * the themes. Templates take a shorter way through CheckTemplate. One test runs this over the
 * shipped content, one sets each game's board against the controls and texts around it, and the
 * last uses a deliberately bad screen to show that faults are found.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/backends/FontLibrary.hpp"
#include "common/ContrastCheck.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/Animator.hpp"
#include "platform/Button.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/Layer.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "progress/StoreKeys.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"
#include "shell/GameSelector.hpp"
#include "themes/ThemeController.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold::testing {
namespace {

namespace fs = std::filesystem;

// A finger on a phone: the smallest tappable control, in canvas units.
constexpr float kSmallestControl = 96;
// Rounding of positions computed through the rectangles' transforms.
constexpr float kSlack = 0.5f;

// An upright rectangle in canvas units with min at the bottom left, as y grows upwards. The
// functions that build one from corners keep min at or below max on both axes.
struct Box {
    Float2 min;
    Float2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};

// Starts as a point at the first corner and grows to take in the others, so a turned or mirrored
// rectangle gives its upright bounding box. Starting from zero would stretch boxes to the canvas
// origin.
Box WorldBox(const Element& element) {
    const auto corners = element.Rect().WorldCorners();
    Box box{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
    for (const Float3& c : corners) {
        box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y)};
        box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y)};
    }
    return box;
}

// The shared stretch on an axis is the smaller max less the larger min, negative when the boxes
// are apart. For x from 440 to 640 and from 590 to 790 it is 640 - 590 = 50. Both axes must share
// more than kSlack, so boxes that merely touch do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlack;
}

// The drawing layer an element is drawn in: the nearest layer that sorts on its own.
const Element* LayerOf(const Element& element) {
    // The walk starts at the element itself, so one with its own sorting layer is its own answer.
    // A nested layer that does not override sorting is passed over; a layer on the root counts
    // either way.
    for (const Element* e = &element; e; e = e->Parent()) {
        if (const Layer* layer = e->GetComponent<Layer>();
            layer && (e->Parent() == nullptr || layer->OverrideSorting())) {
            return e;
        }
    }
    return nullptr;
}

// Tells controls by their built components, while GeometryCheck::Visit goes by the widget kind in
// the description. A new tappable component has to be added here for the covering and board checks
// to see it.
bool IsControl(const Element& element) {
    return element.GetComponent<Button>() || element.GetComponent<Toggle>() ||
           element.GetComponent<InputField>();
}

bool IsWithin(const Element& element, const Element& ancestor) {
    for (const Element* e = &element; e; e = e->Parent()) {
        if (e == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string PathOf(const Element& element) {
    std::string path = element.Name();
    for (const Element* e = element.Parent(); e; e = e->Parent()) {
        path = e->Name() + "/" + path;
    }
    return path;
}

// The tests look for this text inside faults, as in (740, 1260) to (940, 1460), so a change of
// format has to be made there too.
std::string Describe(const Box& box) {
    std::ostringstream text;
    text << "(" << box.min.x << ", " << box.min.y << ") to (" << box.max.x << ", " << box.max.y
         << ")";
    return text.str();
}

// Checks the described elements of a built screen as they are shown now; one line per fault.
class GeometryCheck {
public:
    GeometryCheck(FontLibrary& fonts, Float2 canvas) : fonts_(fonts), canvas_(canvas) {}

    using Finder = std::function<const Element*(const std::string& path)>;

    // `find` gives the built element of a described path.
    std::vector<std::string> Run(const ScreenDescription& description, const Finder& find,
                                 const std::string& state) {
        // What an earlier run gathered is dropped first, so one check can serve several runs and
        // no stored element pointer carries over to another screen.
        faults_.clear();
        state_ = state;
        controls_.clear();
        for (const ScreenDescription::Node& root : description.roots) {
            Visit(root, find);
        }
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // Starting at i + 1 compares each pair once, so an overlap gives one fault, under the
            // control that was visited first. Nesting is no excuse: a control inside another of
            // the same layer is reported too.
            for (std::size_t j = i + 1; j < controls_.size(); ++j) {
                const Control& a = controls_[i];
                const Control& b = controls_[j];
                if (a.layer == b.layer && Overlap(a.box, b.box)) {
                    Fault(a.path, "overlaps the control \"" + b.path + "\" of its layer");
                }
            }
        }
        return faults_;
    }

private:
    struct Control {
        std::string path;
        const Element* layer;
        Box box;
    };

    void Fault(const std::string& path, const std::string& text) {
        faults_.push_back("state " + state_ + ": \"" + path + "\" " + text);
    }

    void Visit(const ScreenDescription::Node& node, const Finder& find) {
        const Element* element = find(node.path);
        // The children of a missing element are left out, so a lost branch gives one fault and not
        // one for each element in it.
        if (element == nullptr) {
            Fault(node.path, "was not built");
            return;
        }
        // Neither a switched-off element nor anything below it is measured or joins the controls,
        // so a hidden window cannot clash with the screen behind it.
        if (!element->ActiveInHierarchy()) {
            return;
        }
        const Box box = WorldBox(*element);
        bool drawn = false;
        bool control = false;
        // A component of any kind but a behaviour makes the element count as drawn, and a widget
        // makes it a control as well. An element with behaviours only may lie outside the canvas.
        for (const ScreenDescription::ComponentUse& use : node.components) {
            drawn = drawn || use.type->Kind() != ComponentKind::Behaviour;
            control = control || use.type->Kind() == ComponentKind::Widget;
        }
        // The canvas runs from (0, 0) to canvas_. At a width of 1080, a box from x = 1050 to 1150
        // fails on its right edge, while one that ends at 1080.3 passes as rounding.
        if (drawn && (box.min.x < -kSlack || box.min.y < -kSlack ||
                      box.max.x > canvas_.x + kSlack || box.max.y > canvas_.y + kSlack)) {
            Fault(node.path, "lies outside the canvas: " + Describe(box));
        }
        if (control) {
            // Both sides must reach 95.5, the 96 units less the slack, so 60 × 200 fails on its
            // width alone.
            if (box.Width() < kSmallestControl - kSlack ||
                box.Height() < kSmallestControl - kSlack) {
                Fault(node.path, "is a control smaller than 96 × 96: " + Describe(box));
            }
            controls_.push_back({node.path, LayerOf(*element), box});
        }
        if (const Text* text = element->GetComponent<Text>()) {
            CheckText(node.path, *text, box, element->Rect().LossyScale().y);
        }
        for (const ScreenDescription::Node& child : node.children) {
            Visit(child, find);
        }
    }

    void CheckText(const std::string& path, const Text& text, const Box& box, float scale) {
        if (text.Value().empty()) {
            return;
        }
        // The box already includes the scale, so the font has to as well: a size of 40 at scale
        // 0.5 is measured with the 20-pixel font. Measuring at 40 would report texts that fit.
        const int pixels = static_cast<int>(std::lround(text.FontSize() * scale));
        TTF_Font* font = fonts_.Get(text.Bold() ? FontFace::Bold : FontFace::Regular, pixels);
        // ASSERT returns from this method only: the test is marked as failed, while the visit goes
        // on to the next element.
        ASSERT_NE(font, nullptr);
        int width = 0;
        int height = 0;
        TTF_SizeUTF8(font, text.Value().c_str(), &width, &height);
        int lines = 1;
        // The text is first measured as one line. Only when that is too wide and wrapping is on
        // does WrappedLines replace width by that of its widest line; without wrapping the full
        // width stays and is reported below.
        if (width > box.Width() + kSlack && text.Wrap()) {
            lines = WrappedLines(font, text.Value(), box.Width(), width);
        }
        // One line needs its measured height, while several need the font's line distance each:
        // three lines at a distance of 47 need 141.
        const float tall = static_cast<float>(lines == 1 ? height : lines * TTF_FontLineSkip(font));
        if (width > box.Width() + kSlack || tall > box.Height() + kSlack) {
            std::ostringstream size;
            size << width << " × " << tall;
            Fault(path, "text \"" + text.Value() + "\" overflows its rectangle " + Describe(box) +
                            ": it needs " + size.str());
        }
    }

    // Lines of a greedy wrap at spaces; `widest` becomes the widest line.
    static int WrappedLines(TTF_Font* font, const std::string& text, float room, int& widest) {
        // With words 90 wide, spaces 10 wide and room for 200, three words give two lines: 90 + 10
        // + 90 = 190 fits, and the third would make 290. The widest line is then 190.
        std::istringstream words(text);
        std::string word;
        std::string line;
        int lines = 0;
        widest = 0;
        auto measure = [font](const std::string& s) {
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(font, s.c_str(), &w, &h);
            return w;
        };
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // A break needs something on the line already, so a word wider than the room gets a
            // line of its own and is never split. Its width then shows in widest, and the caller
            // reports it.
            if (!line.empty() && measure(longer) > room) {
                widest = std::max(widest, measure(line));
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
        // The loop leaves the last line unmeasured and uncounted, hence this step and the + 1.
        widest = std::max(widest, measure(line));
        return lines + 1;
    }

    FontLibrary& fonts_;
    Float2 canvas_;
    std::string state_;
    std::vector<std::string> faults_;
    std::vector<Control> controls_;
};

// What one drawing above another hides of it: from this alpha on, nothing below shows through.
constexpr float kHiding = 0.9f;

Box DrawnBox(const DrawItem& item) {
    Box box{{item.corners[0].x, item.corners[0].y}, {item.corners[0].x, item.corners[0].y}};
    for (const Float3& c : item.corners) {
        box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y)};
        box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y)};
    }
    return box;
}

// The inner box may stick out by up to kSlack on each side, so that equal boxes still contain each
// other despite rounding.
bool Contains(const Box& outer, const Box& inner) {
    return outer.min.x <= inner.min.x + kSlack && outer.min.y <= inner.min.y + kSlack &&
           outer.max.x >= inner.max.x - kSlack && outer.max.y >= inner.max.y - kSlack;
}

// Only an image with no picture or with "Rounded" counts as solid; one with another picture hides
// nothing for this check, however opaque its colour.
bool IsHidingFill(const DrawItem& item) {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    return image != nullptr && item.color.a >= kHiding &&
           (image->Picture().empty() || image->Picture() == "Rounded");
}

// The part of its rectangle a text's lines take: centred in height, aligned in width.
Box InkBox(FontLibrary& fonts, const DrawItem& item, const Text& text) {
    const Box box = DrawnBox(item);
    const int pixels =
        static_cast<int>(std::lround(text.FontSize() * item.element->Rect().LossyScale().y));
    TTF_Font* font = fonts.Get(text.Bold() ? FontFace::Bold : FontFace::Regular, pixels);
    // Without a font the whole rectangle stands in, which can only widen the area compared.
    if (font == nullptr) {
        return box;
    }
    std::istringstream lines(text.Value());
    std::string line;
    int count = 0;
    int widest = 0;
    int height = 0;
    while (std::getline(lines, line)) {
        int w = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &height);
        widest = std::max(widest, w);
        ++count;
    }
    // Both sides are capped at the rectangle, so an overflowing text counts here as filling it;
    // the overflow itself is for GeometryCheck to report.
    const float width = std::min(static_cast<float>(widest), box.Width());
    const float tall = std::min(
        static_cast<float>(count <= 1 ? height : count * TTF_FontLineSkip(font)), box.Height());
    const float left = text.Align() == TextAlign::Left    ? box.min.x
                       : text.Align() == TextAlign::Right ? box.max.x - width
                                                          : (box.min.x + box.max.x - width) / 2;
    const float bottom = (box.min.y + box.max.y - tall) / 2;
    return {{left, bottom}, {left + width, bottom + tall}};
}

// What the screen shows as it is drawn now: a text drawn over another text that shows through
// (no solid fill between them hides the lower one), and a text or control of which a solid
// fill drawn above it hides a part but not the whole (a panel over a screen hides all of it,
// and a modal's catcher takes what lies below it out of play). Texts count by the room their
// lines take.
std::vector<std::string> CheckCovering(FontLibrary& fonts, const Engine& engine) {
    std::vector<std::string> faults;
    // The list is read from the bottom up: an item at a higher index lies over those before it.
    // Both loops and the ranges between i and j rest on this order.
    const std::vector<DrawItem>& items = engine.BuildDrawList().Items();
    const auto shownText = [](const DrawItem& item) {
        const auto* text = dynamic_cast<const Text*>(item.graphic);
        return text != nullptr && !text->Value().empty() && item.color.a > 0 ? text : nullptr;
    };
    const auto boxOf = [&](const DrawItem& item) {
        const Text* text = shownText(item);
        return text ? InkBox(fonts, item, *text) : DrawnBox(item);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Element& lower = *items[i].element;
        const bool text = shownText(items[i]) != nullptr;
        // Only shown texts and controls are looked at as the lower item, though any drawing can be
        // the upper one.
        if (!text && !IsControl(lower)) {
            continue;
        }
        const Box box = boxOf(items[i]);
        // A catcher over the whole screen lies under whatever else is shown.
        if (!text && Contains(box, {{0, 0}, engine.CanvasSize()})) {
            continue;
        }
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Element& upper = *items[j].element;
            const Box above = boxOf(items[j]);
            // Relatives are skipped, as a label lies over its own button and a text over its own
            // plate by design. IsWithin also holds for the element itself, so two drawings of one
            // element are not compared.
            if (IsWithin(upper, lower) || IsWithin(lower, upper) || !Overlap(box, above)) {
                continue;
            }
            // Below a modal's shade (a catcher over all of it), a control is out of play.
            const auto caught = [&] {
                // Only items strictly between the two count, being above the lower and below the
                // upper one. A single one has to cover the whole lower box; two that cover a half
                // each do not add up.
                return std::any_of(
                    items.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    items.begin() + static_cast<std::ptrdiff_t>(j), [&](const DrawItem& between) {
                        return between.hitTestable && Contains(DrawnBox(between), box);
                    });
            };
            // A fill that contains the lower box hides it whole and is no fault; one that cuts
            // into it is. The call to caught comes last because it walks the list again, which the
            // tests before it can spare.
            if (IsHidingFill(items[j]) && !Contains(above, box) && !caught()) {
                faults.push_back("\"" + PathOf(lower) + "\" " + Describe(box) +
                                 " is partly hidden under \"" + PathOf(upper) + "\" " +
                                 Describe(above));
            }
            if (text && shownText(items[j]) != nullptr) {
                // For this test only the part shared by both texts has to lie under a fill between
                // them. Overlap has already held, so this box is never turned inside out.
                const Box both{
                    {std::max(box.min.x, above.min.x), std::max(box.min.y, above.min.y)},
                    {std::min(box.max.x, above.max.x), std::min(box.max.y, above.max.y)}};
                const bool hidden = std::any_of(
                    items.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    items.begin() + static_cast<std::ptrdiff_t>(j), [&](const DrawItem& between) {
                        return IsHidingFill(between) && Contains(DrawnBox(between), both);
                    });
                if (!hidden) {
                    faults.push_back("the text \"" + PathOf(upper) + "\" " + Describe(above) +
                                     " is drawn over the text \"" + PathOf(lower) + "\" " +
                                     Describe(box));
                }
            }
        }
    }
    return faults;
}

// A path that finds nothing is passed over silently here; GeometryCheck reports described elements
// that were not built.
void Show(Engine& engine, const std::vector<std::string>& paths, bool shown) {
    for (const std::string& path : paths) {
        if (Element* element = engine.Find(path)) {
            element->SetActive(shown);
        }
    }
}

// The googletest library makes a new fixture for each test, so gameIds filled by one test is empty
// again in the next.
class ScreenGeometryTest : public ProgressFixture {
protected:
    // Every state of the screen: as built, then each described state (from the built one), each
    // also with every overlay state over it. A template is checked as one copy placed at the
    // centre of an empty screen.
    std::vector<std::string> CheckEveryState(const ScreenDescription& description,
                                             const ComponentRegistry& registry) {
        // A template gets the geometry check alone; the states, overlays, covering and contrast
        // below are for screens.
        if (description.kind == ScreenDescription::Kind::Template) {
            return CheckTemplate(description, registry);
        }
        std::vector<std::string> faults;
        // The null entry stands for the screen as built, so a description without states is still
        // checked once.
        std::vector<const ScreenDescription::State*> states{nullptr};
        for (const auto& state : description.states) {
            states.push_back(&state);
        }
        for (const ScreenDescription::State* state : states) {
            // A new runner builds the screen afresh, so what one state showed or hid does not leak
            // into the next.
            HeadlessRunner runner;
            runner.Register(description.name, [&](Screen& screen) {
                ScreenBuilder::Build(description, registry, screen);
            });
            runner.Load(description.name);
            Engine& engine = runner.GetEngine();
            if (state) {
                // Showing comes before hiding, so a path listed in both ends up hidden.
                Show(engine, state->show, true);
                Show(engine, state->hide, false);
            }
            GeometryCheck check(fonts, engine.CanvasSize());
            const auto find = [&engine](const std::string& path) { return engine.Find(path); };
            const std::string name = state ? state->name : "as built";
            // Run already names the state in its lines, so only the file is put in front; the
            // faults of the other two checks get the state added below.
            for (std::string& fault : check.Run(description, find, name)) {
                faults.push_back(description.file + ": " + fault);
            }
            for (std::string& fault : CheckCovering(fonts, engine)) {
                faults.push_back(description.file + ": state " + name + ": " + fault);
            }
            for (std::string& fault : CheckContrastInEveryTheme(engine)) {
                faults.push_back(description.file + ": state " + name + ": " + fault);
            }
            // Overlays come last because nothing undoes them: the runner goes away at the end of
            // this pass. A state is not laid over itself, and only the covering is checked again.
            for (const auto& overlay : description.states) {
                if (std::find(overlays.begin(), overlays.end(), overlay.name) == overlays.end() ||
                    &overlay == state) {
                    continue;
                }
                Show(engine, overlay.show, true);
                Show(engine, overlay.hide, false);
                for (std::string& fault : CheckCovering(fonts, engine)) {
                    faults.push_back(description.file + ": state " + name + " with " +
                                     overlay.name + ": " + fault);
                }
            }
        }
        return faults;
    }

    // The screen recoloured live into every theme of every game, its texts checked each time.
    std::vector<std::string> CheckContrastInEveryTheme(const Engine& engine) {
        std::vector<std::string> faults;
        // Without game ids there is one run in the theme in force, and its lines name no theme.
        // The self-check at the end relies on this: it expects each contrast fault once per state.
        if (gameIds.empty()) {
            for (std::string& fault : ContrastCheck::Run(engine)) {
                faults.push_back(std::move(fault));
            }
            return faults;
        }
        ThemeController& controller = ThemeController::Instance();
        // Kept so that it can be put back below: the controller is shared, and the overlay checks
        // and states that follow would otherwise run in the last theme tried.
        const auto before = controller.CurrentThemeShared();
        for (const std::string& id : gameIds) {
            for (const auto& theme : ThemesCollection::Load(id).themes) {
                controller.SetCurrentTheme(theme);
                for (std::string& fault : ContrastCheck::Run(engine)) {
                    faults.push_back("theme " + id + "/" + theme->name + ": " + fault);
                }
            }
        }
        controller.SetCurrentTheme(before);
        return faults;
    }

    std::vector<std::string> CheckTemplate(const ScreenDescription& description,
                                           const ComponentRegistry& registry) {
        HeadlessRunner runner;
        runner.Register("Host", [](Screen& screen) { screen.CreateCanvas("Host"); });
        runner.Load("Host");
        const auto shared = std::make_shared<const ScreenDescription>(description);
        Component* made =
            ScreenBuilder::MakeTemplate(shared, registry).Instantiate(*runner.Find("Host"));
        std::vector<std::string> faults;
        if (made == nullptr) {
            faults.push_back(description.file + ": the template made nothing");
            return faults;
        }
        runner.Frame();
        Element& root = made->GetElement();
        // The root of a template has the path "." and its children have paths relative to it, such
        // as Mark and not Row/Mark.
        const auto find = [&root](const std::string& path) -> const Element* {
            return path == "." ? &root : root.Find(path);
        };
        GeometryCheck check(fonts, runner.GetEngine().CanvasSize());
        for (std::string& fault : check.Run(description, find, "as made")) {
            faults.push_back(description.file + ": " + fault);
        }
        return faults;
    }

    // CheckText needs a font for each text it measures, so the tests that measure texts assert
    // IsAvailable first.
    FontLibrary fonts;
    // States that can come on over any other (the banner is up whenever an advertisement is).
    std::vector<std::string> overlays{"Banner"};
    // The games whose themes the contrast check goes through; none: the theme in force only.
    std::vector<std::string> gameIds;
};

TEST_F(ScreenGeometryTest, EveryShippedScreenAndTemplateFitsTheCanvasInEveryState) {
    ASSERT_TRUE(fonts.IsAvailable()) << "the DejaVu fonts measure the texts";
    // A long best player's name, so that its caption takes its second line.
    store.SetString(StoreKeys::DisplayName, "Zoë_the_Champion_2024");
    GameBoot boot(
        {.devices = {.store = &store}, .contentRoot = fs::path(SEVENFOLD_SOURCE_DIR) / "content"});
    ASSERT_TRUE(boot.IsClean()) << ::testing::PrintToString(boot.Problems());
    for (const GamePreset& preset : boot.Content().presets) {
        gameIds.push_back(preset.name);
    }
    int screens = 0;
    for (const auto& description : boot.Descriptions()) {
        screens += description->kind == ScreenDescription::Kind::Screen ? 1 : 0;
        const std::vector<std::string> faults = CheckEveryState(*description, boot.Registry());
        // EXPECT lets the loop go on, so one run reports the faults of all descriptions.
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
    // Keeps the test from passing with no screen checked.
    EXPECT_GE(screens, 1);
}

// Each game's board, at each of its display sizes, leaves the navigation bar, the caption
// below it and every other control or text of the screen uncovered.
TEST_F(ScreenGeometryTest, EveryGamesBoardStaysClearOfTheControlsAndTextsAroundIt) {
    // The first boot serves only to list the games and is gone, with the end of its block, before
    // any progress is stored.
    std::vector<std::string> ids;
    {
        GameBoot boot({.devices = {.store = &store},
                       .contentRoot = fs::path(SEVENFOLD_SOURCE_DIR) / "content"});
        ASSERT_TRUE(boot.IsClean()) << ::testing::PrintToString(boot.Problems());
        for (const GamePreset& preset : boot.Content().presets) {
            ids.push_back(preset.name);
        }
    }
    std::string bought;
    // Two ids A and B give "A","B" with the quotes, ready to stand between the brackets of
    // purchasedItems below.
    for (const std::string& id : ids) {
        bought += (bought.empty() ? "\"" : ",\"") + id + "\"";
    }
    // A registered player, so that no login prompt covers the screen.
    store.SetString(StoreKeys::PlayerName, "Zoë");
    store.SetInt(StoreKeys::RegistrationConfirmed, 1);
    std::vector<std::string> faults;
    for (const std::string& id : ids) {
        // Stored before the reset and the boot, so that each round comes up with its own game as
        // the current one.
        store.SetString(StoreKeys::UserProgress,
                        R"({"currentGameId":")" + id + R"(","purchasedItems":[)" + bought + "]}");
        ResetInstances();
        GameBoot boot({.devices = {.store = &store},
                       .contentRoot = fs::path(SEVENFOLD_SOURCE_DIR) / "content"});
        HeadlessRunner runner;
        boot.RegisterScreens(runner.GetEngine());
        runner.Load(GameScreen::kName);
        runner.Frame();
        const Element* board = runner.Find(id);
        ASSERT_NE(board, nullptr) << id;
        // The sizes follow each other on one live screen, so each is reached from the one before,
        // with half a second to take effect before measuring.
        for (const char* size : {"Big", "Middle", "Small"}) {
            board->GetComponent<Animator>()->SetTrigger(size);
            runner.Advance(0.5f);
            const Box field = WorldBox(*board->Find("Field"));
            for (const DrawItem& item : runner.GetEngine().BuildDrawList().Items()) {
                const Element& element = *item.element;
                const auto* text = dynamic_cast<const Text*>(item.graphic);
                // Parts of the board may lie on its field. Other texts count here by their whole
                // rectangle, not by the smaller room their lines take as in CheckCovering.
                if (IsWithin(element, *board) ||
                    !(IsControl(element) || (text && !text->Value().empty()))) {
                    continue;
                }
                if (Overlap(field, WorldBox(element))) {
                    faults.push_back(id + " at size " + size + ": the board " + Describe(field) +
                                     " covers \"" + PathOf(element) + "\" " +
                                     Describe(WorldBox(element)));
                }
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The check itself finds each kind of fault.
TEST_F(ScreenGeometryTest, FindsOverlapsOverflowsStraysAndSmallControls) {
    ASSERT_TRUE(fonts.IsAvailable());
    // Only the registry of this boot is used, for the component types that the JSON names.
    GameBoot boot(
        {.devices = {.store = &store}, .contentRoot = fs::path(SEVENFOLD_SOURCE_DIR) / "content"});
    std::vector<std::string> problems;
    // Most children carry a planned fault, while Fits and Big are sound. Positions count from the
    // canvas centre at (540, 960), so Lidded at [300, 400] with a size of 200 × 200 spans (740,
    // 1260) to (940, 1460).
    const auto description = ScreenDescription::Read(json::Json::parse(R"({
      "screen": "Bad",
      "states": {"Open": {"show": ["Menu/Late"]}},
      "roots": [{"name": "Menu", "layer": {}, "children": [
        {"name": "A", "rect": {"position": [0, 0], "size": [200, 200]},
         "drawing": {"type": "Image"}, "widget": {"type": "Button"}},
        {"name": "B", "rect": {"position": [150, 0], "size": [200, 200]},
         "drawing": {"type": "Image"}, "widget": {"type": "Button"}},
        {"name": "Tiny", "rect": {"position": [0, 600], "size": [60, 200]},
         "drawing": {"type": "Image"}, "widget": {"type": "Toggle"}},
        {"name": "Stray", "rect": {"position": [560, 0], "size": [100, 100]},
         "drawing": {"type": "Image", "raycastTarget": false}},
        {"name": "Long", "rect": {"position": [0, -600], "size": [200, 60]},
         "drawing": {"type": "Text", "text": "FAR TOO LONG A LINE", "fontSize": 40}},
        {"name": "Late", "active": false, "rect": {"position": [0, 100], "size": [200, 200]},
         "drawing": {"type": "Image"}, "widget": {"type": "Button"}},
        {"name": "Fits", "rect": {"position": [0, 900], "size": [400, 100]},
         "drawing": {"type": "Text", "text": "OK", "fontSize": 40}},
        {"name": "Under", "rect": {"position": [-300, 400], "size": [200, 60]},
         "drawing": {"type": "Text", "text": "AAAA", "fontSize": 40, "raycastTarget": false}},
        {"name": "Over", "rect": {"position": [-280, 410], "size": [200, 60]},
         "drawing": {"type": "Text", "text": "BBBB", "fontSize": 40, "raycastTarget": false}},
        {"name": "Lidded", "rect": {"position": [300, 400], "size": [200, 200]},
         "drawing": {"type": "Image"}, "widget": {"type": "Button"}},
        {"name": "Lid", "rect": {"position": [300, 480], "size": [300, 100]},
         "drawing": {"type": "Image", "color": "#404040", "raycastTarget": false}},
        {"name": "Plate", "rect": {"position": [0, -800], "size": [600, 200]},
         "drawing": {"type": "Image", "color": "#686868", "raycastTarget": false},
         "children": [
           {"name": "Faint", "rect": {"position": [0, 40], "size": [500, 60]},
            "drawing": {"type": "Text", "text": "faint", "fontSize": 40, "color": "#8A8A8A"}},
           {"name": "Big", "rect": {"position": [-150, -50], "size": [200, 80]},
            "drawing": {"type": "Text", "text": "42", "fontSize": 64, "color": "#000000"}},
           {"name": "Small", "rect": {"position": [150, -50], "size": [200, 80]},
            "drawing": {"type": "Text", "text": "42", "fontSize": 30, "color": "#000000"}}
         ]}
      ]}]})"),
                                                     "Bad.json", boot.Registry(), problems);
    ASSERT_TRUE(description) << ::testing::PrintToString(problems);

    // Two passes are made, as built and Open, and none with an overlay, as there is no Banner
    // state here. A fault of the built screen therefore counts 2.
    const std::vector<std::string> faults = CheckEveryState(*description, boot.Registry());
    auto count = [&](const std::string& fragment) {
        return std::count_if(faults.begin(), faults.end(), [&](const std::string& fault) {
            return fault.find(fragment) != std::string::npos;
        });
    };
    // Faults of the built screen show in both states; the late button only when shown.
    EXPECT_EQ(count("\"Menu/A\" overlaps the control \"Menu/B\""), 2);
    // Late spans y from 960 to 1160 and A from 860 to 1060 at the same x, so they share 200 × 100
    // once Late is shown.
    EXPECT_EQ(count("state Open: \"Menu/A\" overlaps the control \"Menu/Late\""), 1);
    EXPECT_EQ(count("state as built: \"Menu/Late\""), 0);
    EXPECT_EQ(count("\"Menu/Tiny\" is a control smaller than 96 × 96"), 2);
    EXPECT_EQ(count("\"Menu/Stray\" lies outside the canvas"), 2);
    EXPECT_EQ(count("\"Menu/Long\" text \"FAR TOO LONG A LINE\" overflows"), 2);
    EXPECT_EQ(count("Menu/Fits"), 0);
    // A text over a text that shows through, and a control partly under a solid fill.
    EXPECT_EQ(count("is drawn over the text \"Menu/Under\""), 2);
    // Lid starts at y = 1390, so it hides the top 70 of Lidded's 200 units and leaves the rest in
    // view.
    EXPECT_EQ(count("\"Menu/Lidded\" (740, 1260) to (940, 1460) is partly hidden under"), 2);
    // Grey on grey fails; black on this grey (3.8:1) will do for a large number only.
    EXPECT_EQ(count("\"Menu/Plate/Faint\" (\"faint\")"), 2);
    EXPECT_EQ(count("Menu/Plate/Big"), 0);
    EXPECT_EQ(count("\"Menu/Plate/Small\" (\"42\") #000000 on #686868: 3.77 < 4.5"), 2);

    const auto row = ScreenDescription::Read(json::Json::parse(R"({
      "template": "Row",
      "root": {"name": "Row", "rect": {"size": [600, 120]}, "drawing": {"type": "Image"},
               "widget": {"type": "Button"},
               "children": [{"name": "Mark", "rect": {"size": [80, 80]}, "drawing": {"type": "Image"},
                             "widget": {"type": "Toggle"}}]}})"),
                                             "Row.json", boot.Registry(), problems);
    ASSERT_TRUE(row) << ::testing::PrintToString(problems);
    const std::vector<std::string> rowFaults = CheckEveryState(*row, boot.Registry());
    // Size faults come from the visit and overlaps from the pairs after it, which fixes this
    // order. Mark is 80 × 80, under the 95.5 needed, and lies inside the root, a button itself, so
    // the pair is reported although one is the other's child.
    ASSERT_EQ(rowFaults.size(), 2u) << ::testing::PrintToString(rowFaults);
    EXPECT_NE(rowFaults[0].find("Row.json: state as made: \"Mark\" is a control smaller"),
              std::string::npos);
    EXPECT_NE(rowFaults[1].find("\".\" overlaps the control \"Mark\""), std::string::npos);
}

}  // namespace
}  // namespace sevenfold::testing
