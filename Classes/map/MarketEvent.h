// Codes the coin shops report to the application.
#pragma once

namespace MarketEvent {

inline constexpr int CLOSE = 1;
/// No overlay is open (the banner stays hidden).
inline constexpr int NO_OVERLAY = 2;
/// The bag or the help opened over the shop.
inline constexpr int OVERLAY = 3;

}  // namespace MarketEvent
