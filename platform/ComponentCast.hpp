#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace sevenfold {

namespace component_cast {

inline constexpr std::size_t kKnownTypes = 48;

// One thread's answers for one From and T: open addressing on the type_info's address with
// linear probing, kept under three quarters full so probes stay short.
struct Answers {
    static constexpr int kSlotBits = 6;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static_assert(kKnownTypes * 4 <= kSlots * 3);
    // The distance of a type that holds no T.
    static constexpr std::ptrdiff_t kNotThere = std::numeric_limits<std::ptrdiff_t>::min();

    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    Slot slots[kSlots];
    std::size_t known;

    static std::size_t SlotOf(const std::type_info* type) {
        // Fibonacci hashing: type_info objects lie close together, so their addresses differ
        // in the low bits; the multiply spreads them over the top bits kept.
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(type) * std::uint64_t{0x9E3779B97F4A7C15}) >>
            (64 - kSlotBits));
    }

    // The slot of the type, or of the empty place where it would go.
    Slot& Find(const std::type_info* type) {
        std::size_t i = SlotOf(type);
        while (slots[i].type != type && slots[i].type != nullptr) {
            i = (i + 1) & (kSlots - 1);
        }
        return slots[i];
    }

    void Remember(const std::type_info* type, std::ptrdiff_t offset) {
        if (known == kKnownTypes) {
            return;
        }
        Find(type) = {type, offset};
        ++known;
    }
};

template <typename T, typename From>
Answers& AnswersFor() {
    // Zero-filled and trivially destroyed: a thread's table costs no set-up, no exit hook
    // and no guard when reached.
    static_assert(std::is_trivially_destructible_v<Answers>);
    constinit thread_local Answers answers{};
    return answers;
}

// The first cast of a dynamic type: made for real, and its answer kept. Out of line, so that
// the lookup inlined at every call stays small.
template <typename T, typename From>
[[gnu::noinline]] T* LearnCast(From* from, const std::type_info* type) {
    T* cast = dynamic_cast<T*>(from);
    const auto* base = reinterpret_cast<const std::byte*>(from);
    AnswersFor<T, From>().Remember(
        type, cast ? reinterpret_cast<const std::byte*>(cast) - base : Answers::kNotThere);
    return cast;
}

}  // namespace component_cast

// ComponentCast<T>(from): what dynamic_cast<T*>(from) answers, for the components (and other
// polymorphic objects) of the screen tree, without its cost at every call. In every object of
// one dynamic type T lies at the same distance from the From part, or is not there at all; so
// the real cast (a walk of the type's bases comparing type names) runs once per dynamic type,
// From and T, and each later cast looks the type up in a small table and adds the distance.
// Most casts in a tree walk are misses, and they are answered as cheaply as hits.
//
// - From is a polymorphic class each object holds once (Component, Brick, ...); T any class.
//   A null `from` gives null. Constness follows From.
// - The object is fully built and not being destroyed (as for any cast of a live object).
// - The tables are the calling thread's own (thread_local): no locks, and an engine made on
//   one thread and run on another stays sound. Each thread learns its answers on its own.
// - A table keeps at most kKnownTypes dynamic types per From and T; casts of further types
//   are answered by dynamic_cast every time. A type missing from the table is always cast for
//   real, so no answer depends on type_info objects being unique.
template <typename T, typename From>
auto* ComponentCast(From* from) {
    using Source = std::remove_cv_t<From>;
    using Target = std::remove_cv_t<T>;
    using Result = std::conditional_t<std::is_const_v<From>, const Target, Target>;
    static_assert(std::is_polymorphic_v<Source>, "a cast from a class with no virtual functions");
    auto* source = const_cast<Source*>(from);
    if constexpr (std::is_base_of_v<Target, Source>) {
        return static_cast<Result*>(source);
    } else {
        if (!source) {
            return static_cast<Result*>(nullptr);
        }
        const std::type_info* type = &typeid(*source);
        const component_cast::Answers::Slot& slot =
            component_cast::AnswersFor<Target, Source>().Find(type);
        if (slot.type == nullptr) {
            return static_cast<Result*>(component_cast::LearnCast<Target>(source, type));
        }
        if (slot.offset == component_cast::Answers::kNotThere) {
            return static_cast<Result*>(nullptr);
        }
        return static_cast<Result*>(
            reinterpret_cast<Target*>(reinterpret_cast<std::byte*>(source) + slot.offset));
    }
}

}  // namespace sevenfold
