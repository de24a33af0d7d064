#pragma once
// A mold: one gun slot on the player. It owns a row of grid cells that open one by one, shows
// the pattern (model) of the current weapon tier, and carries its shooter (ShootController)
// on the same object. A mold is in use while its own mesh renderer is enabled.
#include <vector>

#include "platform/scene/component.hpp"
#include "weapon/fresh.hpp"

namespace Tarvok::Tools::Runner {
class PlayerSM;
}

namespace Tarvok::Runner {

class GridController;
class ShootController;
using Tools::Runner::PlayerSM;

class MoldController : public platform::ComponentOf<MoldController> {
public:
    /// How many grid cells this mold may open.
    int32_t maxGridCount = 0;
    /// Not read by the game.
    platform::Ref<platform::Object> liquid;
    /// Parent of the per-tier patterns: child i is the pattern of the tier whose moldIndex is
    /// i; each pattern's first child is its bullet model. Inactive until the mold is in use.
    platform::Ref<platform::Object> patternParent;
    /// Parent of the grid cells; moved and scaled as a whole for the placement area.
    platform::Ref<platform::Object> gridParent;
    /// The grid cells in opening order (also the order bullets visit them). All start inactive.
    std::vector<platform::Ref<GridController>> grids;

    /// True while the mold may open another cell (does not look at the length of `grids`).
    bool IsAvailable() const { return unlockedGrid < maxGridCount; }
    /// Opens the next cell and returns it; none when every listed cell is open.
    GridController* OpenNewGrid();
    /// Shows the pattern of tier `index`: at once, or shrinking away over 0.3 s, switching,
    /// and growing back 0.4 s after the start (0.7 s in all). Does nothing while not in use.
    void ChangePattern(int32_t index, bool immediately);
    /// Puts the mold in use with the pattern of tier `index` shown (the player's new gun slot).
    void ShowPattern(int32_t index);
    /// Moves the grid row into its placement pose (true) or back to its running pose (false).
    void SetGridParent(bool open);

    int32_t unlockedGridCount() const { return unlockedGrid; }
    ShootController* shooter() const;
    PlayerSM* Player();

    void start() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void SwitchPattern(int32_t index);
    platform::Routine CaptureGridPosition();

    int32_t unlockedGrid = 0;
    platform::Vec3 initGridPos{0.0f};
    platform::Ref<PlayerSM> _player;
};

/// Placement-pose position of the grid row of the mold at `i` among `n` gun slots.
platform::Vec3 PlacementGridPosition(int i, int n);

/// On a child object of a mold: when it becomes enabled, adds its mold to the player's Molds.
class MoldControllerHelper : public platform::ComponentOf<MoldControllerHelper> {
public:
    platform::Ref<MoldController> parentMold;

    void onEnable() override;
    void visitFields(platform::FieldVisitor& v) override { v.field("parentMold", parentMold); }
};

}  // namespace Tarvok::Runner
