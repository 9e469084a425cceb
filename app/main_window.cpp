// The windowed executable: the same command line as the game's, with the desktop and the
// screenshot hosts linked in.
#include "app/App.h"
#include "app/DesktopHost.h"
#include "app/ReplayWindow.h"
#include "app/Screenshot.h"

int main(int argc, char** argv) {
    app::WindowHosts hosts;
    hosts.desktop = &app::RunDesktop;
    hosts.screenshot = &app::RunScreenshot;
    hosts.replay = &app::RunReplayWindow;
    return app::Main(argc, argv, hosts);
}
