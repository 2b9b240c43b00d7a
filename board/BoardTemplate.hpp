#pragma once

#include <string>

#include "board/BoardConfig.hpp"
#include "board/GameController_Merged.hpp"
#include "platform/Float2.hpp"
#include "platform/Template.hpp"
#include "platform/WeakRef.hpp"
#include "sound/SoundCollection.hpp"

namespace sevenfold {

// What a board takes from the screen around it.
struct BoardSceneLinks {
    WeakRef<NextBrickController> piece;
    WeakRef<SoundCollection> sounds;
    // Shown while the piece holds a pair; may be absent.
    WeakRef<Element> indicator;
    // Where the field's centre lies, from the centre of the screen.
    Float2 fieldPosition{0, 0};
    // The board's drawing layer: above the screen's background, below the piece's layer.
    int sortOrder = 1;
};

// The board object of one game, built at the root of the screen: a drawing layer taking
// pointer input, carrying GameController_Merged configured from the config, with a child
// "Field" (the fieldTransform: bricksCount × cellSize, an image under the cells) and an
// animator (Animations/Board) whose triggers "Big", "Middle" and "Small" scale the field.
// The root is named with the game id, which keys the saved game; the controller starts in the
// next Start phase.
class BoardTemplate {
public:
    static constexpr const char* kBoardAnimations = "Animations/Board";
    static constexpr const char* kFieldName = "Field";

    static Template<GameController_Merged> Make(std::string gameId, const BoardConfig& config,
                                                BoardSceneLinks links);
};

}  // namespace sevenfold
