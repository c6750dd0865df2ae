// TARVEN PRO: the sculpted prim editor.
#include <QApplication>

#include "uProgram.h"

int main(int argc, char** argv) {
  tarven::InitProcess();
  QApplication app(argc, argv);
  tarven::InitApplication();
  return tarven::RunProgram();
}
