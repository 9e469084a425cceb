#pragma once
// Runs the game in a browser page. The browser's animation callback drives the frames (never
// a blocking loop): each one takes the page's input, advances the game by the real time since
// the last and draws it with WebGL 2. A hidden tab pauses the game as a window in the
// background does on the desktop, and backs the save up.
#include <ostream>
#include <string>

namespace app {

class GameSession;

/// Starts the game on the page and returns at once; the browser calls the frames from then
/// on, so the session must live as long as the page. Returns EXIT_OK, or EXIT_STARTUP with
/// the reason written to `errors` and shown on the page.
int StartWeb(GameSession& session, std::ostream& errors);

/// Shows the page's message in place of the game (why it cannot run).
void ShowPageMessage(const std::string& text);

} // namespace app
