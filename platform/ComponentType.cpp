/*
 * Stores the fields of a component type and looks them up, and answers which types a component it
 * makes can be referred to as.
 */
#include "platform/ComponentType.hpp"

#include <algorithm>

namespace sevenfold {

const FieldSpec* ComponentTypeBase::FindField(std::string_view name) const {
    for (const FieldSpec& field : fields_) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

bool ComponentTypeBase::Makes(std::type_index type) const {
    return std::find(types_.begin(), types_.end(), type) != types_.end();
}

void ComponentTypeBase::AddField(FieldSpec spec, Applier applier) {
    assert(FindField(spec.name) == nullptr && "a field is bound twice");
    // The slot is the index the applier is about to take in appliers_; Apply uses it to find the
    // applier again.
    spec.slot = appliers_.size();
    fields_.push_back(std::move(spec));
    appliers_.push_back(std::move(applier));
}

}  // namespace sevenfold
