// What the General page's edits take and give back: their limits, line
// breaks, double quotes, stored bytes of any kind (through the Game Path and
// log-directory dialogs as well), pastes past a limit, edits of stored
// texts in their own encoding, and undo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/MessageBox.h"
#include "framework/core/Text.h"
#include "framework/qt/ModalScript.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "tests/support/EditInput.h"
#include "tests/support/ScriptText.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TempDir.h"

namespace {

using brix::test::CtrlV;
using brix::test::DragSelection;
using brix::test::Drop;
using brix::test::MainDlg;
using brix::test::Place;
using brix::test::ReadFile;
using brix::test::ScriptLines;
using brix::test::Text;
using brix::test::TypeText;
using brix::test::Undo;
using brix::test::X11Key;
using brix::test::kModScriptLines;
using Sheet = brix::test::SheetFixture;

TEST_F(Sheet, TextEditsTakeNoMoreThanTheirFields) {
  Store();
  fw::ModalScript script;
  script.Type(IDC_HOSTNAME, std::string(40, 'h'))
      .Type(IDC_LOG_NAME, std::string(40, 'l'))
      .Type(IDC_RCON_PASSWORD, std::string(40, 'r'))
      .Type(IDC_PRIVATE_PASSWORD, std::string(40, 'p'))
      .Type(IDC_MOTD, std::string(200, 'm'))
      .Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(std::string(g_settings.szHostName), std::string(31, 'h'));
  EXPECT_EQ(std::string(g_settings.szLogName), std::string(24, 'l'));
  EXPECT_EQ(std::string(g_settings.szRconPassword), std::string(15, 'r'));
  EXPECT_EQ(std::string(g_settings.szPrivatePassword), std::string(15, 'p'));
  EXPECT_EQ(std::string(g_settings.szMotd), std::string(127, 'm'));
}

// Text with a line break on the General page, as an operator brings it: a
// host name pasted from a web page, a password dropped in, a log name stored
// with a break in config.dmc, and Shift+Enter in the Message of the Day. The
// one-line edits keep the first line; the multi-line edit keeps its break,
// which config.dmc stores as typed and the script writes as a blank, so the
// script keeps its designed lines.
TEST_F(Sheet, LineBreaksNeverReachAScriptLine) {
  fw::CopyText(g_settings.szLogName, "games.log\r\nquit");
  Store();
  fw::MessageRecorder boxes;
  fw::ModalScript script;
  std::string host, log, rcon, motd;
  script.Run([&](fw::ModalHost& h) {
    auto* hostEdit = qobject_cast<QLineEdit*>(h.Control(IDC_HOSTNAME));
    auto* rconEdit = qobject_cast<QLineEdit*>(h.Control(IDC_RCON_PASSWORD));
    auto* motdEdit = qobject_cast<QPlainTextEdit*>(h.Control(IDC_MOTD));
    ASSERT_TRUE(hostEdit && rconEdit && motdEdit);
    hostEdit->setFocus();
    hostEdit->selectAll();
    CtrlV(hostEdit, QStringLiteral("My Host\nquit"));
    rconEdit->setFocus();
    rconEdit->selectAll();
    brix::test::PressKey(rconEdit, Qt::Key_Delete);
    Drop(rconEdit, QStringLiteral("secret\rquit"));
    motdEdit->setFocus();
    motdEdit->selectAll();
    TypeText(motdEdit, QStringLiteral("Line one"));
    brix::test::PressKey(motdEdit, Qt::Key_Return, Qt::ShiftModifier);
    TypeText(motdEdit, QStringLiteral("Line two"));
    host = hostEdit->text().toStdString();
    rcon = rconEdit->text().toStdString();
    log = Text(h, IDC_LOG_NAME).toStdString();
    motd = motdEdit->toPlainText().toStdString();
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(host, "My Host");
  EXPECT_EQ(rcon, "secret");
  EXPECT_EQ(log, "games.log");
  EXPECT_EQ(motd, "Line one\nLine two");
  EXPECT_STREQ(g_settings.szHostName, "My Host");
  EXPECT_STREQ(g_settings.szRconPassword, "secret");
  EXPECT_STREQ(g_settings.szLogName, "games.log");
  EXPECT_STREQ(g_settings.szMotd, "Line one\nLine two");
  SettingsRecord stored{};
  std::memcpy(&stored, ReadFile(Dmc()).data(), sizeof stored);
  EXPECT_STREQ(stored.szMotd, "Line one\nLine two");

  const std::string cfg = ReadFile(Cfg());
  for (const char* line : {"\r\nsv_hostname \"My Host\"\r\n", "\r\nrconpassword \"secret\"\r\n",
                           "\r\ng_log \"games.log\"\r\n", "\r\ng_motd \"Line one Line two\"\r\n"})
    EXPECT_NE(cfg.find(line), std::string::npos) << line;
  // 4 heading lines, 14 settings, the two mod lines, the rotation of three
  // maps with its start and empty line, 11 settings: each ends in CR LF.
  EXPECT_EQ(ScriptLines(cfg), kModScriptLines);
  EXPECT_EQ(ReadFile(Bat()).find_first_of("\r\n"), std::string::npos);
}

// The five texts the script writes between double quotes take none in their
// edits: a typed one is not entered, a pasted one is dropped, and the rest,
// ';' included, goes in (the password edits are masked: nobody would see
// one). A stored one shows as stored, goes back to config.dmc unchanged on
// OK, and reaches the script as a single quote.
TEST_F(Sheet, DoubleQuotesNeverEnterTheQuotedEdits) {
  const int ids[] = {IDC_HOSTNAME, IDC_MOTD, IDC_PRIVATE_PASSWORD, IDC_RCON_PASSWORD, IDC_LOG_NAME};
  fw::CopyText(g_settings.szHostName, "Q\"C;sets bp inj");
  fw::CopyText(g_settings.szRconPassword, "a\"b;sets bq x");
  Store();
  const std::string stored = ReadFile(Dmc());
  {
    fw::ModalScript script;
    QString host;
    bool masked = false;
    script.Run([&](fw::ModalHost& h) {
      host = Text(h, IDC_HOSTNAME);
      auto* rcon = qobject_cast<QLineEdit*>(h.Control(IDC_RCON_PASSWORD));
      masked = rcon && rcon->echoMode() == QLineEdit::Password && rcon->text() == QStringLiteral("a\"b;sets bq x");
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(host, QStringLiteral("Q\"C;sets bp inj"));
    EXPECT_TRUE(masked);
    EXPECT_EQ(ReadFile(Dmc()), stored);
    const std::string cfg = ReadFile(Cfg());
    EXPECT_EQ(ScriptLines(cfg), kModScriptLines);
    for (const char* line : {"\r\nsv_hostname \"Q'C;sets bp inj\"\r\n", "\r\nrconpassword \"a'b;sets bq x\"\r\n"})
      EXPECT_NE(cfg.find(line), std::string::npos) << line;
  }

  fw::ModalScript script;
  std::vector<std::string> texts;
  script.Run([&](fw::ModalHost& h) {
    for (int id : ids) {
      QWidget* w = h.Control(id);
      ASSERT_NE(w, nullptr) << id;
      w->setFocus();
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
      if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
      QTest::keyClicks(w, QStringLiteral("a\"b"));
      QApplication::clipboard()->setText(QStringLiteral("\"c\";d\""));
      QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
      auto* e = qobject_cast<QLineEdit*>(w);
      texts.push_back((e ? e->text() : qobject_cast<QPlainTextEdit*>(w)->toPlainText()).toStdString());
    }
  });
  script.Ok();
  main_.OnSetupServer();
  EXPECT_TRUE(script.Errors().empty());
  EXPECT_EQ(texts, std::vector<std::string>(std::size(ids), "abc;d"));
  for (const char* field : {g_settings.szHostName, g_settings.szMotd, g_settings.szPrivatePassword,
                            g_settings.szRconPassword, g_settings.szLogName})
    EXPECT_STREQ(field, "abc;d");
  EXPECT_EQ(ScriptLines(ReadFile(Cfg())), kModScriptLines);
}

// Stored texts of any bytes, as an 8-bit settings file written elsewhere
// holds them, come back byte for byte from the sheet, the Game Path dialog
// and the log-directory dialog left untouched, up to the full width of each
// field; the script carries the same bytes.
TEST_F(Sheet, StoredBytesComeBackUntouched) {
  struct Form {
    const char* what;
    std::string bytes;  // "": each field filled to its limit
  } forms[] = {
      {"Latin-1 letters", "Caf\xE9 M\xFCller \xC6\xF8"},
      {"0x80 to 0x9F", "\x80\x81\x8D\x8F\x90\x9D\x9F\x99"},
      {"a broken UTF-8 pair", "a\xC3(b\xC3"},
      {"a lone continuation byte", "\xA9x\x80"},
      {"valid 2-, 3- and 4-byte UTF-8", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"each field full", ""},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    auto value = [&](std::size_t limit) { return f.bytes.empty() ? std::string(limit, '\xE9') : f.bytes; };
    struct Field {
      char* field;
      std::size_t cap;
      const char* line;
    } fields[] = {
        {g_settings.szHostName, sizeof g_settings.szHostName, "\r\nsv_hostname \""},
        {g_settings.szLogName, 25, "\r\ng_log \""},  // the edit takes 24
        {g_settings.szMotd, sizeof g_settings.szMotd, "\r\ng_motd \""},
        {g_settings.szRconPassword, sizeof g_settings.szRconPassword, "\r\nrconpassword \""},
        {g_settings.szPrivatePassword, sizeof g_settings.szPrivatePassword, "\r\nsv_privatePassword \""},
    };
    for (const Field& fd : fields) fw::CopyText(fd.field, fd.cap, value(fd.cap - 1));
    fw::CopyText(g_settings.szGameDir, dir_.path());
    fw::CopyText(g_settings.szLogDir, value(127));  // no such directory
    Store();
    const std::string stored = ReadFile(Dmc());

    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.Ok();
    main_.OnSetupServer();
    EXPECT_EQ(ReadFile(Dmc()), stored) << "sheet";
    const std::string cfg = ReadFile(Cfg());
    for (const Field& fd : fields)
      EXPECT_NE(cfg.find(fd.line + value(fd.cap - 1) + "\"\r\n"), std::string::npos) << fd.line + 2;

    script.Ok();
    main_.OnPlayersStats();
    EXPECT_EQ(ReadFile(Dmc()), stored) << "log directory";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ERROR Cannot find any log files!\nCannot read " + value(127) +
                                                      "\nNo such file or directory"});

    fw::CopyText(g_settings.szGameDir, value(127));
    Store();
    const std::string withGameDir = ReadFile(Dmc());
    script.Ok();
    main_.OnGamePath();
    EXPECT_EQ(ReadFile(Dmc()), withGameDir) << "game path";
    EXPECT_TRUE(script.Errors().empty());
  }
}

// Pasted text longer than the room left goes in as far as it fits, in whole
// characters (Ctrl+V over the whole text): 31 bytes in the host name, 127 in
// the game path.
TEST_F(Sheet, PastesTakeWhatFits) {
  const QString twoByte(40, QChar(0xE9));  // é, two bytes each
  struct Row {
    const char* what;
    void (MainDlg::*open)();
    int id;
    QString paste;
    const char* field;
    std::string stored;
  } rows[] = {
      {"host name, 40 ASCII letters", &MainDlg::OnSetupServer, IDC_HOSTNAME, QString(40, u'h'),
       g_settings.szHostName, std::string(31, 'h')},
      {"host name, 40 two-byte letters", &MainDlg::OnSetupServer, IDC_HOSTNAME, twoByte, g_settings.szHostName,
       twoByte.left(15).toStdString()},
      {"game path, 200 letters", &MainDlg::OnGamePath, IDC_PATH, QString(200, u'p'), g_settings.szGameDir,
       std::string(127, 'p')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Store();
    fw::ModalScript script;
    script.Run([&](fw::ModalHost& h) {
      auto* e = qobject_cast<QLineEdit*>(h.Control(r.id));
      ASSERT_NE(e, nullptr);
      e->setFocus();
      e->selectAll();
      QApplication::clipboard()->setText(r.paste);
      QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    });
    script.Ok();
    (main_.*r.open)();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(std::string(r.field), r.stored);
    fw::CopyText(g_settings.szGameDir, dir_.path());
  }
}

// An operator's edits on the General page, read back as bytes from
// config.dmc and vexmoor.cfg: a stored text stays in the encoding it came
// in, what is written reads back as what was shown, undo brings back
// exactly what was there, and a cut or refused entry costs no history.
TEST_F(Sheet, EditsWriteBackWhatTheyShowed) {
  using Steps = std::function<void(QWidget*)>;
  struct Field {
    int id;
    char* field;
    std::size_t width;
  } const fields[] = {
      {IDC_HOSTNAME, g_settings.szHostName, sizeof g_settings.szHostName},
      {IDC_LOG_NAME, g_settings.szLogName, sizeof g_settings.szLogName},
      {IDC_MOTD, g_settings.szMotd, sizeof g_settings.szMotd},
      {IDC_RCON_PASSWORD, g_settings.szRconPassword, sizeof g_settings.szRconPassword},
      {IDC_PRIVATE_PASSWORD, g_settings.szPrivatePassword, sizeof g_settings.szPrivatePassword},
  };
  struct Row {
    const char* what;
    int id;
    std::string stored;
    Steps steps;
    std::string after;  // in config.dmc
    std::string line;   // in vexmoor.cfg
  } rows[] = {
      {"a Latin-1 host name edited at both ends stays Latin-1", IDC_HOSTNAME,
       "Caf\xE9 M\xFCnchen",
       [](QWidget* w) {
         Place(w, 0);
         TypeText(w, QStringLiteral("X"));
         Place(w, -1);
         TypeText(w, QStringLiteral("Y"));
       },
       "XCaf\xE9 M\xFCnchenY", "sv_hostname \"XCaf\xE9 M\xFCnchenY\""},
      {"29 Latin-1 bytes take X and Y", IDC_HOSTNAME,
       std::string(10, '\xE9') + std::string(19, 'a'),
       [](QWidget* w) {
         Place(w, 0);
         TypeText(w, QStringLiteral("X"));
         Place(w, -1);
         TypeText(w, QStringLiteral("Y"));
       },
       "X" + std::string(10, '\xE9') + std::string(19, 'a') + "Y",
       "sv_hostname \"X" + std::string(10, '\xE9') + std::string(19, 'a') + "Y\""},
      {"\"\xC3x\xA9\" less the x reads back as shown", IDC_HOSTNAME, "\xC3x\xA9",
       [](QWidget* w) {
         Place(w, 2);
         brix::test::PressKey(w, Qt::Key_Backspace);
       },
       "\xC3\x83\xC2\xA9", "sv_hostname \"\xC3\x83\xC2\xA9\""},
      {"a CR-only message of the day keeps its lines", IDC_MOTD, "one\rtwo",
       [](QWidget* w) {
         Place(w, -1);
         brix::test::PressKey(w, Qt::Key_Return, Qt::ShiftModifier);
         TypeText(w, QStringLiteral("three"));
       },
       "one\rtwo\rthree", "g_motd \"one two three\""},
      {"Latin-1 takes no \u03a9, typed or pasted", IDC_HOSTNAME, "Caf\xE9",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("\u03a9"));
         CtrlV(w, QStringLiteral("a\u03a9b"));
       },
       "Caf\xE9" "ab", "sv_hostname \"Caf\xE9" "ab\""},
      {"Ctrl+Z in an untouched RCON password", IDC_RCON_PASSWORD, "zubkowet",
       [](QWidget* w) {
         w->setFocus();
         Undo(w);
       },
       "zubkowet", "rconpassword \"zubkowet\""},
      {"Ctrl+Z after typing in the server password", IDC_PRIVATE_PASSWORD,
       "p\xE4ss",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("xy"));
         Undo(w);
       },
       "p\xE4ss", "sv_privatePassword \"p\xE4ss\""},
      {"Ctrl+A, Delete, Ctrl+Z over a stored quote", IDC_LOG_NAME, "a \"b\" c",
       [](QWidget* w) {
         w->setFocus();
         QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
         brix::test::PressKey(w, Qt::Key_Delete);
         Undo(w);
       },
       "a \"b\" c", "g_log \"a 'b' c\""},
      {"Ctrl+Z after a refused quote in the message of the day", IDC_MOTD, "abc",
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("xy\""));
         Undo(w);
       },
       "abc", "g_motd \"abc\""},
      {"Ctrl+Z after a paste cut to fit", IDC_HOSTNAME, std::string(28, 'h'),
       [](QWidget* w) {
         Place(w, -1);
         TypeText(w, QStringLiteral("i"));
         CtrlV(w, QStringLiteral("0123456789"));  // "01" fits
         Undo(w);
       },
       std::string(28, 'h') + "i", "sv_hostname \"" + std::string(28, 'h') + "i\""},
      {"Ctrl+KP_1 into a full host name", IDC_HOSTNAME, std::string(31, 'h'),
       [](QWidget* w) {
         Place(w, -1);
         X11Key(w, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("1"));
       },
       std::string(31, 'h'), "sv_hostname \"" + std::string(31, 'h') + "\""},
      {"Ctrl+Meta+Shift+' into the RCON password", IDC_RCON_PASSWORD, "zubkowet",
       [](QWidget* w) {
         Place(w, 4);
         X11Key(w, Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier,
                QStringLiteral("\""));
       },
       "zubkowet", "rconpassword \"zubkowet\""},
      {"Ctrl+Meta+Shift+' into the message of the day", IDC_MOTD, "Welcome",
       [](QWidget* w) {
         Place(w, -1);
         X11Key(w, Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier,
                QStringLiteral("\""));
       },
       "Welcome", "g_motd \"Welcome\""},
      {"Ctrl+Meta+\u03a9 into a Latin-1 host name", IDC_HOSTNAME, "Caf\xE9",
       [](QWidget* w) {
         Place(w, -1);
         X11Key(w, Qt::Key_unknown, Qt::ControlModifier | Qt::MetaModifier, QStringLiteral("\u03a9"));
       },
       "Caf\xE9", "sv_hostname \"Caf\xE9\""},
      {"a letter keeps its combining mark at the cut", IDC_HOSTNAME, std::string(26, 'h'),
       [](QWidget* w) {
         Place(w, -1);
         CtrlV(w, QStringLiteral("e\u0301e\u0301e\u0301"));  // 5 bytes left: one e with its accent
       },
       std::string(26, 'h') + "e\xCC\x81", "sv_hostname \"" + std::string(26, 'h') + "e\xCC\x81\""},
  };
  const SettingsRecord defaults = g_settings;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    g_settings = defaults;
    const Field& f = *std::find_if(std::begin(fields), std::end(fields), [&](const Field& x) { return x.id == r.id; });
    const std::size_t offset = static_cast<std::size_t>(f.field - reinterpret_cast<char*>(&g_settings));
    fw::CopyText(f.field, f.width, r.stored);
    Store();
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.Run([&](fw::ModalHost& h) {
      QWidget* w = h.Control(r.id);
      ASSERT_NE(w, nullptr);
      r.steps(w);
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(boxes.Texts().empty());
    const std::string dmc = ReadFile(Dmc());
    ASSERT_GE(dmc.size(), sizeof(SettingsRecord));
    EXPECT_EQ(std::string(dmc.c_str() + offset), r.after);
    const std::string cfg = ReadFile(Cfg());
    EXPECT_NE(cfg.find("\r\n" + r.line + "\r\n"), std::string::npos) << r.line;
    EXPECT_EQ(ScriptLines(cfg), kModScriptLines);
  }
}

// A line of the message of the day dragged onto Logfile Name: the log name
// takes what it admits of it, and where that is not the whole line (its
// double quotes left out, or cut to the name's 24 characters) the drag is a
// copy, and the message keeps the line; a line taken whole moves.
TEST_F(Sheet, APartialDropLeavesTheMessageOfTheDayAsItWas) {
  struct Row {
    const char* what;
    const char* line;  // the second line of the message, dragged
    std::string log;   // Logfile Name after the drop
    std::string motd;  // the message after the drop
  } rows[] = {
      {"a line with double quotes", "say \"hi\"", "say hi", "Welcome\r\nsay \"hi\"\r\nbye"},
      {"a line past the name's limit", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx",
       "Welcome\r\nabcdefghijklmnopqrstuvwxyz\r\nbye"},
      {"a line taken whole", "games.log", "games.log", "Welcome\r\n\r\nbye"},
  };
  const SettingsRecord defaults = g_settings;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    g_settings = defaults;
    const std::string motd = std::string("Welcome\r\n") + r.line + "\r\nbye";
    fw::CopyText(g_settings.szMotd, motd);
    fw::CopyText(g_settings.szLogName, "");
    Store();
    fw::MessageRecorder boxes;
    fw::ModalScript script;
    script.Run([&](fw::ModalHost& h) {
      auto* motdEdit = qobject_cast<QPlainTextEdit*>(h.Control(IDC_MOTD));
      QWidget* logEdit = h.Control(IDC_LOG_NAME);
      ASSERT_TRUE(motdEdit && logEdit);
      QTextCursor line = motdEdit->textCursor();
      line.setPosition(8);
      line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      motdEdit->setTextCursor(line);
      logEdit->setFocus();
      DragSelection(motdEdit, logEdit);
    });
    script.Ok();
    main_.OnSetupServer();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(std::string(g_settings.szLogName), r.log);
    EXPECT_EQ(std::string(g_settings.szMotd), r.motd);
    SettingsRecord stored{};
    std::memcpy(&stored, ReadFile(Dmc()).data(), sizeof stored);
    EXPECT_EQ(std::string(stored.szMotd), r.motd);
  }
}

}  // namespace
