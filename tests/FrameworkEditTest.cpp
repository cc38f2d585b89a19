// Edits: how bytes become the text an edit shows and come back (one rule,
// StoredText), what the operator's keys, pastes, drops and input methods
// bring in, and undo and redo, masked edits included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "framework/core/MessageBox.h"
#include "framework/qt/Controls.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/StoredText.h"
#include "tests/FrameworkTestRes.h"
#include "tests/support/EditInput.h"

namespace {

using brix::test::Commit;
using brix::test::CtrlV;
using brix::test::DragSelection;
using brix::test::Drop;
using brix::test::MenuItem;
using brix::test::Place;
using brix::test::kEnd;
using brix::test::Redo;
using brix::test::TypeText;
using brix::test::Undo;
using brix::test::X11Key;
using fw::detail::StoredText;
using fw::detail::TextEncoding;

class FrameworkEdits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fwtest::EnsureApp(); }
};

QString Q(std::u16string_view s) { return QString::fromStdU16String(std::u16string(s)); }

// ---- the bytes-and-text rule ----

// Bytes in, an edit of the text they show, bytes out: the text keeps its
// encoding, letters nobody touched keep their bytes, and the bytes written
// always read back as the text that was shown.
TEST(StoredTextRule, AnEditedTextIsWrittenWholeInItsEncodingAndReadsBackAsShown) {
  using Edit = std::function<QString(QString)>;
  const auto append = [](std::u16string_view s) { return Edit([s](QString t) { return t + Q(s); }); };
  const auto wrap = [](std::u16string_view a, std::u16string_view b) {
    return Edit([a, b](QString t) { return Q(a) + t + Q(b); });
  };
  const auto drop = [](char16_t c) { return Edit([c](QString t) { return t.remove(QChar(c)); }); };
  struct Row {
    const char* what;
    std::string in;
    bool multiLine;
    std::u16string shown;
    TextEncoding encoding;
    Edit edit;
    std::string out;
  } rows[] = {
      {"Latin-1, edited at both ends", "Caf\xE9 M\xFCnchen", false, u"Café München", TextEncoding::kWindows1252,
       wrap(u"X", u"Y"), "XCaf\xE9 M\xFCnchenY"},
      {"a Latin-1 password", "p\xE4ss", false, u"päss", TextEncoding::kWindows1252, wrap(u"y", u"x"), "yp\xE4ssx"},
      {"0x80 to 0x9F, the open five as C1", "\x80\x81\x8D\x99\x9F", false, u"€\u0081\u008D™Ÿ",
       TextEncoding::kWindows1252, append(u"z"), "\x80\x81\x8D\x99\x9Fz"},
      {"a letter typed into Windows-1252", "\xE9t\xE9", false, u"été", TextEncoding::kWindows1252, append(u"€"),
       "\xE9t\xE9\x80"},
      {"valid and not, side by side: all Windows-1252", "\xC3\xA9\xE9", false, u"Ã©é", TextEncoding::kWindows1252,
       append(u"z"), "\xC3\xA9\xE9z"},
      {"what would read as UTF-8 goes UTF-8: 2 bytes", "\xC3x\xA9", false, u"Ãx©", TextEncoding::kWindows1252,
       drop(u'x'), "\xC3\x83\xC2\xA9"},
      {"3 bytes", "\xE2x\x82\xAC", false, u"âx‚¬", TextEncoding::kWindows1252, drop(u'x'),
       "\xC3\xA2\xE2\x80\x9A\xC2\xAC"},
      {"4 bytes", "\xF0x\x9F\x98\x80", false, u"ðxŸ˜€", TextEncoding::kWindows1252, drop(u'x'),
       "\xC3\xB0\xC5\xB8\xCB\x9C\xE2\x82\xAC"},
      {"UTF-8 stays UTF-8", "Caf\xC3\xA9", false, u"Café", TextEncoding::kUtf8, append(u"Ω"),
       "Caf\xC3\xA9\xCE\xA9"},
      {"ASCII is UTF-8", "abc", false, u"abc", TextEncoding::kUtf8, append(u"é"), "abc\xC3\xA9"},
      {"an empty text is UTF-8", "", false, u"", TextEncoding::kUtf8, append(u"😀"), "\xF0\x9F\x98\x80"},
      {"a CR-only text keeps CR", "one\rtwo", true, u"one\ntwo", TextEncoding::kUtf8, append(u"\nthree"),
       "one\rtwo\rthree"},
      {"breaks take the first one's form", "a\r\nb\rc\nd", true, u"a\nb\nc\nd", TextEncoding::kUtf8,
       append(u"!"), "a\r\nb\r\nc\r\nd!"},
      {"no break yet: LF", "a", true, u"a", TextEncoding::kUtf8, append(u"\nb"), "a\nb"},
      {"Latin-1 lines", "\xE9\r\n\xE8", true, u"é\nè", TextEncoding::kWindows1252, append(u"\n\xE0"),
       "\xE9\r\n\xE8\r\n\xE0"},
      {"a no-break space is kept", "a\xA0" "b\r\n", true, u"a\u00A0b\n", TextEncoding::kWindows1252,
       append(u"c"), "a\xA0" "b\r\nc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    StoredText t;
    const QString shown = t.Set(r.in, r.multiLine);
    EXPECT_EQ(shown, Q(r.shown));
    EXPECT_EQ(t.Encoding(), r.encoding);
    EXPECT_EQ(t.BytesOf(shown), r.in);  // untouched
    const QString edited = r.edit(shown);
    const std::string out = t.BytesOf(edited);
    EXPECT_EQ(out, r.out);
    StoredText back;
    EXPECT_EQ(back.Set(out, r.multiLine), edited);  // reads back as shown
  }
}

TEST(StoredTextRule, AWindows1252TextHoldsOnlyItsCodePage) {
  StoredText latin, utf8;
  latin.Set("\xE9", false);
  utf8.Set("\xC3\xA9", false);
  for (char32_t cp : {U'a', U'é', U'€', U'Ÿ', U'\u0081', U'\u009D'}) EXPECT_TRUE(latin.Holds(cp)) << int(cp);
  for (char32_t cp : {U'Ω', U'\u0301', U'😀', U'\u0080', U'\u0085'}) EXPECT_FALSE(latin.Holds(cp)) << int(cp);
  for (char32_t cp : {U'Ω', U'\u0301', U'😀', U'\u0085'}) EXPECT_TRUE(utf8.Holds(cp)) << int(cp);
  for (StoredText* t : {&latin, &utf8}) {
    EXPECT_FALSE(t->Holds(0));       // texts end at a NUL
    EXPECT_FALSE(t->Holds(0xD800));  // half a pair
  }
}

// ---- the edits of a dialog ----

// 1026 a one-line edit of at most 10 bytes, 1059 digits only, 1065
// multi-line and 1062 masked (neither takes a double quote); 1062 is
// filled by nobody.
class EditsDlg : public fw::Dialog {
 public:
  EditsDlg() : fw::Dialog(901) {}
  std::string m_strPath;
  int m_nCount = 5;
  std::string m_strMotd;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override {
    fw::DdxText(dx, 1026, m_strPath);
    fw::DdvMaxChars(dx, m_strPath, 10);
    fw::DdxText(dx, 1059, m_nCount);
    fw::DdxText(dx, 1065, m_strMotd);
  }
};

fw::Wnd Handle(QWidget* w) { return fw::Wnd(std::make_shared<fw::WidgetRef>(fw::WidgetRef{w})); }
void SetText(QWidget* w, const std::string& bytes) { Handle(w).SetWindowText(bytes); }
std::string Bytes(QWidget* w) { return Handle(w).GetWindowText(); }
void SetLimit(QWidget* w, int bytes) {
  fw::EditCtrl(std::make_shared<fw::WidgetRef>(fw::WidgetRef{w})).SetLimitText(bytes);
}

QString Shown(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  return qobject_cast<QPlainTextEdit*>(w)->document()->toRawText();
}

// The edit `id` of dlg's new window, limited to 10 bytes and holding text,
// the cursor at its end; nullptr when the window cannot be made.
QWidget* LimitedEdit(EditsDlg& dlg, int id, const std::string& text) {
  if (!dlg.Create()) return nullptr;
  dlg.Window()->show();
  QWidget* w = dlg.ControlWidget(id);
  SetLimit(w, 10);
  SetText(w, text);
  Place(w, kEnd);
  return w;
}


// A one-line edit never holds a line break, whichever way the text comes:
// of what arrives only the part before its first CR or LF goes in (the text
// after the insertion point stays), and text set whole keeps its first line.
TEST_F(FrameworkEdits, OneLineEditsKeepTheFirstLineOfWhatArrives) {
  enum How { kSet, kCtrlV, kDrop, kCommit };
  struct Row {
    const char* what;
    How how;
    int id;
    const char* before;  // the edit's text first
    int cursor;          // where the new text goes (-1: the whole text selected)
    std::string text;
    std::string after;
  } rows[] = {
      {"set, LF", kSet, 1026, "old", 0, "My Host\nquit", "My Host"},
      {"set, CR", kSet, 1026, "old", 0, "My Host\rquit", "My Host"},
      {"set, CR LF", kSet, 1026, "old", 0, "My Host\r\nquit", "My Host"},
      {"set, several", kSet, 1026, "old", 0, "a\n\nb\r\nc", "a"},
      {"set, break first", kSet, 1026, "old", 0, "\r\nquit", ""},
      {"set past the limit", kSet, 1026, "", 0, "longer than ten\nquit", "longer than ten"},
      {"paste at the end", kCtrlV, 1026, "ab", 2, "cd\r\nquit", "abcd"},
      {"paste in the middle", kCtrlV, 1026, "abXY", 2, "cd\nquit", "abcdXY"},
      {"paste over all", kCtrlV, 1026, "old", -1, "cd\rquit", "cd"},
      {"paste with a break first: refused", kCtrlV, 1026, "ab", 1, "\nquit", "ab"},
      {"paste within the limit", kCtrlV, 1026, "", 0, "abc\n0123456789", "abc"},
      {"drop", kDrop, 1026, "ab", 2, "cd\r\nquit\r\n", "abcd"},
      {"input method", kCommit, 1026, "ab", 2, "cd\nquit", "abcd"},
      {"paste into digits", kCtrlV, 1059, "", 0, "12\n34", "12"},
      {"a password dropped in", kDrop, 1062, "", 0, "secret\rquit", "secret"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fw::MessageRecorder boxes;
    EditsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    QWidget* w = dlg.ControlWidget(r.id);
    SetText(w, r.before);
    Place(w, r.cursor, r.cursor < 0);
    const QString q = QString::fromStdString(r.text);
    switch (r.how) {
      case kSet: SetText(w, r.text); break;
      case kCtrlV: CtrlV(w, q); break;
      case kDrop: Drop(w, q); break;
      case kCommit: Commit(w, q); break;
    }
    EXPECT_EQ(Bytes(w), r.after);
    if (r.id == 1026) {
      const bool fits = r.after.size() <= 10;
      EXPECT_EQ(dlg.UpdateData(true), fits);
      if (fits) EXPECT_EQ(dlg.m_strPath, r.after);
      else EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter no more than 10 characters."});
    }
    dlg.DestroyWindow();
  }
}

// A multi-line edit keeps the line breaks it is set with, CR LF, CR or LF,
// while nobody changes it; an edited text writes each break as the first
// one it was set with (LF when it had none), so the lines shown are the
// lines stored.
TEST_F(FrameworkEdits, MultiLineEditsKeepTheirLines) {
  struct Row {
    const char* what;
    std::string set;
    std::function<void(QWidget*)> edit;
    std::string after;
  } rows[] = {
      {"untouched", "one\r\ntwo\rthree\n\xA0" "four", [](QWidget*) {}, "one\r\ntwo\rthree\n\xA0" "four"},
      {"Shift+Enter and a letter, CR LF first", "one\r\ntwo\rthree",
       [](QWidget* w) {
         Place(w, -1);
         QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier);
         TypeText(w, QStringLiteral("x"));
       },
       "one\r\ntwo\r\nthree\r\nx"},
      {"a break typed beside a lone CR", "a\rb",
       [](QWidget* w) {
         Place(w, 1);
         QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier);
       },
       "a\r\rb"},
      {"pasted breaks of every kind, none before", "ab",
       [](QWidget* w) {
         Place(w, -1);
         CtrlV(w, QStringLiteral("1\r\n2\r3\n4"));
       },
       "ab1\n2\n3\n4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EditsDlg dlg;
    dlg.m_strMotd = r.set;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    QWidget* m = dlg.ControlWidget(1065);
    r.edit(m);
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strMotd, r.after);
    StoredText back;  // reads back as the edit shows it
    EXPECT_EQ(back.Set(r.after, true),
              Shown(m).replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n'));
    dlg.DestroyWindow();
  }
}

// Bytes set into an edit come back exactly while nobody touches them,
// one-line, multi-line and masked alike; a typed letter keeps the text in
// its encoding.
TEST_F(FrameworkEdits, EditsGiveBackTheBytesTheyWereSetWith) {
  struct Row {
    const char* what;
    std::string bytes;  // at most 10, the one-line edit's limit
    std::u16string shown;
    std::string typedZ;  // "z" typed at the end
  } rows[] = {
      {"Latin-1 letters", "Caf\xE9 \xFC\xDF", u"Café üß", "Caf\xE9 \xFC\xDFz"},
      {"0x80 to 0x9F", "\x80\x81\x8D\x99\x9F", u"€\u0081\u008D™Ÿ", "\x80\x81\x8D\x99\x9Fz"},
      {"a broken pair", "a\xC3(b", u"aÃ(b", "a\xC3(bz"},
      {"a cut sequence at the end", "x\xE2\x82", u"xâ‚", "x\xE2\x82z"},
      {"a lone continuation byte", "\xA9x\x80", u"©x€", "\xA9x\x80z"},
      {"an overlong form", "\xC0\xAF", u"À¯", "\xC0\xAFz"},
      {"an encoded surrogate", "\xED\xA0\x80", u"í\u00A0€", "\xED\xA0\x80z"},
      {"valid 2-, 3- and 4-byte UTF-8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"é€😀", ""},
      {"no-break spaces", "\xA0\xC2\xA0", u"\u00A0Â\u00A0", "\xA0\xC2\xA0z"},
      {"ten bytes of Latin-1", std::string(10, '\xE9'), std::u16string(10, u'é'), ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fw::MessageRecorder boxes;
    EditsDlg dlg;
    dlg.m_strPath = r.bytes;
    dlg.m_strMotd = r.bytes;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    QWidget* e = dlg.ControlWidget(1026);
    QWidget* m = dlg.ControlWidget(1065);
    QWidget* p = dlg.ControlWidget(1062);
    SetText(p, r.bytes);
    for (QWidget* w : {e, m, p}) EXPECT_EQ(Shown(w), Q(r.shown));
    EXPECT_EQ(Bytes(p), r.bytes);
    dlg.m_strPath = dlg.m_strMotd = "changed";
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strPath, r.bytes);
    EXPECT_EQ(dlg.m_strMotd, r.bytes);

    // A letter typed at the end of each.
    for (QWidget* w : {e, m, p}) {
      Place(w, -1);
      TypeText(w, QStringLiteral("z"));
    }
    ASSERT_TRUE(dlg.UpdateData(true));
    const std::string typed = r.typedZ.empty() ? r.bytes + "z" : r.typedZ;
    EXPECT_EQ(dlg.m_strMotd, typed);
    EXPECT_EQ(Bytes(p), typed);
    if (r.bytes.size() < 10) EXPECT_EQ(dlg.m_strPath, typed);
    else EXPECT_EQ(dlg.m_strPath, r.bytes);  // a full edit takes nothing more
    EXPECT_TRUE(boxes.Texts().empty());
    dlg.DestroyWindow();
  }
}

// What the operator brings in past a limit goes in as far as it fits,
// counted in the bytes of the text's encoding and cut between user-perceived
// characters; a character the text's encoding cannot hold is left out, and
// an entry of which nothing goes in changes nothing.
TEST_F(FrameworkEdits, EntriesTakeWhatFitsAndWhatTheTextCanHold) {
  enum How { kCtrlV, kType, kDrop, kEnds };  // kEnds: in[0] typed at the start, in[1] at the end
  struct Row {
    const char* what;
    How how;
    int id;
    std::string before;
    int cursor;  // -1: the whole text selected
    std::u16string in;
    std::string after;
  } rows[] = {
      {"ASCII into an empty edit", kCtrlV, 1026, "", 0, u"0123456789abc", "0123456789"},
      {"two-byte letters", kCtrlV, 1026, "abc", 3, u"éééééé", "abc\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"a four-byte character is not split", kCtrlV, 1026, "abcdefg", 7, u"😀x", "abcdefg"},
      {"a letter keeps its combining mark", kCtrlV, 1026, "", 0, u"e\u0301e\u0301e\u0301e\u0301e\u0301",
       "e\xCC\x81" "e\xCC\x81" "e\xCC\x81"},
      {"into the middle", kCtrlV, 1026, "abXY", 2, u"123456789", "ab123456XY"},
      {"over a selection", kCtrlV, 1026, "abcdefghij", -1, u"0123456789abc", "0123456789"},
      {"Latin-1 counts one byte a letter", kCtrlV, 1026, "\xE9\xE9\xE9", 3, u"ààààààààà", "\xE9\xE9\xE9\xE0\xE0\xE0\xE0\xE0\xE0\xE0"},
      {"an 8-byte Latin-1 text takes X and Y", kEnds, 1026, "\xE9\xE9\xE9\xE9" "aaaa", 0, u"XY",
       "X\xE9\xE9\xE9\xE9" "aaaaY"},
      {"Latin-1 leaves out what it cannot hold", kCtrlV, 1026, "\xE9", 1, u"aΩb", "\xE9" "ab"},
      {"Latin-1 refuses a typed Ω", kType, 1026, "\xE9", 1, u"Ω", "\xE9"},
      {"a typed quote is refused", kType, 1062, "pw", 2, u"\"", "pw"},
      {"pasted quotes are left out", kCtrlV, 1062, "pw", 2, u"a\"b\"", "pwab"},
      {"dropped quotes are left out", kDrop, 1065, "", 0, u"\"q\"", "q"},
      {"digits only refuses the whole paste", kCtrlV, 1059, "1", 1, u"2x", "1"},
      {"multi-line, ASCII", kCtrlV, 1065, "", 0, u"0123456789abc", "0123456789"},
      {"multi-line, three-byte characters", kCtrlV, 1065, "ab", 2, u"€€€€", "ab\xE2\x82\xAC\xE2\x82\xAC"},
      {"multi-line, nothing fits", kCtrlV, 1065, "abcdefghi", 9, u"😀", "abcdefghi"},
      {"multi-line, a break counts its bytes", kCtrlV, 1065, "abcde\r\nh", kEnd, u"\nxy", "abcde\r\nh\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EditsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    QWidget* w = dlg.ControlWidget(r.id);
    SetLimit(w, 10);
    SetText(w, r.before);
    Place(w, r.cursor, r.cursor < 0);
    const QString in = Q(r.in);
    switch (r.how) {
      case kCtrlV: CtrlV(w, in); break;
      case kType: TypeText(w, in); break;
      case kDrop: Drop(w, in); break;
      case kEnds:
        TypeText(w, in.left(1));
        Place(w, kEnd);
        TypeText(w, in.mid(1));
        break;
    }
    EXPECT_EQ(Bytes(w), r.after);
    dlg.DestroyWindow();
  }
}

// Every key whose text the edit would type goes through its rules, with
// whatever modifiers X11 delivers it: Qt types the text of Ctrl with
// Keypad, Meta or Alt held as well, and a format character even with Ctrl
// alone. Keys that type nothing do what they do, even where the rules
// refuse the text they bring (Ctrl+A selects all: what is typed next
// replaces the whole text).
TEST_F(FrameworkEdits, KeysTypeThroughTheRulesWhateverModifiersAreHeld) {
  constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
  constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
  constexpr Qt::KeyboardModifiers kCtrlMeta = Qt::ControlModifier | Qt::MetaModifier;
  constexpr Qt::KeyboardModifiers kCtrlMetaShift = kCtrlMeta | Qt::ShiftModifier;
  constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
  struct Row {
    const char* what;
    int id;
    std::string before;  // the cursor at its end
    int key;
    Qt::KeyboardModifiers mods;
    std::u16string text;
    std::u16string then;  // typed next
    std::string after;
  } rows[] = {
      {"Ctrl+KP_1 past the limit", 1026, "0123456789", Qt::Key_1, kCtrlKeypad, u"1", u"", "0123456789"},
      {"Ctrl+KP_1 within it", 1026, "012345678", Qt::Key_1, kCtrlKeypad, u"1", u"", "0123456781"},
      {"Ctrl+KP_1 into a full multi-line edit", 1065, "0123456789", Qt::Key_1, kCtrlKeypad, u"1", u"", "0123456789"},
      {"two characters, room for one", 1026, "012345678", Qt::Key_unknown, kCtrlMeta, u"ab", u"", "012345678a"},
      {"Ctrl+Meta+Shift+' into a password", 1062, "pw", Qt::Key_QuoteDbl, kCtrlMetaShift, u"\"", u"", "pw"},
      {"Ctrl+Meta+Shift+' into the multi-line edit", 1065, "ab", Qt::Key_QuoteDbl, kCtrlMetaShift, u"\"", u"",
       "ab"},
      {"Ctrl+Alt+x into digits only", 1059, "12", Qt::Key_X, kCtrlAlt, u"x", u"", "12"},
      {"Ctrl+Meta+Ω into a Latin-1 text", 1026, "Caf\xE9", Qt::Key_unknown, kCtrlMeta, u"Ω", u"",
       "Caf\xE9"},
      {"Ctrl+Meta+é into a Latin-1 text", 1026, "Caf\xE9", Qt::Key_Eacute, kCtrlMeta, u"é", u"",
       "Caf\xE9\xE9"},
      {"Ctrl with a joiner into a Latin-1 text", 1026, "Caf\xE9", Qt::Key_unknown, kCtrl, u"\u200D", u"",
       "Caf\xE9"},
      {"Ctrl+Meta+Tab into a full multi-line edit", 1065, "0123456789", Qt::Key_Tab, kCtrlMeta, u"\t", u"",
       "0123456789"},
      {"Ctrl+Meta+Tab into the multi-line edit", 1065, "ab", Qt::Key_Tab, kCtrlMeta, u"\t", u"", "ab\t"},
      {"Ctrl+A in digits only, its letter refused", 1059, "12", Qt::Key_A, kCtrl, u"a", u"7", "7"},
      {"Ctrl+A as X11 brings it", 1059, "12", Qt::Key_A, kCtrl, u"\x01", u"7", "7"},
      {"Ctrl+A in a full multi-line edit", 1065, "0123456789", Qt::Key_A, kCtrl, u"a", u"7", "7"},
      {"Ctrl+A in a full one-line edit", 1026, "0123456789", Qt::Key_A, kCtrl, u"a", u"7", "7"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EditsDlg dlg;
    QWidget* w = LimitedEdit(dlg, r.id, r.before);
    ASSERT_NE(w, nullptr);
    X11Key(w, r.key, r.mods, Q(r.text));
    TypeText(w, Q(r.then));
    EXPECT_EQ(Bytes(w), r.after);
    dlg.DestroyWindow();
  }
}

// A drop that the edit cannot take whole, cut to fit or with a character
// left out, is a copy: the text dragged stays in its source. A drop taken
// whole may move it, and one refused whole is not taken at all, nor one
// that would be cut where the drag allows no copy.
TEST_F(FrameworkEdits, ADropTakenInPartIsACopy) {
  struct Row {
    const char* what;
    int id;
    std::string before;  // the cursor at its end
    std::u16string dragged;
    std::string after;
    Qt::DropAction answer;
  } rows[] = {
      {"quotes left out", 1062, "pw", u"say \"hi\"", "pwsay hi", Qt::CopyAction},
      {"cut to fit", 1026, "abcdefgh", u"0123", "abcdefgh01", Qt::CopyAction},
      {"the first of two lines", 1026, "", u"one\ntwo", "one", Qt::CopyAction},
      {"an Ω that Latin-1 cannot hold", 1026, "\xE9", u"aΩ", "\xE9" "a", Qt::CopyAction},
      {"multi-line, quotes left out", 1065, "m", u"a\"b", "mab", Qt::CopyAction},
      {"taken whole", 1026, "ab", u"cd", "abcd", Qt::MoveAction},
      {"multi-line, taken whole", 1065, "m", u"a\nb", "ma\nb", Qt::MoveAction},
      {"refused whole", 1062, "pw", u"\"\"", "pw", Qt::IgnoreAction},
      {"digits only refuses", 1059, "1", u"2x", "1", Qt::IgnoreAction},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EditsDlg dlg;
    QWidget* w = LimitedEdit(dlg, r.id, r.before);
    ASSERT_NE(w, nullptr);
    // Another window's text, the part between the brackets selected.
    QPlainTextEdit source;
    source.setPlainText(u'<' + Q(r.dragged) + u'>');
    QTextCursor c = source.textCursor();
    c.setPosition(1);
    c.setPosition(1 + Q(r.dragged).size(), QTextCursor::KeepAnchor);
    source.setTextCursor(c);
    EXPECT_EQ(DragSelection(&source, w), r.answer);
    EXPECT_EQ(Bytes(w), r.after);
    EXPECT_EQ(source.toPlainText().toStdString(),
              (r.answer == Qt::MoveAction ? QStringLiteral("<>") : u'<' + Q(r.dragged) + u'>').toStdString());
    dlg.DestroyWindow();
  }

  // A drag that offers only a move: what would be cut is not taken.
  EditsDlg dlg;
  ASSERT_TRUE(dlg.Create());
  dlg.Window()->show();
  QWidget* w = dlg.ControlWidget(1062);
  Place(w, kEnd);
  using brix::test::detail::DropAt;
  EXPECT_EQ(DropAt(w, QStringLiteral("a\"b"), Qt::MoveAction, Qt::NoModifier), Qt::IgnoreAction);
  EXPECT_EQ(DropAt(w, QStringLiteral("ab"), Qt::MoveAction, Qt::NoModifier), Qt::MoveAction);
  EXPECT_EQ(Bytes(w), "ab");
  dlg.DestroyWindow();
}

// An input method's commit replaces the units it names about the cursor
// with what the rules take of it, counted against the limit as a
// replacement; a refused commit changes nothing, not even what it was to
// replace.
TEST_F(FrameworkEdits, ARefusedCommitChangesNothing) {
  struct Row {
    const char* what;
    int id;
    std::string before;  // the cursor at its end
    std::u16string commit;
    int start, length;  // what it replaces, about the cursor
    std::string after;
  } rows[] = {
      {"a quote in place of two letters", 1062, "abcd", u"\"", -2, 2, "abcd"},
      {"multi-line, a quote in place of two letters", 1065, "abcd", u"\"", -2, 2, "abcd"},
      {"an Ω in place of a Latin-1 letter", 1026, "ab\xE9", u"Ω", -1, 1, "ab\xE9"},
      {"a letter in place of a digit", 1059, "12", u"x", -1, 1, "12"},
      {"an accented letter in place of its letter", 1026, "cafe", u"é", -1, 1, "caf\xC3\xA9"},
      {"as long as what it replaces, at the limit", 1026, "abcdefghij", u"XY", -2, 2, "abcdefghXY"},
      {"longer, cut to fit", 1026, "abcdefghij", u"XYZ", -2, 2, "abcdefghXY"},
      {"multi-line, cut to fit", 1065, "abcdefghij", u"XYZ", -1, 1, "abcdefghiX"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EditsDlg dlg;
    QWidget* w = LimitedEdit(dlg, r.id, r.before);
    ASSERT_NE(w, nullptr);
    Commit(w, Q(r.commit), r.start, r.length);
    EXPECT_EQ(Bytes(w), r.after);
    dlg.DestroyWindow();
  }
}

// Undo and redo step through the operator's own changes since the text
// was set, in every edit, masked ones too; they bring back exactly what was
// there, double quotes and bytes included, and a refused or cut entry costs
// none of the history.
TEST_F(FrameworkEdits, UndoBringsBackWhatWasThere) {
  struct Row {
    const char* what;
    int id;
    std::string set;
    std::function<void(QWidget*)> steps;
    std::string after;  // the bytes after the steps
  } rows[] = {
      {"untouched masked edit", 1062, "zubkowet", [](QWidget* w) { Undo(w); }, "zubkowet"},
      {"masked, after typing", 1062, "p\xE4ss",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("xy"));
         Undo(w);
       },
       "p\xE4ss"},
      {"masked, undone and redone", 1062, "p\xE4ss",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("x"));
         Undo(w);
         Redo(w);
       },
       "p\xE4ssx"},
      {"masked, undo and paste from the context menu", 1062, "p\xE4ss",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("x"));
         MenuItem(w, QStringLiteral("&Undo"));
         QApplication::clipboard()->setText(QStringLiteral("\"q\""));
         MenuItem(w, QStringLiteral("&Paste"));
       },
       "p\xE4ssq"},
      {"masked, nothing past the set", 1062, "old",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("x"));
         SetText(w, "new");
         Undo(w);
       },
       "new"},
      {"Ctrl+A, Delete, undo over stored quotes", 1062, "a \"b\" c",
       [](QWidget* w) {
         Place(w, 0, true);
         QTest::keyClick(w, Qt::Key_Delete);
         Undo(w);
       },
       "a \"b\" c"},
      {"Backspace over i\" and undo", 1062, "hi\"",
       [](QWidget* w) {
         Place(w, -1);
         QTest::keyClick(w, Qt::Key_Backspace);
         QTest::keyClick(w, Qt::Key_Backspace);
         Undo(w);
         Undo(w);
       },
       "hi\""},
      {"a refused quote keeps the history", 1062, "ab",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("c\""));
         Undo(w);
       },
       "ab"},
      {"a paste cut to fit keeps the history", 1026, "abcdefg",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("h"));
         CtrlV(w, QStringLiteral("12345"));  // "12" is what fits
         EXPECT_EQ(Bytes(w), "abcdefgh12");
         Undo(w);
       },
       "abcdefgh"},
      {"multi-line: a refused quote keeps the history", 1065, "abc",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("xy\""));
         Undo(w);
       },
       "abc"},
      {"multi-line: a paste cut to fit keeps the history", 1065, "a\"b",
       [](QWidget* w) {
         Place(w, -1);
         CtrlV(w, QStringLiteral("0123456789"));
         Undo(w);
       },
       "a\"b"},
      {"multi-line: nothing before the set", 1065, "a\rb", [](QWidget* w) { Undo(w); }, "a\rb"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EditsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Window()->show();
    QWidget* w = dlg.ControlWidget(r.id);
    SetLimit(w, 10);
    SetText(w, r.set);
    r.steps(w);
    EXPECT_EQ(Bytes(w), r.after);
    dlg.DestroyWindow();
  }
}

// An edit that no exchange has filled takes typing, and gives it back.
TEST_F(FrameworkEdits, AnEditNobodyFilledTakesTyping) {
  EditsDlg dlg;
  ASSERT_TRUE(dlg.Create());
  dlg.Window()->show();
  QWidget* p = dlg.ControlWidget(1062);  // not in the exchange
  Place(p, -1);
  TypeText(p, QStringLiteral("s3cr\u00E9t"));
  EXPECT_EQ(Bytes(p), "s3cr\xC3\xA9t");
  Undo(p);
  EXPECT_EQ(Bytes(p), "");
  dlg.DestroyWindow();
}

}  // namespace
