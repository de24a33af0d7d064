#pragma once
// The card's five states. Each keeps its card; OnStop does nothing in any of them.
//   OnBall   inside a cracked ball: labels, stars and sprites are set up
//   OnGate   on a card gate: the same, without a separate sprite step
//   OnGroud  loose on the track and on its way along the product line: shots light its
//            stars; the player coming within 2 units ahead sends it to the product line
//   OnSlot   in a slot of the placement stop
//   OnGrid   on a grid cell: every bullet that lands on the cell takes the card's effect
#include <memory>

#include "core/states/state.hpp"
#include "platform/scene/ref.hpp"

namespace platform {
class Object;
}

namespace Tarvok::Runner {

class CardSM;

class CardState : public Tools::States::State {
public:
    explicit CardState(CardSM& card) : card(&card) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}

protected:
    platform::Ref<CardSM> card;
};

class OnBall : public CardState {
public:
    using CardState::CardState;
    void OnStart() override;
};

class OnGate : public CardState {
public:
    using CardState::CardState;
    void OnStart() override;
};

class OnGroud : public CardState {
public:
    using CardState::CardState;
    void OnStart() override;
    void OnUpdate() override;
    void OnOverlapBegin(platform::Collider& other) override;
    /// The hit wobble; at most one runs at a time.
    void Feedback();

    bool moving() const { return isMoving; }
    int32_t wobbles() const { return punchDirCounter; }
    bool wobbling() const { return !*feedbackFinished; }

private:
    platform::Ref<platform::Object> player;
    bool isMoving = false;
    int32_t punchDirCounter = 0;
    /// Shared with the wobble's completions, which may outlive the state.
    std::shared_ptr<bool> feedbackFinished = std::make_shared<bool>(true);
};

class OnSlot : public CardState {
public:
    using CardState::CardState;
    /// Off the weapon, the card shows its full labels again.
    void OnStart() override;
};

class OnGrid : public CardState {
public:
    using CardState::CardState;
    void OnStart() override;
    void OnOverlapBegin(platform::Collider& other) override;
};

}  // namespace Tarvok::Runner
