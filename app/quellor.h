// quellor, the energy calculator: a mass in kilograms to its rest energy in joules.
#pragma once

namespace brivel {

// c = 299792458 m/s as a 32-bit float, which holds 299792448, the float nearest to it.
constexpr float SPEED_OF_LIGHT = 299792458.0f;

// mass x c x c, formed in extended precision and stored as a float, rounded to nearest.
// An energy beyond the range of a float is an infinity of its sign.
float restEnergy(float mass);

// The whole program: title, then the menu again and again; choice 3 ends it through
// finishProgram with status 0, Ctrl-C during an entry with status 1. Never returns.
[[noreturn]] void runQuellor();

}  // namespace brivel
