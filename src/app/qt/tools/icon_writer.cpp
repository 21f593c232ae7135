// Writes the program's picture into an icon theme folder, one PNG per size:
// OUT/SIZExSIZE/apps/tessvar.png. The build installs them into the hicolor theme.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <filesystem>

#include "app/qt/drawn_icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder =
        std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "tessvar.png";
    if (!tessvar::qt::programPicture(size).save(QString::fromStdString(file.string()), "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
