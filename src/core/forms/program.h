#pragma once
// The program's run: start-up, login, the one working screen, clean-up.

class QMainWindow;

namespace core {

// Installs the notice window behind core::showNotice.
void installUiHandlers();
// Runs start-up on the working folder already set (core::setWorkdir), then the login and
// the screen the login result asks for. Returns when that screen has closed.
// The main window is the program's frame; it may be null in tests.
int runProgram(QMainWindow* frame);

}  // namespace core
