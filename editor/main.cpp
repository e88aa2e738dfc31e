// kwsp: the KOLMA data editor.
#include <allegro.h>

#include "editor/desktop.h"

int main(int argc, char** argv) { return kwsp::kwsp_main(argc, argv); }
END_OF_MAIN()
