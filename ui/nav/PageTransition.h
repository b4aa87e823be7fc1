#pragma once

namespace qb {

// How a page comes in and goes: the platform's animation, a swipe, none, or a fade of its own length.
struct PageTransition {
  enum class Kind { platform, swipe, none, fade };
  Kind kind = Kind::platform;
  int durationMs = 0;  // used by fade

  static PageTransition platform() { return {Kind::platform, 0}; }
  static PageTransition swipe() { return {Kind::swipe, 0}; }
  static PageTransition none() { return {Kind::none, 0}; }
  static PageTransition fade(int durationMs = 300) { return {Kind::fade, durationMs}; }
  bool operator==(const PageTransition&) const = default;
  // Forward and back durations of the animation; swipe is drawn as the platform kind here.
  int forwardMs() const;
  int backMs() const;
};

}  // namespace qb
