/*
 * Applies the outcome of each leaderboard request to the device's store and to the screen. The
 * request routines call the method that matches the outcome; the stored flag, id and name are read
 * back when the screen builds its next request. The list method replaces all rows under their
 * parent and records the leading row. Panels and buttons are switched through two helpers that
 * skip absent targets, which the screen and the request routines use as well.
 */
#include "online/OtherOptions.hpp"

#include "leaderboard/ErrorCode.hpp"
#include "platform/Services.hpp"
#include "platform/Text.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// The shown text labels of a row, in hierarchy order.
void ShownLabels(Element& element, std::vector<Text*>& labels) {
    // A hidden element drops out with its whole subtree, so a hidden label never takes one of the
    // three text places.
    if (!element.ActiveSelf()) {
        return;
    }
    for (Text* text : element.GetComponents<Text>()) {
        labels.push_back(text);
    }
    for (const auto& child : element.Children()) {
        if (child->IsAlive()) {
            ShownLabels(*child, labels);
        }
    }
}

void SetPanel(const PanelList& panels, std::size_t index, bool shown) {
    if (index < panels.size()) {
        SetShown(panels[index], shown);
    }
}

}  // namespace

void SetShown(const PanelRef& panel, bool shown) {
    if (Element* element = panel.Get()) {
        element->SetActive(shown);
    }
}

void SetInteractable(const ButtonRef& button, bool interactable) {
    if (Button* target = button.Get()) {
        target->SetInteractable(interactable);
    }
}

// The flag makes later leaderboard clicks upload the score instead of registering, and a non-zero
// id makes the name button send a rename. An answer without a name stores an empty one.
void OtherOptions::ApplyLogin(const std::string&, const GameData& gdata) {
    KeyValueStore& store = Services::Store();
    store.SetInt(StoreKeys::RegistrationConfirmed, 1);
    store.SetInt(StoreKeys::PlayerId, gdata.id);
    store.SetString(StoreKeys::PlayerName, gdata.userName.value_or(""));
}

void OtherOptions::LeaderboardGetData(const PanelRef& refleshButtonPanel,
                                      const ButtonRef& changeNameButton,
                                      const PanelRef& leaderboardPanel,
                                      const PanelRef& leaderboardSpawnParent,
                                      const RowTemplate& rowTemplate,
                                      const std::vector<GameData>& data) {
    KeyValueStore& store = Services::Store();
    if (Element* parent = leaderboardSpawnParent.Get()) {
        // Collected before anything is destroyed, so the walk over Children() does not depend on
        // what Destroy does to that list.
        std::vector<Element*> old;
        for (const auto& child : parent->Children()) {
            if (child->IsAlive()) {
                old.push_back(child.get());
            }
        }
        for (Element* child : old) {
            child->Destroy();
        }
        const std::string playerName = store.GetString(StoreKeys::PlayerName, "");
        for (std::size_t i = 0; i < data.size(); ++i) {
            Component* row = rowTemplate.Instantiate(*parent);
            // Without a row the filling stops, but the leading row is still stored and the panels
            // are still switched.
            if (row == nullptr) {
                break;
            }
            row->GetElement().SetName("Row" + std::to_string(i));
            std::vector<Text*> labels;
            ShownLabels(row->GetElement(), labels);
            const GameData& item = data[i];
            const std::string texts[] = {std::to_string(item.order), item.userName.value_or(""),
                                         std::to_string(item.total)};
            // The has_value test keeps a nameless row from matching an empty stored name.
            const bool own = item.userName.has_value() && *item.userName == playerName;
            // Labels take order, name and total in turn; a template with two shown labels gets
            // only order and name, and further labels keep their text.
            for (std::size_t label = 0; label < labels.size() && label < 3; ++label) {
                labels[label]->SetText(texts[label]);
                if (own) {
                    labels[label]->SetColor(kOwnRowColor);
                }
            }
        }
    }
    if (!data.empty()) {
        // The size test comes first so that data[1] is not read for a single row. Totals 50 and 40
        // pick row 0; 40 and 40 pick row 1.
        const GameData& leading =
            data.size() == 1 || data[0].total > data[1].total ? data[0] : data[1];
        store.SetString(StoreKeys::DisplayName, leading.userName.value_or(""));
        store.SetInt(StoreKeys::DisplayScore, leading.total);
    }
    SetShown(refleshButtonPanel, false);
    SetInteractable(changeNameButton, true);
    SetShown(leaderboardPanel, true);
}

void OtherOptions::FailedLeaderboardDataRetrieval(const PanelRef& refleshButtonPanel,
                                                  const ButtonRef& changeNameButton,
                                                  const PanelRef& leaderboardPanel) {
    // The exact reverse of the switches after a fetched list: retry offered, renaming blocked,
    // list hidden.
    SetShown(refleshButtonPanel, true);
    SetInteractable(changeNameButton, false);
    SetShown(leaderboardPanel, false);
}

// Stores the name the player sent, which is what the next list is compared with to colour the own
// row.
void OtherOptions::LeaderboardNameUpdate(const PanelList& panels, const std::string& newUserName) {
    Services::Store().SetString(StoreKeys::PlayerName, newUserName);
    SetPanel(panels, 0, false);
    SetPanel(panels, 2, false);
}

void OtherOptions::FailedLeaderboardRenaming(const PanelList& panels) {
    SetPanel(panels, 0, true);
    SetPanel(panels, 2, true);
}

std::string OtherOptions::ErrorMessagesReturns(int errorCode) {
    // The qualifier picks the free function; without it the name would find this method and
    // recurse without end.
    return sevenfold::ErrorMessagesReturns(errorCode);
}

}  // namespace sevenfold
