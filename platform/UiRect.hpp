#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/Affine.hpp"
#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/Quat.hpp"

namespace sevenfold {

class Element;

// A rectangle in some space: its bottom-left corner and its size.
struct RectArea {
    Float2 min;
    Float2 size;

    Float2 Max() const { return min + size; }
};

enum class Axis { Horizontal, Vertical };

// The placement of a UI element inside its parent's rectangle, following the usual UI-rectangle
// rules. All lengths are UI units of the parent's space.
// - Anchors (fractions 0..1 of the parent rectangle, from its bottom-left corner) fix a
//   reference region in the parent; equal anchors make it a point.
// - Size = anchor region size + sizeDelta.
// - The pivot (fractions 0..1 of the own size, from the bottom-left corner) is the point the
//   element is positioned, rotated and scaled about.
// - Anchored position: the pivot's offset from the anchor reference point (the anchor region
//   point at the pivot's fractions).
// - Local position: the pivot's position in the parent's own space, whose origin is the
//   parent's pivot; z is kept separately and only matters for depth-free transforms.
// A root element's parent rectangle is the screen: (0, 0) to the canvas size, in screen units
// (origin bottom-left, y up). World space is screen space.
// World corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right of the own rectangle,
// through scale and rotation.
class UiRect {
public:
    explicit UiRect(Element& owner) : owner_(&owner) {}
    UiRect(const UiRect&) = delete;
    UiRect& operator=(const UiRect&) = delete;

    Element& Owner() const { return *owner_; }

    Float2 AnchorMin() const { return anchorMin_; }
    Float2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Float2 value) { Assign(anchorMin_, value); }
    void SetAnchorMax(Float2 value) { Assign(anchorMax_, value); }
    void SetAnchors(Float2 min, Float2 max) {
        Assign(anchorMin_, min);
        Assign(anchorMax_, max);
    }
    Float2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Float2 value) { Assign(anchoredPosition_, value); }
    Float2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Float2 value) { Assign(sizeDelta_, value); }
    Float2 Pivot() const { return pivot_; }
    void SetPivot(Float2 value) { Assign(pivot_, value); }
    Float3 LocalScale() const { return localScale_; }
    void SetLocalScale(Float3 value) { Assign(localScale_, value); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat value) { Assign(localRotation_, value); }
    // Degrees, each in [0, 360).
    Float3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Float3 degrees) { Assign(localRotation_, Quat::FromEuler(degrees)); }

    // The map to world space and the own rectangle, as of now. Worked out on demand and kept:
    // a kept placement holds while this rectangle's values, its parent's placement and (for a
    // root) the canvas size are those it was made from, so asking again costs a check up the
    // chain, and nothing at all while no rectangle anywhere has changed since. The reference
    // holds until this rectangle is placed again (a later call after a change). Main thread.
    struct WorldPlacement {
        Affine world;
        RectArea area;
        // Names this making of world and area: unique over all rectangles and makings, so a
        // cache built on a placement can tell whether it still holds (never 0).
        std::uint64_t generation = 0;
    };
    const WorldPlacement& Placement() const {
        return kept_.confirmedAt == changes_ ? kept_ : Confirm();
    }

    // To be called when the owner's parent changes: the kept placements below it no longer
    // hold (the values stay the same, so nothing else would tell).
    static void NoteReparented() { ++changes_; }

    // The resulting size in the element's own units.
    Float2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Sets sizeDelta so that the size becomes this, anchors unchanged.
    void SetSize(Float2 size);
    void SetSizeAlongAxis(Axis axis, float size);

    // The own rectangle in own space: min = -pivot × size.
    RectArea LocalArea() const;

    Float3 LocalPosition() const;
    // Sets the anchored position (and z) so that the pivot lands at this local position.
    void SetLocalPosition(Float3 position);

    Affine LocalToWorld() const;
    std::array<Float3, 4> WorldCorners() const;
    // The world position of the pivot.
    Float3 WorldPosition() const;
    void SetWorldPosition(Float3 position);
    Quat WorldRotation() const;
    // Scale down the chain, component by component (exact without skew).
    Float3 LossyScale() const;

    // Converts a screen point to a point of this rectangle's own space (pivot at the origin).
    // Returns false, leaving local unchanged, when the rectangle is seen edge-on or has a zero
    // scale.
    bool ScreenPointToLocal(Float2 screenPoint, Float2& local) const;
    bool ContainsScreenPoint(Float2 screenPoint) const;

    // The parent rectangle in the parent's own space (the screen for a root).
    RectArea ParentArea() const;
    // The same quantities against a known parent area (for tree walks).
    Float2 SizeIn(const RectArea& parent) const;
    // The own rectangle in own space (as LocalArea).
    RectArea AreaIn(const RectArea& parent) const;
    Float3 LocalPositionIn(const RectArea& parent) const;
    Affine LocalToParentIn(const RectArea& parent) const;

private:
    // What a kept placement was made from, and the change count it was last found current at.
    struct KeptPlacement : WorldPlacement {
        std::uint64_t parentGeneration = 0;
        std::uint64_t confirmedAt = 0;
        std::uint32_t version = 0;
        Float2 canvas;
    };

    // Placement when something has changed since it was last found current.
    const WorldPlacement& Confirm() const;

    // Every write to a placement field goes through here, so that none is missed by version_.
    // Compared bit for bit: == would take -0 for 0 (a zero scale's sign decides an inverse) and
    // never find a NaN unchanged.
    template <typename T>
    void Assign(T& field, const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                      "floats only, no padding");
        if (std::memcmp(&field, &value, sizeof(T)) != 0) {
            field = value;
            ++version_;
            ++changes_;
        }
    }

    Element* owner_;
    Float2 anchorMin_{0.5f, 0.5f};
    Float2 anchorMax_{0.5f, 0.5f};
    Float2 anchoredPosition_;
    Float2 sizeDelta_{100, 100};
    Float2 pivot_{0.5f, 0.5f};
    float positionZ_ = 0;
    Float3 localScale_{1, 1, 1};
    Quat localRotation_;
    // Moves on with every change of a value above (wraps after 2^32).
    std::uint32_t version_ = 0;
    mutable KeptPlacement kept_;

    // Moves on with every change to any rectangle or parent; starts above the 0 of a placement
    // never confirmed.
    static inline std::uint64_t changes_ = 1;
    static inline std::uint64_t generations_ = 0;
};

}  // namespace sevenfold
