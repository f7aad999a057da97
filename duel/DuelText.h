#pragma once
#include <string>

namespace keepfall::duel {

// How the duel writes its figures: up to 7 significant digits, no trailing
// zeros, no decimal point for whole values (25, 12.5).
std::string generalNumber(float value);
// A castle strength: truncated toward zero, in decimal.
std::string wholeNumber(float value);
// The battle's length as minutes and seconds, two digits each at least: 75.5 s reads 01:15.
std::string battleDurationText(float seconds);
// The notice for an enemy unit of that type killed: "ENEMY TANK KILLED".
std::string killNoticeText(const std::string& unitType);
// While the opponent's seat is kept: "Opponent reconnecting… 12 s", the seconds rounded up.
std::string opponentReconnectingText(double secondsLeft);

}  // namespace keepfall::duel
