#include "app/qorOffscreenRun.h"

#include "app/Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>

namespace qor {

TOffscreenRunResult RunOffscreen(TForm1& Form, const std::string& Dir) {
  TOffscreenRunResult result;
  const QDir dir(QString::fromStdString(Dir));
  // A script left by an earlier run would pass for this one's.
  const QString script = dir.filePath("quorvane-script.sql");
  QFile::remove(script);
  // No one sees the window before its screenshot: it is shown and laid out,
  // but not painted on each batch of the run; the screenshot renders it.
  Form.setAttribute(Qt::WA_DontShowOnScreen);
  Form.show();
  QCoreApplication::processEvents();

  Form.BtnExtractDb->click();
  result.Extracted = Form.BtnTessarind->isEnabled();
  if (result.Extracted) {
    Form.BtnTessarind->click();
    // The script's own bytes: the pane would change some of its characters.
    const std::string path = script.toStdString();
    if (Form.SaveScript(path, &result.Error)) result.ScriptPath = path;
    Form.BtnExtractTable->click();
  }
  QCoreApplication::processEvents();

  const QString shot = dir.filePath("quorvane-window.png");
  // Qt maps a PNG quality of 80 to zlib's fastest level: a screenshot of a
  // window is mostly flat colour, which that level packs nearly as well as
  // the default level does, at a fraction of its time.
  constexpr int kPngQuality = 80;
  if (Form.grab().save(shot, "PNG", kPngQuality)) {
    result.ScreenshotPath = shot.toStdString();
  } else {
    if (!result.Error.empty()) result.Error += " ";
    result.Error += "Cannot write \"" + shot.toStdString() + "\".";
  }
  return result;
}

}  // namespace qor
