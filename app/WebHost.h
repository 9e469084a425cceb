#pragma once
// Runs the game in a browser page. The browser's animation callback drives the frames (never
// a blocking loop): each one takes the page's input, advances the game by the real time since
// the last and draws it with WebGL 2. A hidden tab pauses the game as a window in the
// background does on the desktop, and backs the save up; a lost WebGL context pauses it too,
// and every GPU resource is built again when the context comes back.
#include <ostream>
#include <string>

namespace app {

class GameSession;
class WebEventLog;
struct WebOptions;

/// Starts the game on the page and returns at once; the browser calls the frames from then
/// on, so the session and the event log must live as long as the page. Returns EXIT_OK, or
/// EXIT_STARTUP with the reason written to `errors` and shown on the page.
int StartWeb(GameSession& session, const WebOptions& options, WebEventLog& events, std::ostream& errors);

/// Shows the page's message in place of the game (why it cannot run).
void ShowPageMessage(const std::string& text);

} // namespace app
