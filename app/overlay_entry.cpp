#include "app/overlay_entry.h"

#include <cstdlib>

#include "app/keyboard.h"

namespace {

constexpr int kFirstNumpadDigit = 0x60;
constexpr int kDigits = 10;
// More than any second of the presentation needs.
constexpr size_t kLongestEntry = 10;

// The digit of a key of the main row or of the number pad; -1 for others.
int DigitOf(int virtualKey) {
  if (virtualKey >= '0' && virtualKey < '0' + kDigits) return virtualKey - '0';
  if (virtualKey >= kFirstNumpadDigit && virtualKey < kFirstNumpadDigit + kDigits) return virtualKey - kFirstNumpadDigit;
  return -1;
}

}  // namespace

bool SecondEntry::Key(int virtualKey) {
  const int digit = DigitOf(virtualKey);
  if (digit >= 0) {
    if (text.size() < kLongestEntry) text += static_cast<char>('0' + digit);
    return true;
  }
  if (text.empty()) return false;
  if (virtualKey == vk::OemPeriod || virtualKey == vk::Decimal) {
    if (text.find('.') == std::string::npos && text.size() < kLongestEntry) text += '.';
    return true;
  }
  if (virtualKey == vk::Back) {
    text.pop_back();
    return true;
  }
  return false;
}

std::optional<double> SecondEntry::Take() {
  if (text.empty()) return std::nullopt;
  const double second = std::strtod(text.c_str(), nullptr);
  text.clear();
  return second;
}
