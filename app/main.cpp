// The game's executable: headless runs, the demo and the save tool run here; a windowed start
// is handed to the windowed executable, so that none of these loads the window system.
#include "app/App.h"

int main(int argc, char** argv) {
    return app::Main(argc, argv);
}
