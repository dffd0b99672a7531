// Corvina, the main program.
#include "CorvinaMain.h"

int main(int argc, char** argv) { return CorvinaMain(argc, argv); }
