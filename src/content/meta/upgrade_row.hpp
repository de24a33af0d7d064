#pragma once
// The start screen's row of upgrade cards. It takes the taps that land between its cards, so
// that a tap meant for an upgrade never starts the level; on a profile that has not played a
// level yet, when the cards are hidden, it lets the taps through to the start control.
#include "platform/scene/component.hpp"

namespace Tarvok::Content {

class UpgradeRow : public platform::ComponentOf<UpgradeRow> {
public:
    void start() override;
};

}  // namespace Tarvok::Content
