// quellor's program logic: the menu, the mass entry, the energy arithmetic in extended
// precision stored as a float, and the credits.
#include "quellor.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>
#include <brivel/input/prompted_input.h>
#include <brivel/numeric/extended_float.h>

namespace brivel {
namespace {

const char* const TITLE = "Quellor for Metric";
const char* const MENU_PROMPT = "1.Convert/2.Credits and Notes/3. Quit  ";
const char* const MASS_PROMPT = "Mass =  ";
const char* const AUTHOR_CREDIT = "Quellor by the brivel maintainers, 2026.";
const char* const ACCURACY_NOTE = "Accuracy is closest in Metric version.";
const char* const ENERGY_OUT_OF_RANGE = "Energy out of range: its size exceeds 3.402823e+38 Joules";

// An entry cancelled with Esc reads as a mass of 0, as every cancelled number entry does.
// An energy too large for a float is said so in words instead of being printed as a number.
void convert() {
  std::ostream& out = consoleOut();
  out << "" << std::endl;
  static const String massPrompt(MASS_PROMPT);
  const float mass = inputFloat(massPrompt);
  const float energy = restEnergy(mass);
  if (std::isfinite(energy))
    out << static_cast<long double>(energy) << " Joules" << std::endl;
  else
    out << ENERGY_OUT_OF_RANGE << std::endl;
}

void showCredits() {
  consoleOut() << "" << std::endl << AUTHOR_CREDIT << std::endl << ACCURACY_NOTE << std::endl;
}

}  // namespace

float restEnergy(float mass) {
  Extended energy = Extended(mass) * Extended(SPEED_OF_LIGHT);
  energy *= Extended(SPEED_OF_LIGHT);
  return roundToFloat(energy);
}

namespace {

// Does what a choice of the menu asks for; any other number does nothing.
void runChoice(std::int16_t choice) {
  switch (choice) {
    case 1:
      convert();
      break;
    case 2:
      showCredits();
      break;
    case 3:
      consoleOut() << "" << std::endl;
      finishProgram(0);
    default:
      break;  // any other number: the menu again, nothing written
  }
}

}  // namespace

void runQuellor() {
  startProgram();
  // The prompts are made once, not at every question (the menu prompt is too long to be
  // kept inside a String, so making it would allocate).
  static const String menuPrompt(MENU_PROMPT);
  std::int16_t choice = 0;
  {
    // The title and the first menu go out in one write, when the entry waits for a key.
    ConsoleOutputHold hold;
    consoleOut() << TITLE << std::endl;
    choice = inputInt(menuPrompt);
  }
  for (;;) {
    runChoice(choice);
    choice = inputInt(menuPrompt);
  }
}

}  // namespace brivel
