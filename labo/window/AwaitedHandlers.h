#pragma once
// The window's procedures and menu commands that are called today but whose
// owners come with a later piece of work. A call to one writes its line on
// standard error and does nothing: no result is made up in its place, and
// tests that pass through it go on. A concern that registers one takes it
// out of this list (a test fails while a name is both registered and here).
// The lists may be empty, and are once every owner has come.
#include "labo/window/MenuTable.h"
#include "labo/window/Procedures.h"

#include <array>
#include <initializer_list>

namespace labo {

// Every procedure has its owner now.
inline constexpr std::array<Procedure, 0> awaitedProcedures{};

// Every command has its owner now.
inline constexpr std::initializer_list<MenuKey> awaitedCommands = {};

} // namespace labo
