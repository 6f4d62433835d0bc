#pragma once
// The library's routines that report layouts call by name: TELNOYAP, turkceharf, sayilar,
// HESS, TURKCE, tarihformat, ex_alan_donustur, kutudeger, etutgrup, resimbul, degisken(n).

namespace core {

// Registers them with the report writer (done once when the engine loads; calling it again
// changes nothing).
void registerLayoutFunctions();

}  // namespace core
