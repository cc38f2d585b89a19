// Every dialog built from its template on the offscreen platform: each
// control with an id is there, inside the client area, and every one-line
// label shows its whole text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "framework/core/Template.h"
#include "framework/qt/Dialog.h"

namespace {

TEST(ResLayoutQt, EveryControlPresentInPlaceAndReadable) {
  int argc = 1;
  char name[] = "ResLayoutQtTest";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  for (int id : {100, 102, 129, 130, 131, 132, 136, 137, 138, 142, 143}) {
    SCOPED_TRACE(testing::Message() << "template " << id);
    fw::Dialog dlg(id);
    ASSERT_TRUE(dlg.Create());
    const fw::DialogTemplate* t = fw::FindDialogTemplate(id);
    for (const fw::ControlTemplate& c : t->controls) {
      if (c.id == -1) continue;
      QWidget* w = dlg.ControlWidget(c.id);
      ASSERT_NE(w, nullptr) << "control " << c.id;
      const QRect area = w->parentWidget()->rect();
      EXPECT_TRUE(area.contains(w->geometry())) << "control " << c.id << " lies outside the dialog";
    }
    for (QLabel* l : dlg.Window()->findChildren<QLabel*>()) {
      if (l->text().isEmpty()) continue;
      const std::string text = l->text().toStdString();
      if (l->wordWrap()) {
        EXPECT_LE(l->heightForWidth(l->width()), l->height()) << "label \"" << text << "\" is cut";
      } else {
        const int need = QFontMetrics(l->font()).horizontalAdvance(l->text());
        EXPECT_LE(need, l->contentsRect().width()) << "label \"" << text << "\" is cut";
      }
    }
    dlg.DestroyWindow();
  }
}

}  // namespace
