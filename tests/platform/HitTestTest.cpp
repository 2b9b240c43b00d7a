/*
 * Checks the engine's hit test, which keeps work between calls, against the draw list's own hit
 * test, which serves as the reference. Random screens are compared at many points and changed
 * between rounds, to find combinations nobody would write by hand. Two fixed screens then take one
 * change at a time, each after a first hit test has filled what is kept, so that a change the
 * engine fails to notice shows up as a stale answer. The last test asks for a hit in the middle of
 * a destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/AlphaGroup.hpp"
#include "platform/DrawList.hpp"
#include "platform/Graphic.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Layer.hpp"
#include "platform/ModalPanel.hpp"
#include "platform/PointerHitTester.hpp"
#include "platform/RectMask.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {
namespace {

// Random screens of everything that decides a hit: canvases and nested layers (with and
// without override sorting, hit-testers, equal sort orders), masks inside masks, full-screen
// blockers, graphics that let the pointer through, hidden elements, disabled components, kept
// roots, modal panels, stretched anchors, pivots, rotations about every axis (edge-on
// included), mirrored and zero scales.
class RandomScreen {
public:
    // Each choice draws from the one seeded generator, so the seed and the same sequence of calls
    // rebuild a screen. Adding or moving a draw changes the screens that come after it.
    explicit RandomScreen(unsigned seed) : random_(seed) {
        Engine& engine = runner_.GetEngine();
        const int roots = Pick(1, 4);
        for (int i = 0; i < roots; ++i) {
            Element& root = Chance(0.7) ? engine.ActiveScreen().CreateCanvas("Canvas", Pick(-1, 2))
                                        : engine.ActiveScreen().CreateRoot("Root");
            // A plain root may get a layer but no hit-tester here, so roots that sort but take no
            // pointer occur too.
            if (!root.GetComponent<Layer>() && Chance(0.5)) {
                root.AddComponent<Layer>().SetSortOrder(Pick(-1, 2));
            }
            Fill(root, 0);
            if (Chance(0.15)) {
                engine.KeepAcrossLoads(root);
            }
        }
    }

    Engine& GetEngine() { return runner_.GetEngine(); }

    // Points anywhere (a little beyond the screen too), and on the corners, edges and centres
    // of what is drawn and of the clips, where rounding and closed edges decide.
    std::vector<Float2> Points() {
        // Draws 600 numbers from the shared generator, so the number of points taken here also
        // affects what the next Mutate does.
        std::vector<Float2> points;
        // Reaches 50 beyond each side of the 1080 by 1920 screen.
        std::uniform_real_distribution<float> x(-50, 1130);
        std::uniform_real_distribution<float> y(-50, 1970);
        for (int i = 0; i < 300; ++i) {
            points.push_back({x(random_), y(random_)});
        }
        const DrawList& list = GetEngine().BuildDrawList();
        for (const DrawItem& item : list.Items()) {
            Float2 centre{};
            for (const Float3& corner : item.corners) {
                points.push_back(corner.XY());
                // Adds a quarter of each of the four corners, which gives their average and works
                // for turned and mirrored items as well.
                centre = centre + corner.XY() * 0.25f;
            }
            points.push_back(centre);
            points.push_back((item.corners[0].XY() + item.corners[1].XY()) * 0.5f);
            if (const RectArea* clip = list.ClipOf(item)) {
                points.push_back(clip->min);
                points.push_back(clip->Max());
                // The middle of the clip's right edge, a point on the border that is not also a
                // corner.
                points.push_back({clip->Max().x, clip->min.y + clip->size.y * 0.5f});
            }
        }
        return points;
    }

    // Shows, hides, reorders, re-sorts, moves, re-parents, switches, adds and removes
    // components, makes and destroys a few things. Between changes a hit test now and then, so
    // that the kept pass is brought up to date from every mix of changes.
    void Mutate() {
        for (int i = 0; i < 6; ++i) {
            // Asked before the change, and with the answer ignored: it only brings the kept state
            // up to date, so that later changes start sometimes from a fresh state and sometimes
            // from one with several changes pending.
            if (Chance(0.3)) {
                GetEngine().HitTest({Uniform(0, 1080), Uniform(0, 1920)});
            }
            // The list is never pruned, so a reference to an element destroyed earlier gives null,
            // and that turn is skipped.
            Element* element = elements_[Index(elements_.size())].Get();
            if (!element) {
                continue;
            }
            switch (Pick(0, 11)) {
                case 0:
                    element->SetActive(!element->ActiveSelf());
                    break;
                case 1:
                    element->SetAsFirstSibling();
                    break;
                case 2:
                    element->Rect().SetAnchoredPosition(element->Rect().AnchoredPosition() +
                                                        Float2{37, -21});
                    break;
                case 3:
                    if (Layer* layer = element->GetComponent<Layer>()) {
                        // Order and override change together, so a new order may take effect or go
                        // out of use in the same step.
                        layer->SetSortOrder(Pick(-1, 2));
                        layer->SetOverrideSorting(!layer->OverrideSorting());
                    }
                    break;
                case 4:
                    if (Graphic* graphic = element->GetComponent<Graphic>()) {
                        graphic->SetRaycastTarget(!graphic->RaycastTarget());
                    }
                    break;
                case 5:
                    if (!element->Components().empty()) {
                        Component& c = *element->Components()[Index(element->Components().size())];
                        // Leaves a component that was already removed alone, should the list still
                        // hold it.
                        if (c.IsAlive()) {
                            c.SetEnabled(!c.Enabled());
                        }
                    }
                    break;
                case 6:
                    // Sets the angles instead of adding to them: a tilt about x or y is dropped,
                    // and a second time changes nothing.
                    element->Rect().SetLocalEulerAngles({0, 0, 30});
                    break;
                case 7:
                    // Elements without a parent are spared, so a root can go only after it has
                    // been moved under another element.
                    if (element->Parent()) {
                        element->Destroy();
                    }
                    break;
                case 8:
                    // Added without a look at what is there, so one element can carry several
                    // masks.
                    element->AddComponent<RectMask>();
                    break;
                case 9:
                    // A parent inside the element itself is refused, since the move would close
                    // the tree into a loop.
                    if (Element* parent = elements_[Index(elements_.size())].Get();
                        parent && !parent->IsInside(*element)) {
                        element->SetParent(parent, Chance(0.5));
                    }
                    break;
                case 10: {
                    Element& child = element->CreateChild("N" + std::to_string(elements_.size()));
                    Place(child.Rect());
                    Equip(child);
                    // Starting at depth 3 allows one more level of children, because Fill stops at
                    // depth 4.
                    Fill(child, 3);
                    break;
                }
                default:
                    if (!element->Components().empty()) {
                        Component& c = *element->Components()[Index(element->Components().size())];
                        // Any living component may go, including the layer or the hit-tester a
                        // whole canvas depends on.
                        if (c.IsAlive()) {
                            element->RemoveComponent(c);
                        }
                    }
                    break;
            }
        }
    }

private:
    // Records the parent, then builds its subtree depth first. Every element passes through here
    // once, so the list covers the whole screen and its size, used in the children's names, never
    // repeats a number.
    void Fill(Element& parent, int depth) {
        elements_.emplace_back(parent);
        if (depth >= 4) {
            return;
        }
        // Up to five children under a root and up to three further down, none being possible at
        // each level.
        const int children = Pick(0, depth == 0 ? 5 : 3);
        for (int i = 0; i < children; ++i) {
            Element& child = parent.CreateChild("E" + std::to_string(elements_.size()));
            Place(child.Rect());
            Equip(child);
            Fill(child, depth + 1);
            // Hidden only after its subtree is built, so the elements below are themselves active
            // and only an ancestor hides them.
            if (Chance(0.1)) {
                child.SetActive(false);
            }
        }
    }

    // Draws a random placement. Common values are repeated in the tables to make them likelier:
    // three of the six turns are 0, for instance, so half of the elements are not turned about z.
    void Place(UiRect& rect) {
        if (Chance(0.3)) {
            rect.SetAnchors({0, 0}, {1, 1});
            // With anchors spread over the parent, the delta is added to the parent's size, so a
            // negative one makes the element smaller than its parent.
            rect.SetSizeDelta({Uniform(-200, 100), Uniform(-200, 100)});
        } else {
            const Float2 anchor{Uniform(0, 1), Uniform(0, 1)};
            rect.SetAnchors(anchor, anchor);
            // One in twenty of these has no height at all, an area that collapses to a line.
            rect.SetSizeDelta({Uniform(0, 600), Chance(0.05) ? 0.0f : Uniform(0, 600)});
        }
        rect.SetAnchoredPosition({Uniform(-400, 400), Uniform(-400, 400)});
        const float pivots[] = {0, 0.5f, 1, Uniform(0, 1)};
        // Both axes pick from the same table, so a random pivot, when both choose it, has equal
        // coordinates.
        rect.SetPivot({pivots[Pick(0, 3)], pivots[Pick(0, 3)]});
        const float turns[] = {0, 0, 0, 90, 45, Uniform(0, 360)};
        Float3 euler{0, 0, turns[Pick(0, 5)]};
        if (Chance(0.08)) {
            // A quarter turn about x shows the rectangle edge-on, while 60 degrees leaves half of
            // its height.
            euler.x = Chance(0.5) ? 90.0f : 60.0f;
        }
        if (Chance(0.05)) {
            euler.y = 50;
        }
        rect.SetLocalEulerAngles(euler);
        const float scales[] = {1, 1, 1, 0.5f, 2, -1, 0};
        // Only x can draw the 0 at the end of the table, as the pick for y stops one entry short;
        // either axis can be mirrored by -1.
        rect.SetLocalScale({scales[Pick(0, 6)], scales[Pick(0, 5)], 1});
    }

    // Adds a random mix of components. It has to run after Place, because the full-screen case
    // overwrites the anchors and size set there while keeping the position, pivot, turn and scale.
    void Equip(Element& element) {
        if (Chance(0.1)) {
            Layer& layer = element.AddComponent<Layer>();
            layer.SetSortOrder(Pick(-1, 3));
            layer.SetOverrideSorting(Chance(0.6));
            // Some nested layers stay without a hit-tester of their own, so both kinds are
            // compared.
            if (Chance(0.6)) {
                element.AddComponent<PointerHitTester>();
            }
        }
        if (Chance(0.7)) {
            Graphic& graphic = element.AddComponent<Graphic>();
            // A graphic can be drawn and still let the pointer through, or be disabled altogether;
            // the two are drawn separately so that they also occur together.
            graphic.SetRaycastTarget(Chance(0.75));
            graphic.SetEnabled(Chance(0.9));
        }
        if (Chance(0.05)) {
            // A full-screen blocker.
            element.Rect().SetAnchors({0, 0}, {1, 1});
            // The spare size lets it cover the screen from most offsets under a large parent.
            element.Rect().SetSizeDelta({2000, 4000});
        }
        if (Chance(0.15)) {
            element.AddComponent<RectMask>().SetEnabled(Chance(0.85));
        }
        if (Chance(0.05)) {
            element.AddComponent<AlphaGroup>();
        }
        if (Chance(0.04)) {
            element.AddComponent<ModalPanel>();
        }
    }

    // Both ends are included, so tables are indexed up to their last entry.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    // The size must not be 0, as size - 1 would wrap round to a huge number. Callers check their
    // list first, and the element list holds at least one root.
    std::size_t Index(std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_);
    }
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    std::mt19937 random_;
    HeadlessRunner runner_;
    // Weak references, because Mutate destroys elements, and whole subtrees with them, while their
    // entries stay here.
    std::vector<WeakRef<Element>> elements_;
};

// Turns a hit into text, so that a miss can be compared and printed like any path.
std::string Describe(const Element* element) {
    return element ? element->Path() : "nothing";
}

TEST(HitTest, TheTreeAnswersWhatTheDrawListAnswersEverywhere) {
    long hits = 0;
    long misses = 0;
    // The seed and round are printed on failure; running that seed alone repeats the case.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        RandomScreen screen(seed);
        Engine& engine = screen.GetEngine();
        for (int round = 0; round < 3; ++round) {
            const std::vector<Float2> points = screen.Points();
            // Taken again after each Mutate, because the reference answer has to reflect the
            // changed tree.
            const DrawList& list = engine.BuildDrawList();
            for (const Float2 point : points) {
                Element* drawn = list.HitTest(point);
                Element* found = engine.HitTest(point);
                ASSERT_EQ(found, drawn)
                    << Describe(found) << " instead of " << Describe(drawn) << ": seed " << seed
                    << ", round " << round << ", at " << point.x << ", " << point.y;
                // An element under a modal panel gives no input target at all; the tap does not
                // pass on to something else.
                Element* forInput = drawn && engine.IsCoveredByModal(*drawn) ? nullptr : drawn;
                ASSERT_EQ(engine.HitTestForInput(point), forInput) << "seed " << seed;
                ++(drawn ? hits : misses);
            }
            screen.Mutate();
        }
    }
    // The screens are varied enough to hit and to miss often.
    EXPECT_GT(hits, 10000);
    // Without these two counts, screens that were nearly empty or fully covered could agree
    // everywhere and prove little.
    EXPECT_GT(misses, 10000);
}

// A small screen where every element lies over the centre: canvas A (order 0) holds, in drawing
// order, Back, Holder/Front (Holder lies off the centre, Front on it), Popup (a layer of its
// own at order -5) with PopupBox, Top (nothing drawn) and Hidden (hidden); canvas B (order -1)
// holds Under. Front is hit.
struct StackedScreen {
    static constexpr Float2 kCentre{540, 960};

    // The members are initialised in the order they are declared, which is also the order of
    // creation. Holder must exist before Front, and among siblings the later one is drawn on top,
    // so reordering the fields would change what is hit.
    explicit StackedScreen(Engine& engine)
        : a(engine.ActiveScreen().CreateCanvas("A", 0)),
          b(engine.ActiveScreen().CreateCanvas("B", -1)),
          back(testing::Box(a, "Back", {0, 0}, {400, 400})),
          holder(a.CreateChild("Holder")),
          front(testing::Box(holder, "Front", {-300, 0}, {200, 200})),
          popup(a.CreateChild("Popup")),
          popupBox(testing::Box(popup, "PopupBox", {0, 0}, {100, 100})),
          top(a.CreateChild("Top")),
          hidden(testing::Box(a, "Hidden", {0, 0}, {100, 100})),
          under(testing::Box(b, "Under", {0, 0}, {400, 400})) {
        holder.Rect().SetSizeDelta({100, 100});
        // Holder spans 790 to 890 across, while Front, 300 back to the left, spans 440 to 640 and
        // covers 540. A mask on Holder therefore cuts Front away completely.
        holder.Rect().SetAnchoredPosition({300, 0});
        Layer& popupLayer = popup.AddComponent<Layer>();
        // Lower than both canvases, so PopupBox lies under everything until the order changes or
        // the override is switched off.
        popupLayer.SetSortOrder(-5);
        popupLayer.SetOverrideSorting(true);
        // Lets PopupBox take hits by itself, even when canvas A no longer does.
        popup.AddComponent<PointerHitTester>();
        top.Rect().SetSizeDelta({100, 100});
        hidden.SetActive(false);
    }

    Element& a;
    Element& b;
    Element& back;
    Element& holder;
    Element& front;
    Element& popup;
    Element& popupBox;
    Element& top;
    Element& hidden;
    Element& under;
};

// The pass over the tree is kept between hit tests: every kind of change that moves the answer
// must make it again, on the very next hit test.
TEST(HitTest, EveryChangeOfStructureIsSeenByTheNextHitTest) {
    struct Case {
        const char* change;
        std::function<void(Engine&, StackedScreen&)> apply;
        const char* expected;
    };
    // Each entry makes one change to a new screen and names the path then expected at the centre,
    // chosen to differ from Front wherever something changes.
    const Case cases[] = {
        {"nothing", [](Engine&, StackedScreen&) {}, "A/Holder/Front"},
        {"element hidden", [](Engine&, StackedScreen& s) { s.front.SetActive(false); }, "A/Back"},
        {"element shown", [](Engine&, StackedScreen& s) { s.hidden.SetActive(true); }, "A/Hidden"},
        {"element destroyed", [](Engine&, StackedScreen& s) { s.front.Destroy(); }, "A/Back"},
        {"element made",
         [](Engine&, StackedScreen& s) {
             // Nine units are enough, as the box sits exactly on the tested point and, being the
             // last child, on top.
             testing::Box(s.a, "New", {}, {9, 9});
         },
         "A/New"},
        {"element reordered", [](Engine&, StackedScreen& s) { s.holder.SetAsFirstSibling(); },
         "A/Back"},
        {"element re-parented", [](Engine&, StackedScreen& s) { s.front.SetParent(&s.b, false); },
         "A/Back"},
        {"element kept across loads",
         [](Engine& e, StackedScreen& s) { e.KeepAcrossLoads(s.front); }, "A/Back"},
        {"graphic added", [](Engine&, StackedScreen& s) { s.top.AddComponent<Graphic>(); },
         "A/Top"},
        {"graphic disabled",
         [](Engine&, StackedScreen& s) { s.front.GetComponent<Graphic>()->SetEnabled(false); },
         "A/Back"},
        {"graphic removed",
         [](Engine&, StackedScreen& s) {
             s.front.RemoveComponent(*s.front.GetComponent<Graphic>());
         },
         "A/Back"},
        {"raycast target off",
         [](Engine&, StackedScreen& s) {
             s.front.GetComponent<Graphic>()->SetRaycastTarget(false);
         },
         "A/Back"},
        {"mask added above", [](Engine&, StackedScreen& s) { s.holder.AddComponent<RectMask>(); },
         "A/Back"},
        {"canvas sort order",
         [](Engine&, StackedScreen& s) { s.b.GetComponent<Layer>()->SetSortOrder(1); }, "B/Under"},
        {"nested layer sort order",
         [](Engine&, StackedScreen& s) { s.popup.GetComponent<Layer>()->SetSortOrder(5); },
         "A/Popup/PopupBox"},
        {"override sorting off",
         [](Engine&, StackedScreen& s) {
             // Without the override, order -5 no longer counts: Popup is drawn at its place in the
             // tree, after Front.
             s.popup.GetComponent<Layer>()->SetOverrideSorting(false);
         },
         "A/Popup/PopupBox"},
        {"canvas layer disabled",
         [](Engine&, StackedScreen& s) { s.a.GetComponent<Layer>()->SetEnabled(false); },
         "B/Under"},
        {"hit tester disabled",
         [](Engine&, StackedScreen& s) { s.a.GetComponent<PointerHitTester>()->SetEnabled(false); },
         "B/Under"},
        {"hit tester removed",
         [](Engine&, StackedScreen& s) {
             // Back and Front can no longer be hit. PopupBox still can, but its order of -5 lies
             // below canvas B at -1, so Under answers.
             s.a.RemoveComponent(*s.a.GetComponent<PointerHitTester>());
         },
         "B/Under"},
        {"canvas made",
         [](Engine& e, StackedScreen&) {
             // Order 3 puts the new canvas above A at 0.
             testing::Box(e.ActiveScreen().CreateCanvas("C", 3), "Over", {}, {9, 9});
         },
         "C/Over"},
        {"screen loaded", [](Engine& e, StackedScreen&) { e.LoadScreen("Empty"); }, "nothing"},
    };
    for (const Case& c : cases) {
        HeadlessRunner runner;
        Engine& engine = runner.GetEngine();
        // Registered before the changes run, since one of them loads this screen by name.
        runner.Register("Empty", [](Screen&) {});
        StackedScreen screen(engine);
        // More than a check of the start: this call fills the kept pass. Without it the later hit
        // test would build everything anew and could not reveal a missed change.
        ASSERT_EQ(Describe(engine.HitTest(StackedScreen::kCentre)), "A/Holder/Front");
        c.apply(engine, screen);
        EXPECT_EQ(Describe(engine.HitTest(StackedScreen::kCentre)), c.expected) << c.change;
        // Checks the reference too, so a wrong expectation in the table is told apart from a stale
        // pass.
        EXPECT_EQ(engine.HitTest(StackedScreen::kCentre),
                  engine.BuildDrawList().HitTest(StackedScreen::kCentre))
            << c.change;
    }
}

// One canvas where moving any rectangle changes an answer. At the centre, in drawing order: Back
// (over it), Holder/Front (Holder off it, Front over it: hit), Side (off it), Vane (off it, its
// pivot beside it, so that turning it brings it over) and Tilt/Leaf (Tilt off it and turned
// about y, so that Leaf's depth moves it sideways). High above the centre:
// Outer/Clip/Inside, two masks that overlap over the point and a graphic under both (hit).
struct MovingScreen {
    static constexpr Float2 kCentre{540, 960};
    static constexpr Float2 kHigh{540, 1460};

    // As in the stacked screen, the order of the fields fixes the order of creation and drawing.
    // Side, Vane and Leaf come after Front, so whichever is brought over the centre wins.
    explicit MovingScreen(Engine& engine)
        : a(engine.ActiveScreen().CreateCanvas("A", 0)),
          back(testing::Box(a, "Back", {0, 0}, {400, 400})),
          holder(a.CreateChild("Holder")),
          front(testing::Box(holder, "Front", {-300, 0}, {200, 200})),
          side(testing::Box(a, "Side", {300, 0}, {200, 200})),
          vane(testing::Box(a, "Vane", {300, 0}, {200, 200})),
          tilt(a.CreateChild("Tilt")),
          leaf(testing::Box(tilt, "Leaf", {0, 0}, {200, 200})),
          outer(a.CreateChild("Outer")),
          clip(outer.CreateChild("Clip")),
          inside(testing::Box(clip, "Inside", {-300, 0}, {400, 400})) {
        holder.Rect().SetSizeDelta({100, 100});
        holder.Rect().SetAnchoredPosition({300, 0});
        // The pivot sits at 840 and the rectangle starts one width to its right, spanning 1040 to
        // 1240. Half a turn about the pivot brings it to 440 to 640, over the centre.
        vane.Rect().SetPivot({-1, 0.5f});
        tilt.Rect().SetAnchoredPosition({300, 0});
        tilt.Rect().SetLocalEulerAngles({0, 60, 0});
        outer.AddComponent<RectMask>();
        outer.Rect().SetSizeDelta({1100, 300});
        // Outer is centred on 1040, 1460 and spans 490 to 1590 across, so its left edge lies only
        // 50 beside the high point.
        outer.Rect().SetAnchoredPosition({500, 500});
        clip.AddComponent<RectMask>();
        clip.Rect().SetSizeDelta({700, 100});
        // Clip is centred on 840 and also starts at 490. Both masks just include 540, so shrinking
        // either one about its centre loses the point.
        clip.Rect().SetAnchoredPosition({-200, 0});
    }

    Element& a;
    Element& back;
    Element& holder;
    Element& front;
    Element& side;
    Element& vane;
    Element& tilt;
    Element& leaf;
    Element& outer;
    Element& clip;
    Element& inside;
};

// Placements are kept between hit tests too: moving, resizing, turning or scaling an element,
// an ancestor or a mask above it must be seen by the very next hit test.
TEST(HitTest, EveryMoveOfARectangleIsSeenByTheNextHitTest) {
    struct Case {
        const char* change;
        std::function<void(MovingScreen&)> apply;
        const char* atCentre;
        const char* high;
    };
    // Each entry gives the answers at both points, so a change meant for one also shows that the
    // other stays right.
    const Case cases[] = {
        {"nothing", [](MovingScreen&) {}, "A/Holder/Front", "A/Outer/Clip/Inside"},
        {"element moved off",
         [](MovingScreen& s) {
             // Front now sits on Holder, from 740 to 940, and uncovers Back.
             s.front.Rect().SetAnchoredPosition({0, 0});
         },
         "A/Back", "A/Outer/Clip/Inside"},
        {"element moved on",
         [](MovingScreen& s) {
             s.side.Rect().SetAnchoredPosition({0, 0});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's local position set",
         [](MovingScreen& s) {
             s.side.Rect().SetLocalPosition({0, 0, 0});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's world position set",
         [](MovingScreen& s) {
             s.side.Rect().SetWorldPosition({540, 960, 0});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's depth set under a turned parent",
         [](MovingScreen& s) {
             // Sin 60 degrees is the root of 0.75, so this depth of about 346 moves Leaf 300
             // sideways, from 840 to 540.
             s.leaf.Rect().SetLocalPosition({0, 0, -300 / std::sqrt(0.75f)});
         },
         "A/Tilt/Leaf", "A/Outer/Clip/Inside"},
        {"element grown",
         [](MovingScreen& s) {
             // At 700 wide about 840, Side starts at 490 and takes in 540.
             s.side.Rect().SetSizeDelta({700, 200});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's size set",
         [](MovingScreen& s) {
             s.side.Rect().SetSize({700, 200});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's width set",
         [](MovingScreen& s) { s.side.Rect().SetSizeAlongAxis(Axis::Horizontal, 700); }, "A/Side",
         "A/Outer/Clip/Inside"},
        {"element's anchors moved",
         [](MovingScreen& s) {
             // The anchor moves to 324, a 0.3 share of 1080. With the offset of 300 Side is
             // centred on 624 and spans 524 to 724.
             s.side.Rect().SetAnchors({0.3f, 0.5f}, {0.3f, 0.5f});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's low anchor moved",
         [](MovingScreen& s) {
             // The anchors now lie 324 apart, so the width is 524; centred on 678, Side spans 416
             // to 940.
             s.side.Rect().SetAnchorMin({0.2f, 0.5f});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element's high anchor moved",
         [](MovingScreen& s) {
             // The high anchor goes to the left of the low one, which takes 150 off the width of
             // 200. The 50 left span 440 to 490, short of the centre.
             s.front.Rect().SetAnchorMax({-1, 0.5f});
         },
         "A/Back", "A/Outer/Clip/Inside"},
        {"element's pivot moved",
         [](MovingScreen& s) {
             // The pivot point stays at 840 and the rectangle moves two widths to its left, to
             // span 440 to 640.
             s.side.Rect().SetPivot({2, 0.5f});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element scaled",
         [](MovingScreen& s) {
             // Grows about the pivot at 840 to a width of 800, reaching from 440 to 1240.
             s.side.Rect().SetLocalScale({4, 1, 1});
         },
         "A/Side", "A/Outer/Clip/Inside"},
        {"element turned",
         [](MovingScreen& s) {
             s.vane.Rect().SetLocalEulerAngles({0, 0, 180});
         },
         "A/Vane", "A/Outer/Clip/Inside"},
        {"element turned by a quaternion",
         [](MovingScreen& s) { s.vane.Rect().SetLocalRotation(Quat::FromEuler(0, 180, 0)); },
         "A/Vane", "A/Outer/Clip/Inside"},
        {"ancestor moved",
         [](MovingScreen& s) {
             s.holder.Rect().SetAnchoredPosition({0, 0});
         },
         "A/Back", "A/Outer/Clip/Inside"},
        {"ancestor turned",
         [](MovingScreen& s) {
             // Front swings round from 300 left of Holder to 300 right of it, ending at 1140.
             s.holder.Rect().SetLocalEulerAngles({0, 0, 180});
         },
         "A/Back", "A/Outer/Clip/Inside"},
        {"ancestor scaled",
         [](MovingScreen& s) {
             // Halves Front's offset as well as its width: it ends centred on 690 and spans 640 to
             // 740.
             s.holder.Rect().SetLocalScale({0.5f, 1, 1});
         },
         "A/Back", "A/Outer/Clip/Inside"},
        {"ancestor's pivot moved",
         [](MovingScreen& s) {
             // Holder's rectangle moves 250 to the right, to be centred on 1090, and carries Front
             // with it to 790.
             s.holder.Rect().SetPivot({-2, 0.5f});
         },
         "A/Back", "A/Outer/Clip/Inside"},
        {"mask shrunk",
         [](MovingScreen& s) {
             // Clip keeps its centre at 840 and now spans 790 to 890, so the high point falls
             // outside it although Inside has not moved.
             s.clip.Rect().SetSizeDelta({100, 100});
         },
         "A/Holder/Front", "nothing"},
        {"outer mask shrunk",
         [](MovingScreen& s) {
             // Outer now spans 890 to 1190, while Clip keeps its size and place; the point is lost
             // to the outer mask alone.
             s.outer.Rect().SetSizeDelta({300, 300});
         },
         "A/Holder/Front", "nothing"},
        {"canvas moved",
         [](MovingScreen& s) {
             // The canvas's centre goes from 540 to 972 and takes everything with it; Back then
             // starts at 772, leaving both points bare.
             s.a.Rect().SetAnchors({0.8f, 0}, {1, 1});
         },
         "nothing", "nothing"},
    };
    for (const Case& c : cases) {
        HeadlessRunner runner;
        Engine& engine = runner.GetEngine();
        MovingScreen screen(engine);
        // These two calls fill the kept placements at both points before the change, which must
        // then make them out of date.
        ASSERT_EQ(Describe(engine.HitTest(MovingScreen::kCentre)), "A/Holder/Front");
        ASSERT_EQ(Describe(engine.HitTest(MovingScreen::kHigh)), "A/Outer/Clip/Inside");
        c.apply(screen);
        EXPECT_EQ(Describe(engine.HitTest(MovingScreen::kCentre)), c.atCentre) << c.change;
        EXPECT_EQ(Describe(engine.HitTest(MovingScreen::kHigh)), c.high) << c.change;
        const DrawList& list = engine.BuildDrawList();
        for (const Float2 point : {MovingScreen::kCentre, MovingScreen::kHigh}) {
            EXPECT_EQ(engine.HitTest(point), list.HitTest(point)) << c.change;
        }
    }
}

// Hit tests asked from the callbacks of a destruction see it as far as it has gone, and none
// is kept past it.
TEST(HitTest, AHitTestDuringADestructionIsNotKeptPastIt) {
    class AsksOnDisable : public Component {
    public:
        explicit AsksOnDisable(std::string& seen) : seen_(&seen) {}

    protected:
        // Stores the path as text at once, because the element that was hit is about to be
        // destroyed itself.
        void OnDisable() override {
            *seen_ = Describe(Engine::Current().HitTest(StackedScreen::kCentre));
        }

    private:
        // Not owned: the string has to live until the component has been disabled.
        std::string* seen_;
    };
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    StackedScreen screen(engine);
    std::string seen;
    // The holder's components are disabled before Front's graphic: that look still hits Front.
    screen.holder.AddComponent<AsksOnDisable>(seen);
    // Fills the kept pass before the destruction starts.
    ASSERT_EQ(engine.HitTest(StackedScreen::kCentre), &screen.front);
    screen.holder.Destroy();
    EXPECT_EQ(seen, "A/Holder/Front");
    // The hit test inside the callback still found Front; had its result been kept, it would come
    // back here.
    EXPECT_EQ(Describe(engine.HitTest(StackedScreen::kCentre)), "A/Back");
    // Asks once more after a frame, so that whatever the engine does between frames does not bring
    // the old answer back.
    runner.Frame();
    EXPECT_EQ(Describe(engine.HitTest(StackedScreen::kCentre)), "A/Back");
}

}  // namespace
}  // namespace sevenfold
