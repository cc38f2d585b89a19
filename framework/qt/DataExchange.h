// Data exchange between a dialog's controls and its members, with
// validation and the standard prompts.
//
// A dialog's DoDataExchange lists its bindings once; the same code fills the
// controls (dx.Saving() false) and reads them back (true):
//
//   void DoDataExchange(fw::DataExchange& dx) override {
//     fw::DdxText(dx, 1064, m_strHostName);
//     fw::DdvMaxChars(dx, m_strHostName, 31);
//     fw::DdxText(dx, 1059, m_nMaxClients);
//     fw::DdvMinMaxInt(dx, m_nMaxClients, 0, 999);
//     fw::DdxCheck(dx, 1095, m_bForceRespawn);
//     fw::DdxRadio(dx, 1005, m_nGrapple);
//     fw::DdxControl(dx, 1084, m_slider);
//   }
//
// Reading back stops at the first failure: the prompt is shown (string 61712,
// 61714 or 61716 with %1 %2 replaced; caption the application name), the
// failing control gets the focus with its text selected, UpdateData returns
// false and the dialog or page stays. Once an exchange has failed, every
// further Ddx/Ddv call of that exchange does nothing (code of one's own in
// DoDataExchange may test dx.Failed()).
//
// Numbers are read by ReadInteger: at most the first 31 bytes; blanks and
// tabs around; an optional sign and decimal digits; nothing else; 0 only when
// the first character after the blanks is '0' (so "" fails); values beyond
// the 32-bit range become the nearest bound. Filling shows "%d".
// Text lengths count the bytes the text will have (Controls.h): a stored
// value that fits is never refused. DdvMaxChars also limits the edit while
// filling, so longer text cannot be typed, and of pasted text only what fits
// goes in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace fw {

class Dialog;
class Wnd;
class ListBox;
struct WidgetRef;

inline constexpr int kIdpParseInt = 61712;       // "Please enter an integer."
inline constexpr int kIdpParseIntRange = 61714;  // "... between %1 and %2."
inline constexpr int kIdpParseStringSize = 61716;  // "... no more than %1 characters."

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}
  DataExchange(const DataExchange&) = delete;
  DataExchange& operator=(const DataExchange&) = delete;

  bool Saving() const { return save_; }
  bool Failed() const { return failed_; }
  Dialog& GetDialog() const { return dialog_; }

  // For the exchange functions: the control about to be exchanged (remembered
  // for a later validation), or nullptr when the dialog has no such control.
  std::shared_ptr<WidgetRef> PrepareCtrl(int id);
  int LastControlId() const { return lastId_; }
  // Shows prompt, focuses the last control (text selected), marks failure.
  void Fail(const std::string& prompt);

 private:
  Dialog& dialog_;
  bool save_;
  bool failed_ = false;
  int lastId_ = -1;
};

// The number rule above. False when the text does not read as an integer.
bool ReadInteger(std::string_view text, int& value);
// A prompt from the string table with %1 and %2 replaced.
std::string FormatPrompt(int stringId, std::string_view arg1 = {}, std::string_view arg2 = {});

void DdxText(DataExchange& dx, int id, std::string& value);
void DdxText(DataExchange& dx, int id, int& value);
void DdxText(DataExchange& dx, int id, long& value);  // kept within 32 bits
// Check box: 0 clear, 1 (or 2) ticked; a value outside 0..2 shows clear and
// becomes 0. Reads back 0 or 1.
void DdxCheck(DataExchange& dx, int id, int& value);
// Radio group starting at id: the index of the selected button among the
// group's radio buttons, -1 when none is selected (or to select none).
void DdxRadio(DataExchange& dx, int id, int& value);
// Binds a control object (EditCtrl, SliderCtrl, AnimateCtrl...)
// or a list-box model to the control, when filling.
void DdxControl(DataExchange& dx, int id, Wnd& control);
void DdxControl(DataExchange& dx, int id, ListBox& list);

void DdvMaxChars(DataExchange& dx, const std::string& value, int maxChars);
void DdvMinMaxInt(DataExchange& dx, int value, int min, int max);
void DdvMinMaxLong(DataExchange& dx, long value, long min, long max);

}  // namespace fw
