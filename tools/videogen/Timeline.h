#pragma once
// The one timeline both the picture and the fanfare follow, so that a gem
// lands on its chime and the title pops on the first brass note.
namespace videogen {

inline constexpr int kWidth = 300;
inline constexpr int kHeight = 224;
inline constexpr int kFps = 15;
inline constexpr int kFrames = 172;
inline constexpr int kSampleRate = 22050;
inline constexpr int kSamplesPerFrame = kSampleRate / kFps; // 1470
inline constexpr int kGems = 9;

// Seconds at which gem k lands on the board.
inline double GemLanding(int k) { return 0.30 + 0.18 * k; }

inline constexpr double kTitlePop = 2.0;  // first brass note
inline constexpr double kRainStart = 3.6; // gold coins begin to fall
inline constexpr double kRainEnd = 8.8;   // last coin leaves the top
inline constexpr double kFinale = 9.2;    // final chord

} // namespace videogen
