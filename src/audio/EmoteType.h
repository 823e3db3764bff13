#pragma once
// The kinds of line a card can say.
namespace pellix {

enum class EmoteType { GREETINGS = 0, IDLE = 1, INTEREST = 2, NOPE = 3 };

}  // namespace pellix
