// The program's entry: everything happens in the application object.
#include "framework/qt/App.h"

int main(int argc, char** argv) { return fw::AppMain(argc, argv); }
