// Key presses as the system's code sees them: the classic virtual-key code,
// the typed character as a Windows-1252 byte, and the poll's answer for a
// queued key (what `KeyPressed` returns between the steps of a long
// computation).
#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

struct AcceleratorTable;

// Classic virtual-key codes the system compares with.
namespace vk {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;  // Alt
inline constexpr int kPause = 0x13;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;  // Page Up
inline constexpr int kNext = 0x22;   // Page Down
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kMultiply = 0x6A;
inline constexpr int kAdd = 0x6B;
inline constexpr int kSubtract = 0x6D;
inline constexpr int kDivide = 0x6F;
inline constexpr int kF1 = 0x70;  // F1..F24 follow in order
}  // namespace vk

// The poll's answer for an accelerator key.
inline constexpr int kPollStopKey = 'S';

struct KeyEvent {
  int qtKey = 0;  // a Qt::Key value
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int virtualKey = 0;  // classic code, 0 when the key has none
  int character = 0;   // the typed character as a Windows-1252 byte, 0 when none
};

// The classic virtual-key code of a Qt key (letters and digits keep their
// ASCII capitals), 0 for keys without one.
int VirtualKeyFromQt(int qtKey);

// A key event from Qt's (text through Windows-1252; Escape, Return,
// Backspace and Tab type their control character as the classic system does).
KeyEvent KeyEventFromQt(const QKeyEvent& event);

// A key built by hand (tests, scripted input): qtKey with modifiers, and the
// character `text` types (0 for none).
KeyEvent MakeKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int character = 0);

// The poll's answer for one queued key press: kPollStopKey when the
// accelerator table (may be null) binds the key, else the typed character
// with 'a'..'z' upper-cased, or the virtual-key code of a key that types
// nothing (unchanged, so F1..F11 never read as letters).
int KeyPollCode(const KeyEvent& key, const AcceleratorTable* accelerators);

}  // namespace platform
