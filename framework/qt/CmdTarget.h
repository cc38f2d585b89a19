// Command routing: how a control's notification or a menu command reaches
// the member function that handles it.
//
// Every dialog, page and the application object is a CmdTarget. A class
// lists its handlers in a static table of {notification, id, member} and
// answers OnCmdMsg by looking the pair up there, then in its base:
//
//   class CMyDlg : public fw::Dialog {
//     bool OnCmdMsg(fw::Notify code, int id) override {
//       return fw::RouteMessage(*this, kMessageMap, code, id) ||
//              fw::Dialog::OnCmdMsg(code, id);
//     }
//     void OnGo();
//     static const fw::MessageEntry<CMyDlg> kMessageMap[];
//   };
//   const fw::MessageEntry<CMyDlg> CMyDlg::kMessageMap[] = {
//       {fw::kClicked, 1000, &CMyDlg::OnGo},   // button 1000 clicked
//       {fw::kCommand, 32773, &CMyDlg::OnGo},  // menu command 32773
//   };
//
// A button click and a menu command are the same notification (kCommand,
// spelt kClicked where a button is meant). The first matching entry wins.
// Commands with ids from kFirstAppCommand to kLastAppCommand that a dialog
// does not handle go on to the application object (fw::App).
#pragma once

#include <cstddef>

namespace fw {

enum class Notify {
  Command,  // button clicked, or menu command chosen
  HScroll,  // a slider moved (id = the slider's control id)
};
inline constexpr Notify kCommand = Notify::Command;
inline constexpr Notify kClicked = Notify::Command;
inline constexpr Notify kHScroll = Notify::HScroll;

inline constexpr int kFirstAppCommand = 32768;
inline constexpr int kLastAppCommand = 61439;

class CmdTarget {
 public:
  CmdTarget() = default;
  CmdTarget(const CmdTarget&) = delete;
  CmdTarget& operator=(const CmdTarget&) = delete;
  virtual ~CmdTarget() = default;

  // Handles the notification; true when some handler took it.
  virtual bool OnCmdMsg(Notify code, int id) {
    (void)code;
    (void)id;
    return false;
  }
};

template <class T>
struct MessageEntry {
  Notify code;
  int id;
  void (T::*handler)();
};

// Calls the first entry of map that matches; true when one did.
template <class T, std::size_t N>
bool RouteMessage(T& target, const MessageEntry<T> (&map)[N], Notify code, int id) {
  for (const MessageEntry<T>& e : map) {
    if (e.code == code && e.id == id) {
      (target.*e.handler)();
      return true;
    }
  }
  return false;
}

}  // namespace fw
