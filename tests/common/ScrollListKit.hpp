#pragma once

#include <string>

#include "platform/Button.hpp"
#include "platform/Element.hpp"
#include "platform/Image.hpp"
#include "platform/RectMask.hpp"
#include "platform/Screen.hpp"
#include "platform/ScrollView.hpp"
#include "platform/Text.hpp"
#include "platform/VerticalLayoutGroup.hpp"

namespace sevenfold::testing {

// A list screen as the leaderboard will have one: a canvas with a 600 × 500 scroll view at the
// screen's centre (clipped, with a transparent backing that takes drags), rows of 100 units
// listed below each other 10 apart, each a button with a background and a label.
struct ScrollList {
    static constexpr Float2 kViewSize{600, 500};
    static constexpr float kRowHeight = 100;
    static constexpr float kSpacing = 10;

    ScrollView* view = nullptr;
    Element* content = nullptr;

    explicit ScrollList(Screen& screen, int rows) {
        Element& canvas = screen.CreateCanvas("Canvas");
        Element& viewport = canvas.CreateChild("List");
        viewport.Rect().SetSizeDelta(kViewSize);
        viewport.AddComponent<Image>().SetColor({0, 0, 0, 0});
        viewport.AddComponent<RectMask>();
        content = &viewport.CreateChild("Rows");
        auto& layout = content->AddComponent<VerticalLayoutGroup>();
        layout.spacing = kSpacing;
        layout.stretchChildren = true;
        layout.fitContent = true;
        view = &viewport.AddComponent<ScrollView>();
        view->content = content;
        AddRows(rows);
    }

    void AddRows(int rows, const std::string& prefix = "Row") {
        for (int i = 0; i < rows; ++i) {
            Element& row = content->CreateChild(prefix + std::to_string(i));
            row.Rect().SetSizeDelta({kViewSize.x, kRowHeight});
            row.AddComponent<Image>().SetColor({0.2f, 0.3f, 0.5f, 1});
            row.AddComponent<Button>();
            Element& label = row.CreateChild("Name");
            label.Rect().SetAnchors({0, 0}, {1, 1});
            label.Rect().SetSizeDelta({-40, 0});
            Text& text = label.AddComponent<Text>();
            text.SetText("Player " + std::to_string(i));
            text.SetRaycastTarget(false);
        }
    }
};

}  // namespace sevenfold::testing
