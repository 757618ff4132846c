/*
 * Turns a Qt key press into a classic virtual-key code and a Windows-1252 byte, then reduces both
 * to the one number a poll answers with. KeyEventFromQt takes the byte from the event's text and
 * passes it to MakeKeyEvent, which adds the virtual key and, for keys without text, a control
 * character. KeyPollCode reads the finished KeyEvent. No state is kept between calls.
 */
#include "platform/KeyPoll.h"

#include <QKeyEvent>

#include "platform/Codepage.h"
#include "platform/Resources.h"

namespace platform {

namespace {

constexpr int kAsciiLowerA = 'a';
constexpr int kAsciiLowerZ = 'z';
constexpr int kUpperCaseOffset = 'a' - 'A';
constexpr int kFunctionKeyCount = 24;

struct KeyPair {
  int qt;
  int vk;
};

// Several Qt keys share one code (Return and Enter, Tab and Backtab), so the table cannot be read
// backwards.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, vk::kBack},  {Qt::Key_Tab, vk::kTab},       {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Return, vk::kReturn},   {Qt::Key_Enter, vk::kReturn},  {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl}, {Qt::Key_Alt, vk::kMenu},      {Qt::Key_Pause, vk::kPause},
    {Qt::Key_Escape, vk::kEscape},   {Qt::Key_Space, vk::kSpace},   {Qt::Key_PageUp, vk::kPrior},
    {Qt::Key_PageDown, vk::kNext},   {Qt::Key_End, vk::kEnd},       {Qt::Key_Home, vk::kHome},
    {Qt::Key_Left, vk::kLeft},       {Qt::Key_Up, vk::kUp},         {Qt::Key_Right, vk::kRight},
    {Qt::Key_Down, vk::kDown},       {Qt::Key_Insert, vk::kInsert}, {Qt::Key_Delete, vk::kDelete},
};

// Keys whose press types a control character on the classic system.
int ControlCharacterOf(int virtualKey) {
  switch (virtualKey) {
    case vk::kBack:
    case vk::kTab:
    case vk::kReturn:
    case vk::kEscape: return virtualKey;
    default: return 0;
  }
}

int KeypadVirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Asterisk: return vk::kMultiply;
    case Qt::Key_Plus: return vk::kAdd;
    case Qt::Key_Minus: return vk::kSubtract;
    case Qt::Key_Slash: return vk::kDivide;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyFromQt(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return qtKey;  // the same codes as ASCII capitals and digits
  }
  // Relies on both numberings being consecutive: F5 gives 0x70 + 4 = 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeyCount) return vk::kF1 + (qtKey - Qt::Key_F1);
  for (const KeyPair& k : kNamedKeys) {
    if (k.qt == qtKey) return k.vk;
  }
  return 0;
}

KeyEvent MakeKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, int character) {
  KeyEvent key;
  key.qtKey = qtKey;
  key.modifiers = modifiers;
  key.virtualKey = VirtualKeyFromQt(qtKey);
  // Keypad '+' has no code in VirtualKeyFromQt and gets 0x6B here; keypad digits and Enter give 0
  // and keep their ordinary code.
  if ((modifiers & Qt::KeypadModifier) && KeypadVirtualKey(qtKey) != 0) key.virtualKey = KeypadVirtualKey(qtKey);
  // The mask keeps the byte in 0..255 even when a caller passes a negative char: -23 becomes 233.
  key.character = character != 0 ? (character & 0xFF) : ControlCharacterOf(key.virtualKey);
  return key;
}

KeyEvent KeyEventFromQt(const QKeyEvent& event) {
  int character = 0;
  const QString text = event.text();
  if (!text.isEmpty()) {
    const char32_t ch = text.at(0).unicode();
    const char byte = UnicodeToCp1252(ch);
    // The second test keeps a typed question mark even if its byte equals kUnmappableByte. The
    // cast keeps bytes from 0x80 up positive.
    if (byte != kUnmappableByte || ch == U'?') character = static_cast<unsigned char>(byte);
  }
  return MakeKeyEvent(event.key(), event.modifiers(), character);
}

int KeyPollCode(const KeyEvent& key, const AcceleratorTable* accelerators) {
  if (accelerators && accelerators->CommandFor(key.qtKey, key.modifiers)) return kPollStopKey;
  // Only typed letters are upper-cased: the codes of keys that type nothing
  // (F1 is 0x70, 'p') must not read as letters such as 'P' or 'S'.
  if (key.character == 0) return key.virtualKey;
  int k = key.character;
  if (k >= kAsciiLowerA && k <= kAsciiLowerZ) k -= kUpperCaseOffset;
  return k;
}

}  // namespace platform
