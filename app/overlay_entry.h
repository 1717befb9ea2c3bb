#pragma once
#include <optional>
#include <string>

// A timeline second typed on the overlay: digits, at most one decimal
// point, Backspace to take back a character.
class SecondEntry {
 public:
  // True when the key went to the entry: a digit, or once something is
  // typed the decimal point and Backspace. Other keys are left alone.
  bool Key(int virtualKey);
  // The second typed, the entry empty again; none when nothing is typed.
  std::optional<double> Take();
  const std::string& Text() const { return text; }

 private:
  std::string text;
};
